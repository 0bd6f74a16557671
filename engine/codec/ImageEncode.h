#pragma once

// Writing host frames as PNG files.

#include <cstdint>
#include <vector>

#include "KestroVaskLib.h"  // PF_Pixel

enum class EncodeResult {
    Ok,
    InvalidFrame,  // no pixels, a size of 0 or beyond the decode limits, or rows overlapping
    OutOfMemory,
    Failed,        // refused by libpng
};

// One line for a person, e.g. "out of memory".
const char* EncodeResultText(EncodeResult result);

// How the writer trades time for file size; the pixels come out the same.
struct PngOptions {
    int level = -1;           // zlib's, 0 (none) to 9 (smallest); -1: zlib's default, 6
    bool filterByRow = true;  // libpng tries every filter on each row; false: 'Up' on every row
};

// Encodes `height` rows of `width` host pixels (alpha, red, green, blue), row
// j starting j * scanline bytes after `pixels` (scanline >= 4 * width), as an
// 8-bit PNG: RGB when every pixel is opaque, RGBA otherwise. DecodeImage
// gives back the same pixels. On Ok `png` holds the file's bytes; on any
// other result it is empty. The size limits are DecodeImage's.
EncodeResult EncodePng(const PF_Pixel* pixels, std::int32_t width, std::int32_t height,
                       std::int32_t scanline, std::vector<std::uint8_t>& png,
                       const PngOptions& options = {});
