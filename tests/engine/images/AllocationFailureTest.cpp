// Runs the grid's allocations into a failing new[] at each step in turn; the
// sanitizer build checks that nothing leaks or dangles afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "IppiImage.h"
#include "PixelGrid.h"

namespace {

// When positive, the array allocation that brings it to 0 fails.
int failAfter = 0;

struct FailingNew {
    explicit FailingNew(int n) { failAfter = n; }
    ~FailingNew() { failAfter = 0; }
};

}  // namespace

void* operator new[](std::size_t size) {
    if (failAfter > 0 && --failAfter == 0) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr GridPixel kMark = {1, 2, 3, 4};

class GridAllocateFailure : public testing::TestWithParam<int> {};

// Steps: the column array, then columns 0, 1 and 2.
TEST_P(GridAllocateFailure, LeavesTheOldGridWhole) {
    PixelGrid grid;
    ASSERT_TRUE(grid.Allocate(2, 3));
    grid.columns[1][2] = kMark;
    {
        FailingNew failing(GetParam());
        EXPECT_THROW(grid.Allocate(3, 2), std::bad_alloc);
    }
    ASSERT_EQ(2, grid.width);
    ASSERT_EQ(3, grid.height);
    EXPECT_EQ(kMark.red, grid.columns[1][2].red);
    EXPECT_EQ(255, grid.columns[0][0].red);
}

INSTANTIATE_TEST_SUITE_P(EachStep, GridAllocateFailure, testing::Values(1, 2, 3, 4));

TEST(GridSetBitsPerPixelFailure, KeepsTheOldDepthAndPalette) {
    PixelGrid grid;
    ASSERT_TRUE(grid.SetBitsPerPixel(4));
    const GridPixel* palette = grid.palette;
    {
        FailingNew failing(1);
        EXPECT_THROW(grid.SetBitsPerPixel(8), std::bad_alloc);
    }
    EXPECT_EQ(4, grid.bitsPerPixel);
    EXPECT_EQ(palette, grid.palette);
    EXPECT_EQ(192, grid.palette[8].red);
}

// The grid's failure passes to the caller after the temporary images are
// released (the sanitizer build reports any left behind).
TEST(ExportPixelGridFailure, PassesTheFailureOnAndKeepsTheGrid) {
    TIppiImage image(kFormatRgba8);
    ASSERT_TRUE(image.Allocate(3, 2));
    PixelGrid grid;
    grid.columns[0][0] = kMark;
    {
        FailingNew failing(2);
        EXPECT_THROW(image.ExportPixelGrid(grid), std::bad_alloc);
    }
    ASSERT_EQ(1, grid.width);
    EXPECT_EQ(kMark.red, grid.columns[0][0].red);
}

}  // namespace
