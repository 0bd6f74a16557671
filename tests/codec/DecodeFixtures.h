/*
 * Decoder tests share these helpers: a PF_Pixel equality and a PrintTo, so that EXPECT_EQ can
 * compare pixels and print them as argb numbers; SameFrame, which checks a whole decode against an
 * expected frame; and IsEmpty, which checks that a failed decode cleared its output.
 */
#pragma once

// Expected decodes, and the comparisons the decoder tests share.

#include <gtest/gtest.h>

#include <ostream>

#include "ImageDecode.h"

inline bool operator==(const PF_Pixel& a, const PF_Pixel& b) {
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// int{} widens each 8-bit channel so that it prints as a number, not as a character.
inline void PrintTo(const PF_Pixel& p, std::ostream* os) {
    *os << "argb(" << int{p.alpha} << ", " << int{p.red} << ", " << int{p.green} << ", "
        << int{p.blue} << ")";
}

// Pixel by pixel, naming the first mismatch by its coordinates.
inline testing::AssertionResult SameFrame(const ArgbFrame& expected, const ArgbFrame& actual) {
    // Checking actual.pixels against width * height here keeps the loop below inside the actual
    // vector whenever expected holds width * height pixels.
    if (expected.width != actual.width || expected.height != actual.height ||
        actual.pixels.size() != static_cast<std::size_t>(actual.width) * actual.height) {
        return testing::AssertionFailure()
               << "size " << actual.width << " x " << actual.height << " (" << actual.pixels.size()
               << " pixels), expected " << expected.width << " x " << expected.height;
    }
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        if (!(expected.pixels[i] == actual.pixels[i])) {
            // The flat index becomes (x, y) by the row width: in a 13-wide frame, index 30 is
            // pixel (4, 2).
            return testing::AssertionFailure()
                   << "pixel (" << i % expected.width << ", " << i / expected.width << ") is "
                   << testing::PrintToString(actual.pixels[i]) << ", expected "
                   << testing::PrintToString(expected.pixels[i]);
        }
    }
    return testing::AssertionSuccess();
}

// All three must hold, so a frame with zero sizes that still holds pixels is not empty.
inline bool IsEmpty(const ArgbFrame& frame) {
    return frame.width == 0 && frame.height == 0 && frame.pixels.empty();
}
