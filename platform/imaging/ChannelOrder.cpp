#include "imaging/ChannelOrder.h"

#include <cstring>

#include "Region.h"

namespace imaging {
namespace {

// Reads each whole pixel before writing it, so src may equal dst.
template <int C>
Status Reorder(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, Size size,
               const int* order) {
    if (!src || !dst || !order) return kNullPtrErr;
    if (detail::IsEmpty(size)) return kSizeErr;
    for (int c = 0; c < C; ++c)
        if (order[c] < 0 || order[c] >= C) return kBadArgErr;
    for (int r = 0; r < size.height; ++r) {
        const std::uint8_t* in = detail::RowOf(src, srcStep, r);
        std::uint8_t* out = detail::RowOf(dst, dstStep, r);
        for (int x = 0; x < size.width; ++x) {
            std::uint8_t pixel[C];
            std::memcpy(pixel, in + x * C, C);
            for (int c = 0; c < C; ++c) out[x * C + c] = pixel[order[c]];
        }
    }
    return kOk;
}

}  // namespace

Status ReorderChannels8uC3(const std::uint8_t* src, int srcStep, std::uint8_t* dst,
                           int dstStep, Size size, const int order[3]) {
    return Reorder<3>(src, srcStep, dst, dstStep, size, order);
}

Status ReorderChannels8uC4InPlace(std::uint8_t* image, int step, Size size, const int order[4]) {
    return Reorder<4>(image, step, image, step, size, order);
}

}  // namespace imaging
