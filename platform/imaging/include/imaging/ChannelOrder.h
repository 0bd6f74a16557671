#pragma once

#include <cstdint>

#include "imaging/Status.h"

namespace imaging {

// Channel reorder of 8-bit pixels: destination channel c := source channel
// order[c]. (2, 1, 0) turns R, G, B into B, G, R and back.
//
// Refuses without writing: a null pointer, order included (kNullPtrErr); a
// width or height of 0 or less (kSizeErr); an index outside 0..channels - 1
// (kBadArgErr). Steps are in bytes.

// Three channels into three; source and destination must not overlap.
Status ReorderChannels8uC3(const std::uint8_t* src, int srcStep, std::uint8_t* dst,
                           int dstStep, Size size, const int order[3]);

// Four channels in place; all four bytes of a pixel are read before any is
// written, so (1, 2, 3, 0) rotates a pixel.
Status ReorderChannels8uC4InPlace(std::uint8_t* image, int step, Size size, const int order[4]);

}  // namespace imaging
