#pragma once

#include <limits>

namespace imaging {

// Interpolation codes of the resampling primitives.
enum Interpolation : int {
    kNearest = 1,
    kLinear = 2,
    kCubic = 4,
    kSuper = 8,
    kLanczos = 16,
};

// The top bit, or'ed into a rotation's code: smooth the outline.
constexpr int kSmoothEdge = std::numeric_limits<int>::min();

}  // namespace imaging
