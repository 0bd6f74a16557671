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

// Decodes data[0, size), a PNG or a JPEG as its first bytes tell. On Ok,
// `frame` holds the image; on any other result it is empty (0 x 0, no pixels):
// a decode that fails part way returns no partial image.
// PNG: every colour type and depth; 16-bit samples keep their high byte; no
// gamma is applied; transparency (alpha channel or tRNS) becomes alpha, else
// alpha is 255. Data past IEND are ignored, anything missing before it fails.
// JPEG: grayscale, YCbCr and RGB, alpha 255. Data that end before the
// image's end-of-image marker fail, and so does any warning of libjpeg
// (they all report damaged data).
// Calls may run on several threads at once: each has its own decoder state.
DecodeResult DecodeImage(const std::uint8_t* data, std::size_t size, ArgbFrame& frame);
