#pragma once

#include <cstdint>

#include "imaging/Status.h"

namespace imaging {

// Copies between 8-bit pixel layouts of three and four channels: the first
// three bytes of every source pixel go to the first three bytes of the
// destination pixel. A fourth destination byte is never touched, so 4 -> 4
// keeps the destination's fourth channel and 3 -> 4 leaves it as it was.
//
//   SrcC, DstC = (4, 3), (4, 4), (3, 3), (3, 4)
//
// Refuses a null pointer (kNullPtrErr) and a width or height of 0 or less
// (kSizeErr) without writing. Steps are in bytes.
template <int SrcC, int DstC>
Status CopyColor8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep,
                   Size size);

// Interleaves three one-channel planes sharing one step into three-channel
// pixels: destination pixel := (planes[0], planes[1], planes[2]) at the same
// place. The same plane may be given more than once. Refuses a null pointer,
// the array or any plane included (kNullPtrErr), and a width or height of 0
// or less (kSizeErr) without writing.
Status CopyPlanesToPixels8uC3(const std::uint8_t* const planes[3], int srcStep,
                              std::uint8_t* dst, int dstStep, Size size);

}  // namespace imaging
