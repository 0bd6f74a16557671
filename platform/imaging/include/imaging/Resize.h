#pragma once

#include "imaging/Interpolation.h"
#include "imaging/Status.h"

// Resizing by x and y factors.
//
// Destination pixel (X, Y) is sampled at source position
//   x = (X + 0.5) / xFactor - 0.5 + srcRoi.x,  y likewise
// (pixel centres at +0.5, the region's corners aligned). Neighbours outside
// the source region repeat its nearest edge pixel. Methods:
//
//   kNearest  1   the pixel whose area holds the position
//   kLinear   2   two taps per axis
//   kCubic    4   four taps per axis, Keys' kernel with a = -0.5
//   kSuper    8   the average of the source area the destination pixel
//                 covers, weighted by overlap; both factors at most 1
//   kLanczos 16   six taps per axis, sinc(t) sinc(t / 3), weights
//                 normalised to sum 1
//
// A small source lowers the interpolating methods, judged by the smaller
// side of srcSize: below 8 pixels kLanczos acts as kCubic, below 4 kCubic
// (and kLanczos) as kLinear, below 2 every method as kNearest. kSuper is
// never lowered.
//
// Values are accumulated in double. 8-bit results are rounded half up and
// saturated to 0..255; float results are stored as computed.
//
// Written: from the destination's first pixel,
//   min(dstRoiSize.width,  max(1, floor(xFactor * srcRoi.width  + 1e-7))) columns,
//   min(dstRoiSize.height, max(1, floor(yFactor * srcRoi.height + 1e-7))) rows;
// the rest of the destination is not touched. Only srcRoi is read.
//
// Refused before anything is written: a null pointer (kNullPtrErr); a step
// of 0 or less (kStepErr); a size of 0 or less, or a source region not
// inside srcSize (kSizeErr); a factor of 0 or less, or NaN (kResizeFactorErr); a
// method other than the five, or kSuper with a factor above 1
// (kInterpolationErr); no memory for the work tables (kNoMemErr). Steps are
// in bytes.
//
// Instantiated for T = std::uint8_t and float, with C = 1, 3 and 4 channels.
namespace imaging {

template <typename T, int C>
Status Resize(const T* src, Size srcSize, int srcStep, Rect srcRoi, T* dst, int dstStep,
              Size dstRoiSize, double xFactor, double yFactor, int interpolation);

}  // namespace imaging
