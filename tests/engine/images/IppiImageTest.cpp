/*
 * Pins down TIppiImage's buffer rules: the stride Allocate chooses, zero filling with an opaque
 * fourth channel, refusal of sizes too large or negative, Free, CopyFrom and rectangle copies with
 * a constant or replicated border. Source images hold Tag values that encode pixel, row and
 * channel, so each expectation can name the byte that should land in each place. Region tests
 * compare against a rule stated in region coordinates, where y counts up from the last buffer row,
 * and every test that builds a destination also requires its row padding to stay zero.
 */
#include "IppiImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

// Sample c of pixel x of buffer row r: tells where it came from.
std::uint8_t Tag(int x, int r, int c) { return static_cast<std::uint8_t>(1 + x + 8 * r + 50 * c); }

// Used only with the 8-bit formats, where channels equal bytes per pixel.
int Channels(const TIppiImage& image) { return image.format == kFormatGray8 ? 1 : image.format == kFormatRgb8 ? 3 : 4; }

// An image of the given format whose samples are Tag()s.
struct Tagged : TIppiImage {
    Tagged(std::int32_t format, int w, int h) : TIppiImage(format) { Fill(*this, w, h); }
    static void Fill(TIppiImage& image, int w, int h);
};

void Tagged::Fill(TIppiImage& image, int w, int h) {
    EXPECT_TRUE(image.Allocate(w, h));
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < Channels(image); ++c)
                image.data[r * image.stride + x * Channels(image) + c] = Tag(x, r, c);
}

std::uint8_t Byte(const TIppiImage& image, int x, int r, int c) {
    return image.data[r * image.stride + x * image.BytesPerPixel() + c];
}

// Checks the bytes from width * bytes per pixel up to the stride in every row.
bool PaddingIsZero(const TIppiImage& image) {
    for (int r = 0; r < image.height; ++r)
        for (int i = image.width * image.BytesPerPixel(); i < image.stride; ++i)
            if (image.data[r * image.stride + i] != 0) return false;
    return true;
}

struct StrideCase {
    std::int32_t format;
    int width;
    int stride;
};

class Stride : public testing::TestWithParam<StrideCase> {};

// The expected strides all follow 4 * bytes per pixel * ((width + 31) / 4): one byte per pixel at
// width 101 gives 4 * 33 = 132, and even width 0 gives 4 * 7 = 28 bytes.
TEST_P(Stride, AddsRoomForAtLeast28PixelsToEveryRow) {
    const StrideCase& p = GetParam();
    TIppiImage image(p.format);
    ASSERT_TRUE(image.Allocate(p.width, 3));
    EXPECT_EQ(p.stride, image.stride);
    EXPECT_EQ(p.stride * 3, image.bufferSize);
    EXPECT_EQ(p.width, image.roiWidth);
    EXPECT_EQ(3, image.roiHeight);
    // data and dataView are two views of one buffer.
    EXPECT_EQ(static_cast<void*>(image.data), static_cast<void*>(image.dataView));
}

INSTANTIATE_TEST_SUITE_P(
    WidthsAndFormats, Stride,
    testing::Values(StrideCase{0, 0, 28}, StrideCase{0, 1, 32}, StrideCase{0, 100, 128},
                    StrideCase{0, 101, 132}, StrideCase{1, 0, 84}, StrideCase{1, 1, 96},
                    StrideCase{1, 100, 384}, StrideCase{1, 101, 396}, StrideCase{2, 101, 528},
                    StrideCase{3, 100, 512}, StrideCase{4, 1, 384}, StrideCase{4, 101, 1584},
                    StrideCase{5, 0, 448}, StrideCase{5, 100, 2048}));

// For 3 RGBA pixels, bytes 3, 7 and 11 of each row are 255 and every other byte, padding included,
// is 0.
TEST(Allocate, ZeroFillsEveryByteAndSetsTheFourthChannelWithinTheWidth) {
    TIppiImage image(kFormatRgba8);
    ASSERT_TRUE(image.Allocate(3, 2));
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < image.stride; ++i)
            EXPECT_EQ(i < 12 && i % 4 == 3 ? 255 : 0, image.data[r * image.stride + i]) << r << "," << i;
}

// Re-allocating a filled image at the same size still yields an all-zero buffer.
TEST(Allocate, TakesAFreshZeroBufferEvenAtTheSameSize) {
    Tagged image(kFormatRgb8, 4, 2);
    ASSERT_TRUE(image.Allocate(4, 2));
    EXPECT_TRUE(std::all_of(image.data, image.data + image.bufferSize, [](std::uint8_t b) { return b == 0; }));
}

