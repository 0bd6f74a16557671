#pragma once

// Status codes of the image primitives: 0 success, negative a refusal
// (nothing written), positive a warning.
namespace imaging {

using Status = int;

constexpr Status kOk = 0;
constexpr Status kBadArgErr = -5;   // an axis or channel index out of range
constexpr Status kSizeErr = -6;     // a region size or border out of range
constexpr Status kNullPtrErr = -8;  // a null pointer argument
constexpr Status kStepErr = -14;    // a row step of 0 or less

// Width and height of a region, in pixels and rows.
struct Size {
    int width;
    int height;
};

}  // namespace imaging
