#pragma once

// Decoding a PNG or JPEG image held in memory into a frame a host can hand to
// the plug-in.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "KestroVaskLib.h"  // PF_Pixel

// `height` rows of `width` host pixels (alpha, red, green, blue), top row
// first, rows packed: scanline = 4 * width bytes.
struct ArgbFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<PF_Pixel> pixels;
};

// The largest image taken: 32768 pixels a side and 2^26 pixels in all (a
// 256 MiB frame; an 8K video frame is half of that), so that one decode stays
// well inside a 32-bit process. Checked from the image's header, before
// anything of the image's size is allocated.
constexpr std::int32_t kDecodeMaxSide = 32768;
constexpr std::int64_t kDecodeMaxPixels = std::int64_t{1} << 26;

// Whether a width and height lie within those limits.
bool FitsDecodeLimits(std::uint32_t width, std::uint32_t height);

// No image within those limits needs a file this large: its pixels at 8
// bytes each (16-bit RGBA), stored without compression, take 512 MiB, and
// twice that leaves room for the rows' framing and any metadata. A reader
// may refuse a larger file unread.
constexpr std::int64_t kDecodeMaxFileBytes = std::int64_t{1} << 30;

// The most bytes SniffImage looks at.
constexpr std::size_t kSignatureBytes = 8;

enum class DecodeResult {
    Ok,
    Empty,          // no bytes
    UnknownFormat,  // neither the PNG nor the JPEG signature
    Unsupported,    // a JPEG colour space other than grayscale, YCbCr or RGB
    TooLarge,       // beyond the limits above, or a block too long for the decoders
    Damaged,        // truncated, corrupt, or refused by libpng or libjpeg
    OutOfMemory,
};

// One line for a person, e.g. "damaged or truncated image data".
const char* DecodeResultText(DecodeResult result);

// What the first bytes of a file tell, before the rest is read: Empty for
// none, UnknownFormat unless they begin a PNG or JPEG signature, else Ok.
// `size` is the file's whole size; `head` holds its first min(size,
// kSignatureBytes) bytes.
DecodeResult SniffImage(const std::uint8_t* head, std::size_t size);

// Decodes data[0, size), a PNG or a JPEG as its first bytes tell. On Ok,
// `frame` holds the image; on any other result it is empty (0 x 0, no pixels):
// a decode that fails part way returns no partial image.
// PNG: every colour type and depth; 16-bit samples keep their high byte; no
// gamma is applied; transparency (alpha channel or tRNS) becomes alpha, else
// alpha is 255. Data past IEND are ignored, anything missing before it fails.
// JPEG: grayscale, YCbCr and RGB, alpha 255. Data that end before the
// image's end-of-image marker fail. Of libjpeg's warnings, those that leave
// every pixel decoded (bytes skipped between markers, metadata it could not
// use) are taken, as image viewers take them; any other (entropy-coded data
// cut short or corrupt) fails. Nothing is printed.
// Calls may run on several threads at once: each has its own decoder state.
DecodeResult DecodeImage(const std::uint8_t* data, std::size_t size, ArgbFrame& frame);