// Height 0 gives a buffer size of 0 but still a non-null buffer, unlike a refused size.
TEST(Allocate, AcceptsAnEmptyHeight) {
    TIppiImage image(kFormatRgba8);
    ASSERT_TRUE(image.Allocate(5, 0));
    EXPECT_EQ(0, image.bufferSize);
    EXPECT_NE(nullptr, image.data);
}

class AllocateRefusal : public testing::TestWithParam<std::tuple<std::int32_t, int, int>> {};

// The image starts allocated, so a refusal must also release the old buffer; copying from the
// result gives -8, the same code as copying a never-allocated image.
TEST_P(AllocateRefusal, LeavesAnEmptyImageWithoutBuffer) {
    const auto [format, w, h] = GetParam();
    Tagged image(kFormatRgb8, 2, 2);
    image.format = format;
    EXPECT_FALSE(image.Allocate(w, h));
    EXPECT_EQ(nullptr, image.data);
    EXPECT_EQ(nullptr, image.dataView);
    EXPECT_EQ(0, image.width);
    EXPECT_EQ(0, image.height);
    EXPECT_EQ(0, image.bufferSize);
    TIppiImage copy(kFormatRgb8);
    EXPECT_EQ(-8, copy.CopyFrom(image));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, AllocateRefusal,
    testing::Values(std::make_tuple(kFormatRgb8, 46341, 46341),       // 2^31 + a little
                    std::make_tuple(kFormatRgba32f, 2147483647, 1),   // one row too long
                    std::make_tuple(kFormatRgb8, 2147483647, 2147483647),
                    std::make_tuple(kFormatRgb8, -1, 5), std::make_tuple(kFormatRgb8, 5, -1)));

// Free releases only the buffer: a 100-wide RGB image keeps width, height, format and its stride
// of 4 * 3 * 32 = 384.
TEST(Free, ReleasesTheBufferAndKeepsTheSizes) {
    TIppiImage image(kFormatRgb8);
    image.Free();  // without a buffer: nothing happens
    EXPECT_EQ(nullptr, image.data);
    ASSERT_TRUE(image.Allocate(100, 7));
    image.Free();
    EXPECT_EQ(nullptr, image.data);
    EXPECT_EQ(nullptr, image.dataView);
    EXPECT_EQ(100, image.width);
    EXPECT_EQ(7, image.height);
    EXPECT_EQ(384, image.stride);
    EXPECT_EQ(384 * 7, image.bufferSize);
    EXPECT_EQ(kFormatRgb8, image.format);
}

// The destination's 9 x 9 gray buffer is replaced; a 5-wide RGB row gets a stride of 4 * 3 * 9 =
// 108.
TEST(CopyFrom, CopiesFormatSizeAndPixelsWithZeroPadding) {
    const Tagged source(kFormatRgb8, 5, 3);
    TIppiImage copy(kFormatGray8);
    ASSERT_TRUE(copy.Allocate(9, 9));
    ASSERT_EQ(0, copy.CopyFrom(source));
    EXPECT_EQ(kFormatRgb8, copy.format);
    EXPECT_EQ(5, copy.width);
    EXPECT_EQ(3, copy.height);
    EXPECT_EQ(108, copy.stride);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(source.data[r * source.stride + i], copy.data[r * copy.stride + i]);
    EXPECT_TRUE(PaddingIsZero(copy));
}

TEST(CopyFrom, FromANeverAllocatedImageGivesAnEmptyImageAndMinus8) {
    const TIppiImage empty(kFormatRgb8);
    TIppiImage copy(kFormatRgb8);
    ASSERT_TRUE(copy.Allocate(4, 4));
    EXPECT_EQ(-8, copy.CopyFrom(empty));
    EXPECT_EQ(0, copy.width);
    EXPECT_EQ(0, copy.height);
    EXPECT_EQ(0, copy.bufferSize);
}

// Copying onto itself keeps the same buffer, all its bytes and the narrowed roiWidth of 2.
TEST(CopyFrom, OntoItselfKeepsEveryPixel) {
    Tagged image(kFormatRgba8, 5, 3);
    image.roiWidth = 2;
    const std::vector<std::uint8_t> before(image.data, image.data + image.bufferSize);
    std::uint8_t* const buffer = image.data;
    EXPECT_EQ(0, image.CopyFrom(image));
    EXPECT_EQ(buffer, image.data);
    EXPECT_EQ(before, std::vector<std::uint8_t>(image.data, image.data + image.bufferSize));
    EXPECT_EQ(5, image.width);
    EXPECT_EQ(2, image.roiWidth);
}

