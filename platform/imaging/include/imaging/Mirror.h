#pragma once

#include <cstdint>

#include "imaging/Status.h"

namespace imaging {

// Which order a mirror reverses.
enum class MirrorAxis : int {
    kReverseRows = 0,    // about the horizontal axis: row r <-> row h - 1 - r
    kReversePixels = 1,  // about the vertical axis: pixel x <-> pixel w - 1 - x
};

// Mirrors an 8-bit region of C-channel pixels (C = 1, 3 or 4) in place.
//
//   kReverseRows      kReversePixels
//   a b c    g h i    a b c    c b a
//   d e f -> d e f    d e f -> f e d
//   g h i    a b c    g h i    i h g
//
// Refuses without writing: a null pointer (kNullPtrErr); a width or height of
// 0 or less, one row with kReverseRows or one pixel per row with
// kReversePixels (kSizeErr: there is nothing to reverse); any other axis
// value (kBadArgErr). The step is in bytes.
template <int C>
Status Mirror8uInPlace(std::uint8_t* image, int step, Size size, MirrorAxis axis);

}  // namespace imaging
