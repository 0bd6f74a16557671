/*
 * Tests TIppiImage resizing and rotation over six pixel formats, three holding bytes and three
 * holding floats. Sources are filled through stride-aware indexing, then destination samples or
 * whole buffers are compared. Resize must give the destination the source's format and a size set
 * by the factor and the roundDown flag. ResizeAuto must choose an interpolation code and forward
 * it to the virtual Resize. Both rotations turn about an integer pivot and zero-fill whatever
 * falls outside the source. Error paths must return their code and leave the destination either
 * untouched or freshly allocated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <tuple>
#include <vector>

#include "IppiImage.h"

namespace {

// Samples per pixel for formats 0 to 5; formats 3 to 5 repeat the channel counts of 0 to 2 but
// hold floats.
constexpr int kChannels[] = {1, 3, 4, 1, 3, 4};

int Channels(const TIppiImage& image) { return kChannels[image.format]; }
bool IsFloat(const TIppiImage& image) { return image.format >= kFormatGray32f; }

// Sample c of pixel x of buffer row r, in any format.
double At(const TIppiImage& image, int x, int r, int c) {
    const int i = x * Channels(image) + c;
    // stride counts bytes, so float formats divide it by 4 to index dataView; a 48-byte stride
    // puts row r at float 12 * r.
    return IsFloat(image) ? image.dataView[r * image.stride / 4 + i]
                          : image.data[r * image.stride + i];
}

// A w x h image of `format` whose samples are f(x, r, c).
template <typename F>
void Fill(TIppiImage& image, int w, int h, F f) {
    // Allocate sets width, height and stride from the image's own format, so f is sampled once per
    // channel that format has.
    ASSERT_TRUE(image.Allocate(w, h));
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < Channels(image); ++c) {
                const int i = x * Channels(image) + c;
                if (IsFloat(image))
                    image.dataView[r * image.stride / 4 + i] = static_cast<float>(f(x, r, c));
                else
                    image.data[r * image.stride + i] = static_cast<std::uint8_t>(f(x, r, c));
            }
}

// Tells where a sample came from.
int Tag(int x, int r, int c) { return 1 + x + 8 * r + 50 * c; }
// Masked into byte range and uneven in x, r and c, so two different turns are unlikely to give
// equal buffers by chance.
int Noise(int x, int r, int c) { return (x * x * 7 + r * 13 + x * r * 5 + c * 71) & 255; }
// Gives 11, 22, 33 and 44 per channel; any interpolation of a constant image reproduces it exactly
// wherever a pixel is written.
double Constant(int c) { return 11 * (c + 1); }

// Includes any row padding, so equal vectors mean equal bytes everywhere, not only in visible
// pixels.
std::vector<std::uint8_t> Bytes(const TIppiImage& image) {
    return {image.data, image.data + image.bufferSize};
}

// A freshly allocated buffer: zero, the fourth channel of format 2 at 255.
void ExpectFresh(const TIppiImage& image) {
    ASSERT_NE(nullptr, image.data);
    for (int r = 0; r < image.height; ++r)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < Channels(image); ++c)
                EXPECT_EQ(image.format == kFormatRgba8 && c == 3 ? 255 : 0, At(image, x, r, c))
                    << x << "," << r << "," << c;
}

// --- Resize

struct SizeCase {
    int width, height;
    double factor;
    bool roundDown;
    int newWidth, newHeight;
    // Destination columns at or past writtenColumns must still hold the 0 of a fresh buffer.
    int writtenColumns;
};

void PrintTo(const SizeCase& s, std::ostream* os) {
    *os << s.width << "x" << s.height << " by " << s.factor << (s.roundDown ? " down" : " even");
}

class ResizeSize : public testing::TestWithParam<SizeCase> {};

TEST_P(ResizeSize, FollowsTheRoundingFlagAndWritesFromTheFirstPixel) {
    const SizeCase& p = GetParam();
    TIppiImage source(kFormatRgb8);
    // A constant source makes every written sample predictable under code 2, leaving only size and
    // coverage under test.
    Fill(source, p.width, p.height, [](int, int, int c) { return Constant(c); });
    // Starting as gray shows that Resize replaces the destination's format with the source's.
    TIppiImage destination(kFormatGray8);
    destination.roundDown = p.roundDown;
    ASSERT_EQ(0, source.Resize(destination, p.factor, 2));
    EXPECT_EQ(kFormatRgb8, destination.format);
    ASSERT_EQ(p.newWidth, destination.width);
    ASSERT_EQ(p.newHeight, destination.height);
    for (int r = 0; r < p.newHeight; ++r)
        for (int x = 0; x < p.newWidth; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(x < p.writtenColumns ? Constant(c) : 0, At(destination, x, r, c))
                    << x << "," << r;
}

// With roundDown, 100 at factor 1 gives 99 and at 0.5 gives 49, while 7 at factor 3 gives 21;
// without it, 103 * 0.5 = 51.5 gives 52 but 101 * 0.5 = 50.5 gives 50.
INSTANTIATE_TEST_SUITE_P(
    Factors, ResizeSize,
    testing::Values(SizeCase{100, 100, 1.0, true, 99, 99, 99},
                    SizeCase{100, 100, 0.5, true, 49, 49, 49},
                    SizeCase{100, 100, 2.0, true, 199, 199, 199},
                    SizeCase{7, 7, 3.0, true, 21, 21, 21},
                    SizeCase{103, 101, 0.5, false, 52, 50, 51}));  // last column stays 0

TEST(Resize, OfOnePixelByOneGivesAnEmptyDestinationAndMinus6) {
    TIppiImage source(kFormatRgb8);
    Fill(source, 1, 1, Tag);
    TIppiImage destination(kFormatRgb8);
    // The -6 comes back after the destination was allocated at 0 x 0, so its buffer is still
    // non-null.
    EXPECT_EQ(-6, source.Resize(destination, 1.0, 2));
    EXPECT_EQ(0, destination.width);
    EXPECT_EQ(0, destination.height);
    EXPECT_NE(nullptr, destination.data);
}

TEST(Resize, SupersamplingUpIsRefusedAndLeavesAFreshDestination) {
    TIppiImage source(kFormatRgba8);
    Fill(source, 10, 10, Tag);
    TIppiImage destination(kFormatGray8);
    // Code 8 above factor 1 is refused only after the destination has taken the source format and
    // 14 columns for 10 * 1.5.
    EXPECT_EQ(-22, source.Resize(destination, 1.5, 8));
    EXPECT_EQ(kFormatRgba8, destination.format);
    EXPECT_EQ(14, destination.width);
    ExpectFresh(destination);
}

class ResizeFormat : public testing::TestWithParam<std::int32_t> {};

TEST_P(ResizeFormat, ResizesIntoItsOwnFormatChannelByChannel) {
    TIppiImage source(GetParam());
    Fill(source, 6, 5, [](int, int, int c) { return Constant(c); });
    TIppiImage destination(kFormatGray8);
    // At factor 1.5 with code 4, each channel of a constant image must come back unchanged in the
    // source's own format.
    ASSERT_EQ(0, source.Resize(destination, 1.5, 4));
    EXPECT_EQ(GetParam(), destination.format);
    for (int r = 0; r < destination.height; ++r)
        for (int x = 0; x < destination.width; ++x)
            for (int c = 0; c < Channels(destination); ++c)
                ASSERT_EQ(Constant(c), At(destination, x, r, c)) << x << "," << r << "," << c;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, ResizeFormat, testing::Range(0, 6));

// ResizeAuto picks its code by the factor and hands over to the virtual
// Resize, which a recording image catches here (at factor 1 every code
// gives the same pixels, so only the call tells them apart).
struct RecordingImage : TIppiImage {
    RecordingImage() : TIppiImage(kFormatRgb8) {}
    // Returns 7 so the test sees ResizeAuto pass Resize's result through; calls is mutable because
    // Resize is const.
    int Resize(TIppiImage& destination, double factor, std::int32_t interpolation) const override {
        calls.push_back({&destination, factor, interpolation});
        return 7;
    }
    struct Call {
        const TIppiImage* destination;
        double factor;
        std::int32_t interpolation;
    };
    mutable std::vector<Call> calls;
};

class ResizeAuto : public testing::TestWithParam<std::tuple<double, int>> {};

TEST_P(ResizeAuto, PicksSupersamplingBelowOneElseLanczos) {
    const auto [factor, code] = GetParam();
    const RecordingImage source;
    TIppiImage destination(kFormatRgb8);
    EXPECT_EQ(7, source.ResizeAuto(destination, factor));
    ASSERT_EQ(1u, source.calls.size());
    EXPECT_EQ(&destination, source.calls[0].destination);
    EXPECT_EQ(code, source.calls[0].interpolation);
    // NaN never equals itself, so a NaN factor passes only when the recorded factor is NaN too.
    EXPECT_TRUE(factor == source.calls[0].factor || std::isnan(source.calls[0].factor));
}

// 0.999 gives 8 and 1.0 gives 16, so 1 is the boundary; NaN fails every comparison and gets 8.
INSTANTIATE_TEST_SUITE_P(Factors, ResizeAuto,
                         testing::Values(std::make_tuple(1.0, 16), std::make_tuple(2.5, 16),
                                         std::make_tuple(0.999, 8), std::make_tuple(0.5, 8),
                                         std::make_tuple(std::nan(""), 8)));

// Factors that would give Allocate a negative, NaN-born or oversized side
// are refused before the destination is touched.
class ResizeBadFactor : public testing::TestWithParam<double> {};

TEST_P(ResizeBadFactor, ReturnsMinus23AndKeepsTheDestination) {
    TIppiImage source(kFormatRgb8);
    Fill(source, 100, 100, Tag);
    TIppiImage destination(kFormatRgba8);
    Fill(destination, 3, 2, Tag);
    const std::vector<std::uint8_t> before = Bytes(destination);
    // Bytes and pointer are captured first, so a refused factor must neither reallocate nor write
    // into the destination.
    const std::uint8_t* buffer = destination.data;
    EXPECT_EQ(-23, source.Resize(destination, GetParam(), 2));
    EXPECT_EQ(-23, source.ResizeAuto(destination, GetParam()));
    EXPECT_EQ(buffer, destination.data);
    EXPECT_EQ(kFormatRgba8, destination.format);
    EXPECT_EQ(3, destination.width);
    EXPECT_EQ(before, Bytes(destination));
}

// On the 100 x 100 source, 1e10 gives sides of 1e12, past any int, while 3e4 gives sides of 3e6,
// which fit, but 3e6 * 3e6 * 3 bytes does not.
INSTANTIATE_TEST_SUITE_P(
    Factors, ResizeBadFactor,
    testing::Values(0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                    -std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity(),
                    1e10,     // a side past 2^31 - 1
                    3e4));    // sides that fit, a buffer that does not

TEST(ResizeAndRotate, SourceWithoutBufferReturnsMinus8) {
    const TIppiImage source(kFormatRgb8);
    TIppiImage destination(kFormatRgb8);
    // A constructed image has no buffer until Allocate, so every entry point must reject the
    // source first.
    EXPECT_EQ(-8, source.Resize(destination, 1.0, 2));
    EXPECT_EQ(-8, source.RotateAboutCenter(destination, 30.0));
    EXPECT_EQ(-8, source.RotateAboutPoint(destination, 30.0, 0.0, 0.0));
}

// --- Rotation

class QuarterTurn : public testing::TestWithParam<std::int32_t> {};

TEST_P(QuarterTurn, OfASquareIsItsTransposeMirrored) {
    TIppiImage source(GetParam());
    Fill(source, 5, 5, Tag);
    TIppiImage destination(kFormatGray8);
    ASSERT_EQ(0, source.RotateAboutCenter(destination, 90.0));
    EXPECT_EQ(GetParam(), destination.format);
    for (int r = 0; r < 5; ++r)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < Channels(source); ++c)
                EXPECT_EQ(At(source, 4 - r, x, c), At(destination, x, r, c)) << x << "," << r;
}

// Float formats are left out; FloatRotation shows that they are refused.
INSTANTIATE_TEST_SUITE_P(ByteFormats, QuarterTurn, testing::Values(0, 1, 2));

TEST(RotateAboutCenter, TurnsAboutTheIntegerHalves) {
    // 4 x 3 turns about column 2, row 1: at 180 degrees column x goes to
    // 4 - x, and nothing lands in column 0.
    TIppiImage source(kFormatRgb8);
    Fill(source, 4, 3, Tag);
    TIppiImage destination(kFormatRgb8);
    ASSERT_EQ(0, source.RotateAboutCenter(destination, 180.0));
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(x == 0 ? 0 : At(source, 4 - x, 2 - r, c), At(destination, x, r, c))
                    << x << "," << r;
}

class SameTurn : public testing::TestWithParam<std::tuple<double, double>> {};

TEST_P(SameTurn, AnglesAreTakenModulo360) {
    const auto [angle, same] = GetParam();
    TIppiImage source(kFormatRgb8);
    Fill(source, 6, 5, Noise);
    TIppiImage a(kFormatRgb8), b(kFormatRgb8);
    ASSERT_EQ(0, source.RotateAboutCenter(a, angle));
    ASSERT_EQ(0, source.RotateAboutCenter(b, same));
    // Each pair names the same rotation two ways, negative and past-360 angles among them, so the
    // buffers must match byte for byte.
    EXPECT_EQ(Bytes(a), Bytes(b));
}

INSTANTIATE_TEST_SUITE_P(Angles, SameTurn,
                         testing::Values(std::make_tuple(0.0, 360.0),
                                         std::make_tuple(-90.0, 270.0),
                                         std::make_tuple(-30.0, 330.0),
                                         std::make_tuple(370.0, 10.0),
                                         std::make_tuple(-720.0, 0.0)));

class AboutPoint : public testing::TestWithParam<std::tuple<int, int, double>> {};

TEST_P(AboutPoint, AtTheCentreEqualsAboutCenter) {
    const auto [w, h, angle] = GetParam();
    TIppiImage source(kFormatRgba8);
    Fill(source, w, h, Noise);
    TIppiImage centre(kFormatRgba8), point(kFormatRgba8);
    ASSERT_EQ(0, source.RotateAboutCenter(centre, angle));
    // Buffer row h / 2 is y = h - 1 - h / 2 counted up from the last row: h 4 puts row 2 at y 1, h
    // 5 puts row 2 at y 2.
    ASSERT_EQ(0, source.RotateAboutPoint(point, angle, w / 2, h - 1 - h / 2));
    EXPECT_EQ(Bytes(centre), Bytes(point));
}

INSTANTIATE_TEST_SUITE_P(Sizes, AboutPoint,
                         testing::Combine(testing::Values(5, 4), testing::Values(5, 3, 4),
                                          testing::Values(33.0, 90.0, 200.0)));

TEST(RotateAboutPoint, CountsYUpwardFromTheLastBufferRow) {
    // 180 degrees about column 2, y 0 (buffer row 4): only buffer row 4
    // stays inside, mirrored.
    TIppiImage source(kFormatGray8);
    Fill(source, 5, 5, Tag);
    TIppiImage destination(kFormatGray8);
    ASSERT_EQ(0, source.RotateAboutPoint(destination, 180.0, 2.0, 0.0));
    for (int r = 0; r < 5; ++r)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(r == 4 ? At(source, 4 - x, 4, 0) : 0, At(destination, x, r, 0))
                << x << "," << r;
}

TEST(RotateAboutCenter, FourChannelsTurnAndTheFillKeeps255) {
    TIppiImage source(kFormatRgba8);
    Fill(source, 9, 9, [](int, int, int c) { return c == 3 ? 100 : 200; });
    TIppiImage destination(kFormatRgba8);
    ASSERT_EQ(0, source.RotateAboutCenter(destination, 45.0));
    // At 45 degrees, pixel (0, 0) falls outside the turned 9 x 9 square and gets the fill, with
    // the fourth channel at 255 like a fresh buffer; the pivot keeps the source value.
    const double corner[4] = {0, 0, 0, 255}, centre[4] = {200, 200, 200, 100};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(corner[c], At(destination, 0, 0, c));
        EXPECT_EQ(centre[c], At(destination, 4, 4, c));
    }
}

TEST(Rotate, ThinSourceAt45IsRefusedWithMinus57) {
    TIppiImage source(kFormatRgb8);
    Fill(source, 5, 1, Tag);
    TIppiImage destination(kFormatRgb8);
    // The -57 comes back after the destination was allocated at the source's 5 x 1 size and left
    // fresh.
    EXPECT_EQ(-57, source.RotateAboutCenter(destination, 45.0));
    EXPECT_EQ(5, destination.width);
    EXPECT_EQ(1, destination.height);
    ExpectFresh(destination);
}

TEST(Rotate, MissingTheDestinationWarnsAndWritesNothing) {
    TIppiImage source(kFormatRgba8);
    Fill(source, 6, 6, Tag);
    TIppiImage destination(kFormatRgba8);
    // A pivot at x 1000 carries the whole image off the destination, so the positive 29 comes back
    // with the fresh buffer unchanged.
    EXPECT_EQ(29, source.RotateAboutPoint(destination, 30.0, 1000.0, 0.0));
    ExpectFresh(destination);
}

class FloatRotation : public testing::TestWithParam<std::int32_t> {};

TEST_P(FloatRotation, LeavesAFreshDestinationOfTheSourceFormatAndSize) {
    TIppiImage source(GetParam());
    Fill(source, 4, 3, [](int, int, int c) { return Constant(c); });
    TIppiImage a(kFormatRgb8), b(kFormatRgb8);
    // Both rotations refuse float formats with -12, after the destination has taken the source's
    // format and size.
    EXPECT_EQ(-12, source.RotateAboutCenter(a, 30.0));
    EXPECT_EQ(-12, source.RotateAboutPoint(b, 30.0, 1.0, 1.0));
    for (const TIppiImage* image : {&a, &b}) {
        EXPECT_EQ(GetParam(), image->format);
        EXPECT_EQ(4, image->width);
        EXPECT_EQ(3, image->height);
        ExpectFresh(*image);
    }
}

INSTANTIATE_TEST_SUITE_P(FloatFormats, FloatRotation, testing::Values(3, 4, 5));

}  // namespace
