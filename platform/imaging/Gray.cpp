/*
 * Converts packed 4-byte pixels to one gray byte each from the first three bytes through GrayOf;
 * the fourth byte is never read.
 */
#include "imaging/Gray.h"

#include "Region.h"

namespace imaging {

Status RgbToGray8uC4C1(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep,
                       Size size) {
    return detail::MapPixels<4, 1>(src, srcStep, dst, dstStep, size,
                                   [](const std::uint8_t* in, std::uint8_t* out) {
                                       *out = GrayOf(in[0], in[1], in[2]);
                                   });
}

}  // namespace imaging
