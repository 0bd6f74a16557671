#pragma once

// Helpers shared by the 8-bit region primitives; not part of the public headers.
#include <cstddef>
#include <cstdint>

#include "imaging/Status.h"

namespace imaging::detail {

inline bool IsEmpty(Size size) { return size.width <= 0 || size.height <= 0; }

// Start of row `row` of a region whose rows are `step` bytes apart.
template <typename Byte>
Byte* RowOf(Byte* base, int step, int row) {
    return base + static_cast<std::ptrdiff_t>(row) * step;
}

// Refuses a null pointer or an empty region, else calls pixel(in, out) for
// every pixel, with `in` at its first source byte (SrcC bytes a pixel) and
// `out` at its first destination byte (DstC bytes a pixel). For src == dst,
// pixel() must read all of `in` before it writes `out`.
template <int SrcC, int DstC, typename PixelFn>
Status MapPixels(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, Size size,
                 PixelFn pixel) {
    if (!src || !dst) return kNullPtrErr;
    if (IsEmpty(size)) return kSizeErr;
    for (int r = 0; r < size.height; ++r) {
        const std::uint8_t* in = RowOf(src, srcStep, r);
        std::uint8_t* out = RowOf(dst, dstStep, r);
        for (int x = 0; x < size.width; ++x) pixel(in + x * SrcC, out + x * DstC);
    }
    return kOk;
}

}  // namespace imaging::detail
