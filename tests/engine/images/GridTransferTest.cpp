/*
 * Checks how TIppiImage moves pixels to and from a column-major PixelGrid: export puts buffer row
 * h - 1 - y at grid position y, and import does the reverse, converting to one, three or four
 * channels. Images and grids are filled with values that encode their own position, so a misplaced
 * pixel or channel shows up as a wrong value. The parameterised tests cross the three 8-bit
 * formats with sizes that include single rows and columns. Further tests pin the gray weights, the
 * stride, float formats, empty images and a temporary too large to allocate.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <ostream>
#include <tuple>
#include <vector>

#include "GridPixelMatchers.h"
#include "IppiImage.h"
#include "PixelGrid.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sample c of pixel x of buffer row r.
std::uint8_t Tag(int x, int r, int c) { return static_cast<std::uint8_t>(1 + x + 8 * r + 50 * c); }

// Grid pixel (x, y): every channel, alpha included, tells its place.
GridPixel GridTag(int x, int y) { return Rgba(1 + x + 8 * y, 60 + x + 8 * y, 120 + x + 8 * y, 200 + x); }

// Row r starts at r * stride and pixel x at x * BytesPerPixel; the reference is writable even for
// a const image because it reaches through the data pointer.
std::uint8_t& At(const TIppiImage& image, int x, int r, int c) {
    return image.data[r * image.stride + x * image.BytesPerPixel() + c];
}

// The ASSERT returns only from this helper, so the caller goes on after a failed allocation.
void FillTagged(TIppiImage& image, int w, int h) {
    ASSERT_TRUE(image.Allocate(w, h));
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < image.BytesPerPixel(); ++c) At(image, x, r, c) = Tag(x, r, c);
}

void FillTagged(PixelGrid& grid, int w, int h) {
    ASSERT_TRUE(grid.Allocate(w, h));
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) grid.columns[x][y] = GridTag(x, y);
}

// Covers the whole buffer, padding included, so comparisons of before and after also check the
// padding.
Bytes BufferOf(const TIppiImage& image) { return Bytes(image.data, image.data + image.bufferSize); }

// Column by column, the grid's own order, so a transposed grid compares unequal.
std::vector<GridPixel> PixelsOf(const PixelGrid& grid) {
    std::vector<GridPixel> pixels;
    for (int x = 0; x < grid.width; ++x) pixels.insert(pixels.end(), grid.columns[x], grid.columns[x] + grid.height);
    return pixels;
}

// Every byte past the width of every row is 0.
void ExpectZeroPadding(const TIppiImage& image) {
    for (int r = 0; r < image.height; ++r)
        for (int i = image.width * image.BytesPerPixel(); i < image.stride; ++i)
            ASSERT_EQ(0, image.data[r * image.stride + i]) << "row " << r << " byte " << i;
}

// Independent of the engine's own gray.
int GrayOf(const GridPixel& p) { return (1225 * p.red + 2404 * p.green + 467 * p.blue + 256) >> 12; }

struct Dims {
    int w, h;
};

void PrintTo(const Dims& d, std::ostream* os) { *os << d.w << "x" << d.h; }

// Each case is a format and a size.
class GridTransfer : public testing::TestWithParam<std::tuple<std::int32_t, Dims>> {};

// The grid starts 3 x 3 at 8 bits so the test sees export resize it, set 24 bits and drop the
// palette; e.g. with h = 3, grid position y = 0 comes from buffer row 2.
TEST_P(GridTransfer, ExportTakesGridPositionYFromBufferRowHMinus1MinusY) {
    const auto [format, dims] = GetParam();
    const auto [w, h] = dims;
    TIppiImage image(format);
    FillTagged(image, w, h);
    const Bytes before = BufferOf(image);
    PixelGrid grid;
    FillTagged(grid, 3, 3);
    ASSERT_TRUE(grid.SetBitsPerPixel(8));

    image.ExportPixelGrid(grid);

    ASSERT_EQ(w, grid.GetWidth());
    ASSERT_EQ(h, grid.GetHeight());
    EXPECT_EQ(24, grid.bitsPerPixel);
    EXPECT_EQ(nullptr, grid.palette);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int r = h - 1 - y;
            // A gray sample goes into red, green and blue alike; alpha is expected to be 0 in both
            // cases, Rgba's default.
            const GridPixel expected = format == kFormatGray8
                                           ? Rgba(Tag(x, r, 0), Tag(x, r, 0), Tag(x, r, 0))
                                           : Rgba(Tag(x, r, 0), Tag(x, r, 1), Tag(x, r, 2));
            ASSERT_EQ(expected, grid.columns[x][y]) << "x " << x << " y " << y;
        }
    // Export only reads: the image buffer must be byte for byte as it was.
    EXPECT_EQ(before, BufferOf(image));
}

TEST_P(GridTransfer, ImportPutsGridPositionYIntoBufferRowHMinus1MinusY) {
    const auto [format, dims] = GetParam();
    const auto [w, h] = dims;
    PixelGrid grid;
    FillTagged(grid, w, h);
    const std::vector<GridPixel> before = PixelsOf(grid);
    TIppiImage image(format);
    // The image first holds a 9 x 2 buffer, so import has to replace its size rather than reuse
    // it.
    FillTagged(image, 9, 2);

    image.ImportPixelGrid(grid);

    EXPECT_EQ(format, image.format);
    ASSERT_EQ(w, image.width);
    ASSERT_EQ(h, image.height);
    EXPECT_EQ(w, image.roiWidth);
    // Expected stride is 4 * bytes per pixel * ((w + 31) / 4): RGB at w = 2 gives 4 * 3 * 8 = 96.
    EXPECT_EQ(4 * image.BytesPerPixel() * ((w + 31) / 4), image.stride);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            const GridPixel& p = grid.columns[x][h - 1 - r];
            const std::vector<int> expected =
                format == kFormatGray8   ? std::vector<int>{GrayOf(p)}
                : format == kFormatRgb8 ? std::vector<int>{p.red, p.green, p.blue}
                                         : std::vector<int>{p.red, p.green, p.blue, 255};
            for (int c = 0; c < static_cast<int>(expected.size()); ++c)
                ASSERT_EQ(expected[c], At(image, x, r, c)) << "x " << x << " row " << r << " c " << c;
        }
    ExpectZeroPadding(image);
    EXPECT_EQ(before, PixelsOf(grid));
}

TEST_P(GridTransfer, ExportThenImportRestoresTheImage) {
    const auto [format, dims] = GetParam();
    const auto [w, h] = dims;
    TIppiImage image(format);
    FillTagged(image, w, h);
    // Alpha is set to 255 because import writes 255 there; other alpha values would not survive
    // the round trip.
    if (format == kFormatRgba8)
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) At(image, x, r, 3) = 255;
    const Bytes before = BufferOf(image);
    PixelGrid grid;
    image.ExportPixelGrid(grid);
    TIppiImage back(format);
    back.ImportPixelGrid(grid);
    EXPECT_EQ(before, BufferOf(back));
}

TEST_P(GridTransfer, ImportThenExportRestoresRedGreenBlueWithAlphaZero) {
    const auto [format, dims] = GetParam();
    const auto [w, h] = dims;
    PixelGrid grid;
    FillTagged(grid, w, h);
    if (format == kFormatGray8)  // only grays survive a one-channel image
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) grid.columns[x][y] = Rgba(x + 8 * y, x + 8 * y, x + 8 * y, 99);
    // Export leaves alpha 0, so only red, green and blue are expected to survive.
    std::vector<GridPixel> expected = PixelsOf(grid);
    for (GridPixel& p : expected) p.alpha = 0;
    TIppiImage image(format);
    image.ImportPixelGrid(grid);
    PixelGrid back;
    image.ExportPixelGrid(back);
    EXPECT_EQ(expected, PixelsOf(back));
}

INSTANTIATE_TEST_SUITE_P(
    FormatsAndSizes, GridTransfer,
    testing::Combine(testing::Values(kFormatGray8, kFormatRgb8, kFormatRgba8),
                     testing::Values(Dims{2, 3}, Dims{1, 1}, Dims{5, 1}, Dims{1, 4}, Dims{7, 5})));

// A 1 x 1 RGB image: the stride is 4 * 3 * ((1 + 31) / 4) = 96, and the first three bytes are red,
// green, blue in that order.
TEST(GridTransfer, ImportOfOnePixelMatchesTheWorkedExample) {
    PixelGrid grid;
    grid.columns[0][0] = Rgba(30, 20, 10, 99);
    TIppiImage image(kFormatRgb8);
    FillTagged(image, 7, 5);
    image.ImportPixelGrid(grid);
    ASSERT_EQ(1, image.width);
    ASSERT_EQ(1, image.height);
    EXPECT_EQ(96, image.stride);
    EXPECT_EQ((Bytes{30, 20, 10}), Bytes(image.data, image.data + 3));
}

// Worked case (10, 20, 30): 1225 * 10 + 2404 * 20 + 467 * 30 + 256 = 74596, and 74596 >> 12 = 18;
// alpha plays no part, as the 7 and 255 cases show.
TEST(GridTransfer, ImportIntoOneChannelUsesTheIntegerGrayWeights) {
    const std::tuple<GridPixel, int> cases[] = {
        {Rgba(255, 0, 0), 76},    {Rgba(0, 255, 0), 149}, {Rgba(0, 0, 255), 29},
        {Rgba(255, 255, 255, 7), 255}, {Rgba(0, 0, 0, 255), 0}, {Rgba(10, 20, 30), 18},
    };
    constexpr int n = sizeof cases / sizeof cases[0];
    PixelGrid grid;
    ASSERT_TRUE(grid.Allocate(1, n));
    for (int y = 0; y < n; ++y) grid.columns[0][y] = std::get<0>(cases[y]);
    TIppiImage image(kFormatGray8);
    image.ImportPixelGrid(grid);
    // Grid position y lands in buffer row n - 1 - y.
    for (int y = 0; y < n; ++y) EXPECT_EQ(std::get<1>(cases[y]), At(image, 0, n - 1 - y, 0)) << y;
}

// For float formats import only sizes the image, leaving a zero buffer, and export only sizes the
// grid, leaving it black with alpha 0.
TEST(GridTransfer, FloatFormatsMoveNoPixels) {
    for (std::int32_t format : {kFormatGray32f, kFormatRgb32f, kFormatRgba32f}) {
        PixelGrid grid;
        FillTagged(grid, 3, 2);
        TIppiImage image(format);
        image.ImportPixelGrid(grid);
        EXPECT_EQ(3, image.width);
        EXPECT_EQ(2, image.height);
        EXPECT_EQ(Bytes(image.bufferSize, 0), BufferOf(image)) << format;

        FillTagged(image, 4, 5);
        image.ExportPixelGrid(grid);
        EXPECT_EQ(4, grid.GetWidth());
        EXPECT_EQ(5, grid.GetHeight());
        EXPECT_EQ(std::vector<GridPixel>(20, Rgba(0, 0, 0)), PixelsOf(grid)) << format;
    }
}

// A grid cannot be empty: it keeps its size and pixels, and no column past
// its own width is touched, however wide the image. Only an image of 0 x 0
// (here one that never had a buffer) leaves the depth and palette too.
TEST(GridTransfer, ExportOfAnEmptyImageKeepsTheGridPixels) {
    struct Case {
        Dims dims;
        int bitsAfter;
    };
    // A 0 x 0 image keeps the grid's 8 bits and palette; 5 x 0 and 0 x 4 switch it to 24 bits
    // without a palette, yet all three keep the grid's 2 x 3 pixels.
    for (const Case& c : {Case{{0, 0}, 8}, Case{{5, 0}, 24}, Case{{0, 4}, 24}}) {
        PixelGrid grid;
        FillTagged(grid, 2, 3);
        ASSERT_TRUE(grid.SetBitsPerPixel(8));
        const GridPixel* palette = grid.palette;
        TIppiImage image(kFormatRgb8);
        if (c.dims.w != 0 || c.dims.h != 0) {
            ASSERT_TRUE(image.Allocate(c.dims.w, c.dims.h));
        }
        image.ExportPixelGrid(grid);
        EXPECT_EQ(c.bitsAfter, grid.bitsPerPixel);
        EXPECT_EQ(c.bitsAfter == 8 ? palette : nullptr, grid.palette);
        ASSERT_EQ(2, grid.GetWidth());
        ASSERT_EQ(3, grid.GetHeight());
        EXPECT_EQ(GridTag(1, 2), grid.columns[1][2]);
    }
}

// The column-major temporary of a very wide one-row image needs more than
// 2^31 bytes: export fails like new rather than filling the grid with black.
TEST(GridTransfer, ExportRaisesBadAllocWhenATemporaryCannotBeHad) {
    TIppiImage image(kFormatGray8);
    // One row of 2^26 gray pixels; after the throw the grid must still be 2 x 3 with its own
    // pixels.
    ASSERT_TRUE(image.Allocate(1 << 26, 1));
    PixelGrid grid;
    FillTagged(grid, 2, 3);
    EXPECT_THROW(image.ExportPixelGrid(grid), std::bad_alloc);
    ASSERT_EQ(2, grid.GetWidth());
    EXPECT_EQ(GridTag(1, 2), grid.columns[1][2]);
}

}  // namespace
