#pragma once

#include <cstdint>

#include "imaging/Status.h"

namespace imaging {

// Integer gray of red, green and blue: the weights add up to 4096, so the
// result lies in 0..255 and a gray (s, s, s) gives back s exactly.
constexpr std::uint8_t GrayOf(int red, int green, int blue) {
    return static_cast<std::uint8_t>((1225 * red + 2404 * green + 467 * blue + 256) >> 12);
}

// Gray of four-channel 8-bit pixels into one channel: destination byte :=
// GrayOf(first, second, third) of the source pixel; the fourth byte is
// ignored. Refuses a null pointer (kNullPtrErr) and a width or height of 0
// or less (kSizeErr) without writing. Steps are in bytes.
Status RgbToGray8uC4C1(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep,
                       Size size);

}  // namespace imaging
