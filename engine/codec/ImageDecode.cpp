/*
 * Picks the decoder by the data's leading signature bytes and wraps it: DecodeImage empties frame
 * first, turns std::bad_alloc into OutOfMemory, and empties frame again on any result but Ok.
 * SniffImage runs the same signature test on a file's first bytes, and the text table and limit
 * check serve callers.
 */
#include "ImageDecode.h"

#include <cstring>
#include <new>

#include "DecodeFormats.h"

namespace {

struct Format {
    const std::uint8_t* signature;
    std::size_t length;
    DecodeResult (*decode)(const std::uint8_t*, std::size_t, ArgbFrame&);
};

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};  // start of image, then a marker
static_assert(sizeof kPngSignature <= kSignatureBytes && sizeof kJpegSignature <= kSignatureBytes,
              "SniffImage sees every signature whole");

// First match wins; the two signatures differ in their first byte.
constexpr Format kFormats[] = {
    {kPngSignature, sizeof kPngSignature, DecodePng},
    {kJpegSignature, sizeof kJpegSignature, DecodeJpeg},
};

// Indexed by DecodeResult's value, so the order must follow the enum's.
constexpr const char* kResultTexts[] = {
    "ok",
    "no image data",
    "neither a PNG nor a JPEG image",
    "unsupported JPEG colour space",
    "image too large (at most 32768 pixels a side and 2^26 pixels)",
    "damaged or truncated image data",
    "out of memory",
};

// The format whose signature `data` begin with, or null.
const Format* FormatOf(const std::uint8_t* data, std::size_t size) {
    for (const Format& format : kFormats) {
        // Data shorter than a signature never match it: a 2-byte FF D8 is UnknownFormat.
        if (size >= format.length && std::memcmp(data, format.signature, format.length) == 0) {
            return &format;
        }
    }
    return nullptr;
}

DecodeResult DecodeKnown(const std::uint8_t* data, std::size_t size, ArgbFrame& frame) {
    if (data == nullptr || size == 0) return DecodeResult::Empty;
    const Format* format = FormatOf(data, size);
    return format ? format->decode(data, size, frame) : DecodeResult::UnknownFormat;
}

}  // namespace

bool FitsDecodeLimits(std::uint32_t width, std::uint32_t height) {
    // The product is taken in 64 bits: 8192 x 8192 is exactly 2^26 and fits, while 32768 x 32768
    // is 2^30 and does not.
    return width <= kDecodeMaxSide && height <= kDecodeMaxSide &&
           std::int64_t{width} * height <= kDecodeMaxPixels;
}

const char* DecodeResultText(DecodeResult result) {
    return kResultTexts[static_cast<int>(result)];
}

DecodeResult SniffImage(const std::uint8_t* head, std::size_t size) {
    if (head == nullptr || size == 0) return DecodeResult::Empty;
    // Only the first kSignatureBytes are compared, as the caller may hold no more.
    const std::size_t seen = size < kSignatureBytes ? size : kSignatureBytes;
    return FormatOf(head, seen) ? DecodeResult::Ok : DecodeResult::UnknownFormat;
}

DecodeResult DecodeImage(const std::uint8_t* data, std::size_t size, ArgbFrame& frame) {
    frame = ArgbFrame{};
    DecodeResult result;
    try {
        result = DecodeKnown(data, size, frame);
    } catch (const std::bad_alloc&) {
        result = DecodeResult::OutOfMemory;
    }
    if (result != DecodeResult::Ok) frame = ArgbFrame{};
    return result;
}
