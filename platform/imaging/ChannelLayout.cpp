/*
 * Rearranges 8-bit pixel layouts. CopyColor8u copies the first three bytes of each SrcC-byte pixel
 * into each DstC-byte pixel through MapPixels, which also refuses null pointers and empty sizes.
 * CopyPlanesToPixels8uC3 interleaves three separate planes, sharing one row step, into packed
 * 3-byte pixels.
 */
#include "imaging/ChannelLayout.h"

#include <cstring>

#include "Region.h"

namespace imaging {

template <int SrcC, int DstC>
Status CopyColor8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep,
                   Size size) {
    return detail::MapPixels<SrcC, DstC>(src, srcStep, dst, dstStep, size,
                                         [](const std::uint8_t* in, std::uint8_t* out) {
                                             // Only the colour bytes are written; with DstC = 4
                                             // the fourth byte keeps whatever it held.
                                             std::memcpy(out, in, 3);
                                         });
}

// The only channel pairs callers can link against.
template Status CopyColor8u<4, 3>(const std::uint8_t*, int, std::uint8_t*, int, Size);
template Status CopyColor8u<4, 4>(const std::uint8_t*, int, std::uint8_t*, int, Size);
template Status CopyColor8u<3, 3>(const std::uint8_t*, int, std::uint8_t*, int, Size);
template Status CopyColor8u<3, 4>(const std::uint8_t*, int, std::uint8_t*, int, Size);

Status CopyPlanesToPixels8uC3(const std::uint8_t* const planes[3], int srcStep,
                              std::uint8_t* dst, int dstStep, Size size) {
    if (!planes || !planes[0] || !planes[1] || !planes[2] || !dst) return kNullPtrErr;
    // Zero or negative width or height is refused before any row is touched.
    if (detail::IsEmpty(size)) return kSizeErr;
    for (int r = 0; r < size.height; ++r) {
        std::uint8_t* out = detail::RowOf(dst, dstStep, r);
        for (int c = 0; c < 3; ++c) {
            const std::uint8_t* in = detail::RowOf(planes[c], srcStep, r);
            // Plane c feeds byte c of each pixel: x = 2 puts planes[1][2] at out[7].
            for (int x = 0; x < size.width; ++x) out[3 * x + c] = in[x];
        }
    }
    return kOk;
}

}  // namespace imaging
