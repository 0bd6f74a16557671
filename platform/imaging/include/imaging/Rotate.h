#pragma once

#include "imaging/Interpolation.h"
#include "imaging/Status.h"

// Rotation about a centre.
//
// x counts columns and y rows from the first row in memory, in both images.
// `angle` (degrees) is taken modulo 360 into 0 <= a < 360, and source pixel
// (x, y) lands at
//
//   u =  x cos a + y sin a + sx     sx = xCenter (1 - cos a) - yCenter sin a
//   v = -x sin a + y cos a + sy     sy = yCenter (1 - cos a) + xCenter sin a
//
// so the centre stays put and, for a positive angle, a point right of the
// centre moves toward lower rows:
//
//        +----------> x
//        |      p'        p' = p turned by 90 degrees about c
//        |      |
//        |      c----p
//        v y
//
// At 0, 90, 180 and 270 degrees cos a and sin a are exact; elsewhere they
// are taken of a * pi / 180.
//
// Every pixel is the unit square about its position, and the turned image
// is the squares of srcRoi turned. A destination pixel whose centre lies
// inside it takes the bilinear value of the four source pixels around the
// position that maps onto it (positions clamped into srcRoi). With
// kSmoothEdge, each destination pixel instead takes
//   cover * value + (1 - cover) * (what the pixel held),
// cover being the share of its square inside the turned image, so pixels
// that the outline crosses blend into the destination. Pixels outside keep
// what they held. 8-bit results round half up.
//
// At exactly 90, 180 or 270 degrees with whole sx and sy, pixels are moved
// whole: no interpolation, no smoothing, and regions of one pixel across
// are accepted.
//
// Only srcRoi is read and only dstRoi written (its corner counted from dst).
//
// Refused before anything is written: a null pointer (kNullPtrErr); a step
// of 0 or less (kStepErr); a size of 0 or less, srcRoi not inside srcSize,
// or a dstRoi corner below 0 (kSizeErr); an interpolation other than
// kLinear, with or without kSmoothEdge (kInterpolationErr); srcRoi narrower
// or lower than 2 pixels where pixels are not moved whole (kRectErr).
// Warnings, nothing written: the turned image's bounding box shares no area
// with dstRoi's pixels, as for a non-finite angle or centre
// (kNoOverlapWarn); the box does, the turned image itself does not
// (kNoQuadOverlapWarn).
//
// Instantiated for T = std::uint8_t, with C = 1, 3 and 4 channels.
namespace imaging {

template <typename T, int C>
Status RotateCenter(const T* src, Size srcSize, int srcStep, Rect srcRoi, T* dst, int dstStep,
                    Rect dstRoi, double angle, double xCenter, double yCenter,
                    int interpolation);

}  // namespace imaging
