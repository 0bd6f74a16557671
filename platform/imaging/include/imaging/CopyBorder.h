#pragma once

#include <cstdint>

#include "imaging/Status.h"

// Rectangle copies with a border. The source block (srcSize) lands at row
// `top`, column `left` of the destination region (dstSize); the rest of the
// region is border:
//
//        0      left     left+sw     dw
//      0 +--------------------------+
//        |         border           |
//    top |......+--------+..........|
//        |border| source | border   |
// top+sh |......+--------+..........|
//        |         border           |
//     dh +--------------------------+
//
// Constant border: every border pixel takes `value` (one sample per channel).
// Replicated border: pixels beside the block repeat the first or last pixel of
// their row, rows above repeat destination row `top`, rows below repeat row
// top + sh - 1. Nothing past dw pixels of a row or past dh rows is written.
//
// Refused before anything is written: a null pointer (kNullPtrErr), a step of
// 0 or less (kStepErr), a size of 0 or less, a negative border, or
// dw < sw + left, dh < sh + top (kSizeErr). Steps are in bytes.
//
// Instantiated for T = std::uint8_t and float, with C = 1, 3 and 4 channels.
namespace imaging {

template <typename T, int C>
Status CopyConstBorder(const T* src, int srcStep, Size srcSize, T* dst, int dstStep,
                       Size dstSize, int top, int left, const T* value);

template <typename T, int C>
Status CopyReplicateBorder(const T* src, int srcStep, Size srcSize, T* dst, int dstStep,
                           Size dstSize, int top, int left);

}  // namespace imaging
