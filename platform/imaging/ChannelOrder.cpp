/*
 * Permutes the channels of 8-bit pixels so that output channel c takes input channel order[c],
 * between buffers for 3 channels and in place for 4.
 */
#include "imaging/ChannelOrder.h"

#include <cstring>

#include "Region.h"

namespace imaging {
namespace {

template <int C>
Status Reorder(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, Size size,
               const int* order) {
    if (!order) return kNullPtrErr;
    // Every index is checked before any pixel is written; duplicates pass, so {0, 0, 0} spreads
    // channel 0 over all three.
    for (int c = 0; c < C; ++c)
        if (order[c] < 0 || order[c] >= C) return kBadArgErr;
    return detail::MapPixels<C, C>(src, srcStep, dst, dstStep, size,
                                   [order](const std::uint8_t* in, std::uint8_t* out) {
                                       // The pixel is copied first because MapPixels needs all of
                                       // `in` read before `out` is written, and in place they are
                                       // the same bytes.
                                       std::uint8_t pixel[C];
                                       std::memcpy(pixel, in, C);
                                       for (int c = 0; c < C; ++c) out[c] = pixel[order[c]];
                                   });
}

}  // namespace

Status ReorderChannels8uC3(const std::uint8_t* src, int srcStep, std::uint8_t* dst,
                           int dstStep, Size size, const int order[3]) {
    return Reorder<3>(src, srcStep, dst, dstStep, size, order);
}

Status ReorderChannels8uC4InPlace(std::uint8_t* image, int step, Size size, const int order[4]) {
    // The same pointer and step serve as source and destination.
    return Reorder<4>(image, step, image, step, size, order);
}

}  // namespace imaging
