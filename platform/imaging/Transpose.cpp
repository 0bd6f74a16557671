/*
 * Transposes a region of C-channel 8-bit pixels by copying each source pixel to the destination
 * with its row and column swapped.
 */
#include "imaging/Transpose.h"

#include <cstring>

#include "Region.h"

namespace imaging {

template <int C>
Status Transpose8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep,
                   Size srcSize) {
    if (!src || !dst) return kNullPtrErr;
    if (detail::IsEmpty(srcSize)) return kSizeErr;
    for (int j = 0; j < srcSize.height; ++j) {
        const std::uint8_t* in = detail::RowOf(src, srcStep, j);
        // Each source row is read in order, while its pixels land one per destination row, in
        // column j at byte offset j * C.
        for (int i = 0; i < srcSize.width; ++i)
            std::memcpy(detail::RowOf(dst, dstStep, i) + j * C, in + i * C, C);
    }
    return kOk;
}

// Only 1, 3 and 4 channels are instantiated.
template Status Transpose8u<1>(const std::uint8_t*, int, std::uint8_t*, int, Size);
template Status Transpose8u<3>(const std::uint8_t*, int, std::uint8_t*, int, Size);
template Status Transpose8u<4>(const std::uint8_t*, int, std::uint8_t*, int, Size);

}  // namespace imaging
