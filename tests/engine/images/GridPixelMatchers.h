#pragma once

#include <cstdint>
#include <ostream>

#include "PixelGrid.h"

// Comparison and printing of grid pixels for the tests; global, where
// argument-dependent lookup finds them.
inline bool operator==(const GridPixel& a, const GridPixel& b) {
    return a.blue == b.blue && a.green == b.green && a.red == b.red && a.alpha == b.alpha;
}

inline void PrintTo(const GridPixel& p, std::ostream* os) {
    *os << "(r " << int{p.red} << ", g " << int{p.green} << ", b " << int{p.blue} << ", a "
        << int{p.alpha} << ")";
}

// A grid pixel from red, green, blue and alpha.
inline GridPixel Rgba(int r, int g, int b, int a = 0) {
    return {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r),
            static_cast<std::uint8_t>(a)};
}