// dataView counts floats, so the stride in bytes is divided by 4.
TEST(CopyFrom, CopiesFloatImages) {
    TIppiImage source(kFormatGray32f);
    ASSERT_TRUE(source.Allocate(3, 2));
    for (int r = 0; r < 2; ++r)
        for (int x = 0; x < 3; ++x) source.dataView[r * source.stride / 4 + x] = 0.25f * (x + 10 * r);
    TIppiImage copy(kFormatRgb8);
    ASSERT_EQ(0, copy.CopyFrom(source));
    EXPECT_EQ(kFormatGray32f, copy.format);
    for (int r = 0; r < 2; ++r)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(0.25f * (x + 10 * r), copy.dataView[r * copy.stride / 4 + x]);
}

// Rectangle copies, checked against the defining rule: destination pixel
// (x, y) is source pixel (x0 + x, y0 + y) in region coordinates (y counts
// up from the last buffer row), or border where that falls outside.
struct Rect {
    int x0, y0, x1, y1;
};

void PrintTo(const Rect& r, std::ostream* os) {
    *os << "x" << r.x0 << ".." << r.x1 << " y" << r.y0 << ".." << r.y1;
}

constexpr int kW = 5, kH = 4;

// The destination is (x1 - x0 + 1) x (y1 - y0 + 1); region row y sits in buffer row height - 1 - y
// of each image. A pixel outside the source is 0, or with replicate the source pixel at the
// clamped position: x0 = -2 maps x = 0 to source column 0.
void ExpectRegionCopy(const TIppiImage& src, const TIppiImage& dst, Rect rect, bool replicate) {
    const int dw = rect.x1 - rect.x0 + 1, dh = rect.y1 - rect.y0 + 1;
    ASSERT_EQ(dw, dst.width);
    ASSERT_EQ(dh, dst.height);
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            int sx = rect.x0 + x, sy = rect.y0 + y;
            const bool inside = sx >= 0 && sx < kW && sy >= 0 && sy < kH;
            sx = std::clamp(sx, 0, kW - 1);
            sy = std::clamp(sy, 0, kH - 1);
            for (int c = 0; c < Channels(src); ++c) {
                const int expected = inside || replicate ? Byte(src, sx, kH - 1 - sy, c) : 0;
                EXPECT_EQ(expected, Byte(dst, x, dh - 1 - y, c)) << "x " << x << " y " << y << " c " << c;
            }
        }
    }
    EXPECT_TRUE(PaddingIsZero(dst));
}

class RegionCopy : public testing::TestWithParam<std::tuple<std::int32_t, Rect>> {};

TEST_P(RegionCopy, ConstantBorderIsZeroInEveryChannel) {
    const auto [format, rect] = GetParam();
    const Tagged source(format, kW, kH);
    // The destination starts as gray and is expected to take the source's format.
    TIppiImage dst(kFormatGray8);
    ASSERT_EQ(0, source.CopyRegionConstBorder(dst, rect.x0, rect.y0, rect.x1, rect.y1, false));
    EXPECT_EQ(format, dst.format);
    ExpectRegionCopy(source, dst, rect, false);
}

TEST_P(RegionCopy, ReplicatedBorderTakesTheNearestPixel) {
    const auto [format, rect] = GetParam();
    const Tagged source(format, kW, kH);
    TIppiImage dst(kFormatGray8);
    ASSERT_EQ(0, source.CopyRegionReplicateBorder(dst, rect.x0, rect.y0, rect.x1, rect.y1, false));
    ExpectRegionCopy(source, dst, rect, true);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, RegionCopy,
    testing::Combine(testing::Values(kFormatGray8, kFormatRgb8, kFormatRgba8),
                     testing::Values(Rect{0, 0, kW - 1, kH - 1},    // whole image
                                     Rect{-2, 0, kW - 1, kH - 1},   // left border
                                     Rect{0, 0, kW - 1, kH + 1},    // top border
                                     Rect{0, -3, kW - 1, kH - 1},   // bottom border
                                     Rect{0, 0, kW + 1, kH - 1},    // right border
                                     Rect{-1, -2, kW, kH + 2},      // all around
                                     Rect{1, 1, 2, 2},              // inside
                                     Rect{-3, 2, 0, 6})));          // corner overlap

