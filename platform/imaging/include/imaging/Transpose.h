#pragma once

#include <cstdint>

#include "imaging/Status.h"

namespace imaging {

// Transposes an 8-bit region of C-channel pixels (C = 1, 3 or 4). `srcSize`
// is the source region w x h; the destination region is h x w:
//
//   src  row j, pixel i   ->   dst  row i, pixel j     (0 <= i < w, 0 <= j < h)
//
// Source and destination must not overlap. Refuses a null pointer
// (kNullPtrErr) and a width or height of 0 or less (kSizeErr) without writing.
// Steps are in bytes.
template <int C>
Status Transpose8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep,
                   Size srcSize);

}  // namespace imaging
