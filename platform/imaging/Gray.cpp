#include "imaging/Gray.h"

#include "Region.h"

namespace imaging {

Status RgbToGray8uC4C1(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep,
                       Size size) {
    if (!src || !dst) return kNullPtrErr;
    if (detail::IsEmpty(size)) return kSizeErr;
    for (int r = 0; r < size.height; ++r) {
        const std::uint8_t* in = detail::RowOf(src, srcStep, r);
        std::uint8_t* out = detail::RowOf(dst, dstStep, r);
        for (int x = 0; x < size.width; ++x)
            out[x] = GrayOf(in[4 * x], in[4 * x + 1], in[4 * x + 2]);
    }
    return kOk;
}

}  // namespace imaging
