/*
 * Checks how PixelGrid sizes its pixels and picks its palette: Allocate repaints every pixel
 * white, refuses non-positive sides and raises std::bad_alloc on oversized ones. SetBitsPerPixel
 * builds a table only for 1, 4 and 8 bits, and PowerOfTwo saturates at zero. FillTagged and
 * ExpectTagged work as a pair. A test tags a 2 x 3 grid, runs the call under test, then confirms
 * every tag survived, which is how "changes nothing" is shown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <ostream>
#include <tuple>

#include "GridPixelMatchers.h"
#include "PixelGrid.h"

namespace {

GridPixel Rgb(int r, int g, int b) { return Rgba(r, g, b); }

constexpr GridPixel kWhite = {255, 255, 255, 0};
// A different number in each field, so any pixel or palette entry it is written into shows at once
// whether it was later overwritten.
constexpr GridPixel kMark = {1, 2, 3, 4};

// A grid of w x h pixels, pixel (x, y) = (x, y, 7, 9) as blue, green, red, alpha.
void FillTagged(PixelGrid& grid, int w, int h) {
    // A failed ASSERT returns only from this helper, not from the calling test; the byte casts are
    // exact for the 2 x 3 grids used here.
    ASSERT_TRUE(grid.Allocate(w, h));
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            grid.columns[x][y] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 9};
}

// Size is asserted first so the loops never index a grid of another shape; pixel (1, 2) must read
// {1, 2, 7, 9}.
void ExpectTagged(const PixelGrid& grid, int w, int h) {
    ASSERT_EQ(w, grid.GetWidth());
    ASSERT_EQ(h, grid.GetHeight());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            EXPECT_EQ((GridPixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 9}),
                      grid.columns[x][y]);
}

TEST(PixelGridAllocate, MakesEveryPixelWhiteWithAlphaZero) {
    PixelGrid grid;
    ASSERT_TRUE(grid.Allocate(3, 2));
    EXPECT_EQ(3, grid.GetWidth());
    EXPECT_EQ(2, grid.GetHeight());
    // columns is indexed column first, so x walks the 3 columns and y the 2 rows.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(kWhite, grid.columns[x][y]) << x << "," << y;
}

TEST(PixelGridAllocate, SameSizeAgainRepaintsWhiteAndKeepsDepthAndPalette) {
    PixelGrid grid;
    ASSERT_TRUE(grid.SetBitsPerPixel(8));
    // The pointer is kept to show that a second Allocate neither frees nor rebuilds the 8-bit
    // table.
    const GridPixel* palette = grid.palette;
    ASSERT_TRUE(grid.Allocate(2, 2));
    grid.columns[1][1] = kMark;
    // Same 2 x 2 size: the marked pixel must come back white, so Allocate repaints even when the
    // size does not change.
    ASSERT_TRUE(grid.Allocate(2, 2));
    EXPECT_EQ(kWhite, grid.columns[1][1]);
    EXPECT_EQ(8, grid.bitsPerPixel);
    EXPECT_EQ(palette, grid.palette);
}

class PixelGridAllocateRefusal : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PixelGridAllocateRefusal, ReturnsFalseAndChangesNothing) {
    PixelGrid grid;
    FillTagged(grid, 2, 3);
    EXPECT_FALSE(grid.Allocate(std::get<0>(GetParam()), std::get<1>(GetParam())));
    ExpectTagged(grid, 2, 3);
}

// Each pair has one side zero or negative, down to the most negative int, while the other side
// alone would be valid.
INSTANTIATE_TEST_SUITE_P(NonPositiveSizes, PixelGridAllocateRefusal,
                         testing::Values(std::make_tuple(0, 5), std::make_tuple(5, 0),
                                         std::make_tuple(-1, 3), std::make_tuple(3, -1),
                                         std::make_tuple(std::numeric_limits<int>::min(), 1)));

// Arrays whose byte count passes 32 bits raise the allocation failure before
// anything is taken, and the grid keeps its pixels.
class PixelGridAllocateTooLarge : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PixelGridAllocateTooLarge, RaisesBadAllocAndKeepsTheGrid) {
    PixelGrid grid;
    FillTagged(grid, 2, 3);
    EXPECT_THROW(grid.Allocate(std::get<0>(GetParam()), std::get<1>(GetParam())), std::bad_alloc);
    ExpectTagged(grid, 2, 3);
}

// 1 x 2^30 pixels of four one-byte fields is 2^32 bytes; INT_MAX on either side is larger still.
INSTANTIATE_TEST_SUITE_P(ByteCountsPast32Bits, PixelGridAllocateTooLarge,
                         testing::Values(std::make_tuple(1, 1 << 30),  // 4 GiB column
                                         std::make_tuple(1, std::numeric_limits<int>::max()),
                                         std::make_tuple(std::numeric_limits<int>::max(), 1)));

// Standard palettes, entries as (red, green, blue).
struct PaletteCase {
    // bits is passed to SetBitsPerPixel, entry indexes the resulting table and colour is what that
    // entry must hold.
    int bits;
    int entry;
    GridPixel colour;
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.bits << "-bit entry " << c.entry; }

class StandardPalette : public testing::TestWithParam<PaletteCase> {};

TEST_P(StandardPalette, EntryHasItsColour) {
    const PaletteCase& c = GetParam();
    PixelGrid grid;
    ASSERT_TRUE(grid.SetBitsPerPixel(c.bits));
    ASSERT_NE(nullptr, grid.palette);
    EXPECT_EQ(c.colour, grid.palette[c.entry]);
}

// The 1- and 4-bit tables are listed in full; the 8-bit cases sample both ends and some middle
// indices, and the next test covers every entry for alpha.
INSTANTIATE_TEST_SUITE_P(
    Tables, StandardPalette,
    testing::Values(
        PaletteCase{1, 0, Rgb(0, 0, 0)}, PaletteCase{1, 1, Rgb(255, 255, 255)},
        // Four bits: the whole table.
        PaletteCase{4, 0, Rgb(0, 0, 0)}, PaletteCase{4, 1, Rgb(128, 0, 0)},
        PaletteCase{4, 2, Rgb(0, 128, 0)}, PaletteCase{4, 3, Rgb(128, 128, 0)},
        PaletteCase{4, 4, Rgb(0, 0, 128)}, PaletteCase{4, 5, Rgb(128, 0, 128)},
        PaletteCase{4, 6, Rgb(0, 128, 128)}, PaletteCase{4, 7, Rgb(128, 128, 128)},
        PaletteCase{4, 8, Rgb(192, 192, 192)}, PaletteCase{4, 9, Rgb(255, 0, 0)},
        PaletteCase{4, 10, Rgb(0, 255, 0)}, PaletteCase{4, 11, Rgb(255, 255, 0)},
        PaletteCase{4, 12, Rgb(0, 0, 255)}, PaletteCase{4, 13, Rgb(255, 0, 255)},
        PaletteCase{4, 14, Rgb(0, 255, 255)}, PaletteCase{4, 15, Rgb(255, 255, 255)},
        // Eight bits: dark colours, the thirteen fixed entries, cube colours.
        PaletteCase{8, 0, Rgb(0, 0, 0)}, PaletteCase{8, 1, Rgb(128, 0, 0)},
        PaletteCase{8, 6, Rgb(0, 128, 128)}, PaletteCase{8, 7, Rgb(192, 192, 192)},
        PaletteCase{8, 8, Rgb(192, 220, 192)}, PaletteCase{8, 9, Rgb(166, 202, 240)},
        PaletteCase{8, 10, Rgb(64, 32, 0)}, PaletteCase{8, 63, Rgb(224, 224, 0)},
        PaletteCase{8, 64, Rgb(0, 0, 64)}, PaletteCase{8, 100, Rgb(128, 128, 64)},
        PaletteCase{8, 245, Rgb(160, 192, 192)}, PaletteCase{8, 246, Rgb(255, 251, 240)},
        PaletteCase{8, 247, Rgb(160, 160, 164)}, PaletteCase{8, 248, Rgb(128, 128, 128)},
        PaletteCase{8, 249, Rgb(255, 0, 0)}, PaletteCase{8, 250, Rgb(0, 255, 0)},
        PaletteCase{8, 251, Rgb(255, 255, 0)}, PaletteCase{8, 252, Rgb(0, 0, 255)},
        PaletteCase{8, 253, Rgb(255, 0, 255)}, PaletteCase{8, 254, Rgb(0, 255, 255)},
        PaletteCase{8, 255, Rgb(255, 255, 255)}));

TEST(StandardPalette, EveryEntryOfEveryTableIsWrittenWithAlphaZero) {
    for (int bits : {1, 4, 8}) {
        PixelGrid grid;
        ASSERT_TRUE(grid.SetBitsPerPixel(bits));
        // Marking every entry first means an entry FillStandardPalette skipped would still read as
        // kMark; 1 << bits gives 2, 16 and 256 entries.
        for (int i = 0; i < (1 << bits); ++i) grid.palette[i] = kMark;
        ASSERT_TRUE(grid.FillStandardPalette());
        for (int i = 0; i < (1 << bits); ++i) {
            EXPECT_EQ(0, grid.palette[i].alpha) << bits << ":" << i;
            EXPECT_FALSE(grid.palette[i] == kMark) << bits << ":" << i;
        }
    }
}

TEST(SetBitsPerPixel, OtherDepthsAreStoredWithoutPaletteAndKeepThePixels) {
    for (int bits : {24, 2, 16, 32, 0, -3}) {
        PixelGrid grid;
        FillTagged(grid, 2, 3);
        // Switching to 8 first gives the grid a palette, so each later depth shows the palette
        // being dropped rather than never made.
        ASSERT_TRUE(grid.SetBitsPerPixel(8));
        EXPECT_TRUE(grid.SetBitsPerPixel(bits));
        EXPECT_EQ(bits, grid.bitsPerPixel);
        EXPECT_EQ(nullptr, grid.palette);
        ExpectTagged(grid, 2, 3);
    }
}

TEST(FillStandardPalette, RefusesDepthsWithoutATable) {
    PixelGrid grid;
    EXPECT_FALSE(grid.FillStandardPalette());
    EXPECT_EQ(nullptr, grid.palette);
    ASSERT_TRUE(grid.SetBitsPerPixel(1));
    grid.palette[0] = kMark;
    // Writing the field directly bypasses SetBitsPerPixel, so the 1-bit palette survives under
    // depth 2; the refused fill must leave entry 0 as marked.
    grid.bitsPerPixel = 2;
    EXPECT_FALSE(grid.FillStandardPalette());
    EXPECT_EQ(kMark, grid.palette[0]);
}

TEST(PowerOfTwo, DoublesUpTo30AndGivesZeroBeyond) {
    // Exponents at or below zero give 1, 1 to 30 double each step, and 31 upward give 0, as 2^31
    // is past the largest int.
    const std::tuple<int, int> cases[] = {
        {std::numeric_limits<int>::min(), 1}, {-5, 1}, {0, 1}, {1, 2}, {8, 256},
        {24, 1 << 24}, {30, 1 << 30}, {31, 0}, {32, 0}, {std::numeric_limits<int>::max(), 0},
    };
    for (const auto& [exponent, power] : cases) EXPECT_EQ(power, PowerOfTwo(exponent)) << exponent;
}

}  // namespace
