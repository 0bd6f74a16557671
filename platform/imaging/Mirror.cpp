/*
 * Flips an 8-bit image in place, either swapping whole rows end to end or swapping C-byte pixels
 * within each row.
 */
#include "imaging/Mirror.h"

#include <algorithm>
#include <cstddef>

#include "Region.h"

namespace imaging {

template <int C>
Status Mirror8uInPlace(std::uint8_t* image, int step, Size size, MirrorAxis axis) {
    if (!image) return kNullPtrErr;
    if (detail::IsEmpty(size)) return kSizeErr;
    // Only width × C bytes move per row, so any bytes past them within the step stay untouched.
    const std::size_t rowBytes = static_cast<std::size_t>(size.width) * C;
    switch (axis) {
    case MirrorAxis::kReverseRows:
        // A single row cannot be reversed and is refused rather than treated as done.
        if (size.height == 1) return kSizeErr;
        // Stops when the ends meet: height 5 swaps rows 0↔4 and 1↔3, and row 2 stays.
        for (int top = 0, bottom = size.height - 1; top < bottom; ++top, --bottom) {
            std::uint8_t* a = detail::RowOf(image, step, top);
            std::swap_ranges(a, a + rowBytes, detail::RowOf(image, step, bottom));
        }
        return kOk;
    case MirrorAxis::kReversePixels:
        // A single column is refused in the same way.
        if (size.width == 1) return kSizeErr;
        for (int r = 0; r < size.height; ++r) {
            std::uint8_t* row = detail::RowOf(image, step, r);
            for (int left = 0, right = size.width - 1; left < right; ++left, --right)
                std::swap_ranges(row + left * C, row + left * C + C, row + right * C);
        }
        return kOk;
    }
    // Reached only for an axis value outside the two cases.
    return kBadArgErr;
}

template Status Mirror8uInPlace<1>(std::uint8_t*, int, Size, MirrorAxis);
template Status Mirror8uInPlace<3>(std::uint8_t*, int, Size, MirrorAxis);
template Status Mirror8uInPlace<4>(std::uint8_t*, int, Size, MirrorAxis);

}  // namespace imaging
