#pragma once

// Status codes of the image primitives: 0 success, negative a refusal
// (nothing written), positive a warning.
namespace imaging {

using Status = int;

constexpr Status kOk = 0;
constexpr Status kBadArgErr = -5;          // an axis or channel index out of range
constexpr Status kSizeErr = -6;            // a region size or border out of range
constexpr Status kNullPtrErr = -8;         // a null pointer argument
constexpr Status kNoMemErr = -9;           // no memory for the primitive's work tables
constexpr Status kDataTypeErr = -12;       // no primitive for this sample type
constexpr Status kStepErr = -14;           // a row step of 0 or less
constexpr Status kInterpolationErr = -22;  // an unknown or unsuitable interpolation
constexpr Status kResizeFactorErr = -23;   // a scale factor of 0 or less, or NaN
constexpr Status kRectErr = -57;           // a region narrower or lower than 2 pixels
constexpr Status kNoOverlapWarn = 29;      // a turned region's bounding box misses the destination
constexpr Status kNoQuadOverlapWarn = 30;  // its box meets the destination, the region does not

// Width and height of a region, in pixels and rows.
struct Size {
    int width;
    int height;
};

// A region: its first column and row, and its size.
struct Rect {
    int x;
    int y;
    int width;
    int height;
};

}  // namespace imaging
