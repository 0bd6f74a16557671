// Writing host frames as PNG: what DecodeImage reads back is what was written.
#include "ImageEncode.h"

#include <gtest/gtest.h>

#include "DecodeFixtures.h"

namespace {

// Pixel (x, y) tells its coordinates; `opaque` or with varying alpha.
ArgbFrame Pattern(std::int32_t width, std::int32_t height, bool opaque) {
    ArgbFrame frame{width, height, {}};
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            frame.pixels.push_back({opaque ? std::uint8_t{255} : static_cast<std::uint8_t>(x * 19 + y),
                                    static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                    static_cast<std::uint8_t>(x * 7 + y * 11)});
        }
    }
    return frame;
}

constexpr int kColourTypeOffset = 25;  // in IHDR

struct RoundTripCase {
    bool opaque;
    int colourType;
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, DecodesToTheSamePixels) {
    const ArgbFrame frame = Pattern(21, 9, GetParam().opaque);
    // Rows 3 pixels apart, the gaps filled with a colour that must not appear.
    const std::int32_t stride = frame.width + 3;
    std::vector<PF_Pixel> padded(static_cast<std::size_t>(stride) * frame.height, PF_Pixel{1, 2, 3, 4});
    for (std::int32_t y = 0; y < frame.height; ++y) {
        std::copy_n(&frame.pixels[static_cast<std::size_t>(y) * frame.width], frame.width,
                    &padded[static_cast<std::size_t>(y) * stride]);
    }
    std::vector<std::uint8_t> png;
    ASSERT_EQ(EncodeResult::Ok, EncodePng(padded.data(), frame.width, frame.height, stride * 4, png));
    EXPECT_EQ(GetParam().colourType, png.at(kColourTypeOffset));
    ArgbFrame decoded;
    ASSERT_EQ(DecodeResult::Ok, DecodeImage(png.data(), png.size(), decoded));
    EXPECT_TRUE(SameFrame(frame, decoded));
}

INSTANTIATE_TEST_SUITE_P(Alpha, RoundTrip,
                         testing::Values(RoundTripCase{true, 2},     // RGB
                                         RoundTripCase{false, 6}));  // RGBA

struct BadFrame {
    const char* what;
    bool nullPixels;
    std::int32_t width, height, scanline;
};

void PrintTo(const BadFrame& c, std::ostream* os) { *os << c.what; }

class InvalidFrames : public testing::TestWithParam<BadFrame> {};

TEST_P(InvalidFrames, AreRefusedWithNoOutput) {
    const BadFrame& c = GetParam();
    const PF_Pixel pixel{255, 1, 2, 3};
    std::vector<std::uint8_t> png(5, 0xAB);
    EXPECT_EQ(EncodeResult::InvalidFrame,
              EncodePng(c.nullPixels ? nullptr : &pixel, c.width, c.height, c.scanline, png));
    EXPECT_TRUE(png.empty());
}

// Only the null case may read pixels; the others are refused from their sizes.
INSTANTIATE_TEST_SUITE_P(
    Sizes, InvalidFrames,
    testing::Values(BadFrame{"no pixels", true, 1, 1, 4}, BadFrame{"no width", false, 0, 1, 4},
                    BadFrame{"negative height", false, 1, -1, 4},
                    BadFrame{"rows overlapping", false, 2, 1, 7},
                    BadFrame{"wider than 32768", false, 32769, 1, 32769 * 4},
                    BadFrame{"over 2^26 pixels", false, 8192, 8193, 8192 * 4}));

}  // namespace
