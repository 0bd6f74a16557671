#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

// Byte buffers for the region primitives' tests: every sample of the region
// tells its place, and bytes outside the region hold a marker that a
// primitive must leave alone.
namespace imaging_test {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kUntouched = 0xEE;

// Sample c of pixel x of row r.
inline std::uint8_t Tag(int x, int r, int c) { return static_cast<std::uint8_t>(1 + x + 10 * r + 60 * c); }

// Rows of `step` bytes holding a `width` x `height` region of C-channel
// Tag()s, plus one spare row; the rest is kUntouched.
inline Bytes Tagged(int channels, int width, int height, int step) {
    Bytes image(static_cast<std::size_t>(step) * (height + 1), kUntouched);
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) image[r * step + x * channels + c] = Tag(x, r, c);
    return image;
}

// Typed-test parameters for the primitives of one, three and four channels.
using ChannelCounts = testing::Types<std::integral_constant<int, 1>, std::integral_constant<int, 3>,
                                     std::integral_constant<int, 4>>;

}  // namespace imaging_test