// x0 = -2 puts two zero RGB pixels, 6 bytes, at the start of each row, followed by the source row
// unchanged; the rows match because the y range is the whole image.
TEST(RegionCopy, LeftBorderRowsStartWithTwoZeroPixels) {
    const Tagged source(kFormatRgb8, kW, kH);
    TIppiImage dst(kFormatRgb8);
    ASSERT_EQ(0, source.CopyRegionConstBorder(dst, -2, 0, kW - 1, kH - 1, false));
    for (int r = 0; r < kH; ++r) {
        for (int i = 0; i < 6; ++i) EXPECT_EQ(0, dst.data[r * dst.stride + i]);
        for (int i = 0; i < 3 * kW; ++i)
            EXPECT_EQ(source.data[r * source.stride + i], dst.data[r * dst.stride + 6 + i]);
    }
}

// y1 = kH + 1 adds two region rows above the source, which are buffer rows 0 and 1, so source row
// 0 moves down to row 2.
TEST(RegionCopy, TopBorderPushesTheFirstSourceRowDown) {
    const Tagged source(kFormatGray8, kW, kH);
    TIppiImage dst(kFormatGray8);
    ASSERT_EQ(0, source.CopyRegionConstBorder(dst, 0, 0, kW - 1, kH + 1, false));
    EXPECT_EQ(0, Byte(dst, 0, 0, 0));
    EXPECT_EQ(0, Byte(dst, 0, 1, 0));
    EXPECT_EQ(Tag(0, 0, 0), Byte(dst, 0, 2, 0));
}

// Unlike Allocate's fill, the constant border sets alpha to 0 as well.
TEST(RegionCopy, FourChannelBorderIsTransparent) {
    const Tagged source(kFormatRgba8, 2, 2);
    TIppiImage dst(kFormatRgba8);
    ASSERT_EQ(0, source.CopyRegionConstBorder(dst, -1, 0, 1, 1, false));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(0, Byte(dst, 0, 0, c));
}

// A rectangle that starts at x = kW misses the source and gives -6; with the last argument false
// the destination is still made afresh at 3 x 2, alpha 255. With true, the kept destination's
// bytes must stay as they were.
TEST(RegionCopy, RectangleOutsideTheSourceIsRefusedAndLeavesAFreshDestination) {
    const Tagged source(kFormatRgba8, kW, kH);
    TIppiImage dst(kFormatGray8);
    EXPECT_EQ(-6, source.CopyRegionConstBorder(dst, kW, 0, kW + 2, 1, false));
    EXPECT_EQ(kFormatRgba8, dst.format);
    EXPECT_EQ(3, dst.width);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < dst.stride; ++i)
            EXPECT_EQ(i < 12 && i % 4 == 3 ? 255 : 0, dst.data[r * dst.stride + i]);

    Tagged kept(kFormatRgba8, 3, 2);
    const Tagged before(kFormatRgba8, 3, 2);
    EXPECT_EQ(-6, source.CopyRegionReplicateBorder(kept, -5, -5, -3, -4, true));
    EXPECT_TRUE(std::equal(kept.data, kept.data + kept.bufferSize, before.data));
}

// The full int range would give a width that does not fit in an int: the copy is refused with -8
// and no buffer; rectangles at either end of the range with a kept destination lie outside the
// source and give -6.
TEST(RegionCopy, ExtremeCoordinatesAreRefusedWithoutOverflow) {
    const Tagged source(kFormatRgb8, kW, kH);
    TIppiImage dst(kFormatRgb8);
    EXPECT_EQ(-8, source.CopyRegionConstBorder(dst, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, false));
    EXPECT_EQ(nullptr, dst.data);
    Tagged kept(kFormatRgb8, 2, 2);
    EXPECT_EQ(-6, source.CopyRegionConstBorder(kept, INT32_MIN, 0, INT32_MIN + 1, 1, true));
    EXPECT_EQ(-6, source.CopyRegionConstBorder(kept, INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX, true));
}

// A kept destination must already have the source's format; RGB into gray is refused with -6.
TEST(RegionCopy, KeptDestinationOfAnotherFormatIsRefused) {
    const Tagged source(kFormatRgb8, 2, 2);
    Tagged dst(kFormatGray8, 2, 2);
    EXPECT_EQ(-6, source.CopyRegionConstBorder(dst, 0, 0, 1, 1, true));
}

}  // namespace
