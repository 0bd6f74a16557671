/*
 * Checks the state a default-constructed PixelGrid starts in.
 */
#include "PixelGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelGrid, StartsAsOnePixelOf24BitsWithoutPalette) {
    PixelGrid grid;
    EXPECT_EQ(24, grid.bitsPerPixel);
    EXPECT_EQ(1, grid.GetWidth());
    EXPECT_EQ(1, grid.GetHeight());
    EXPECT_EQ(nullptr, grid.palette);
    EXPECT_EQ(nullptr, grid.auxBlock1);
    EXPECT_EQ(nullptr, grid.auxBlock2);
    // The OR of the four integers is zero only when every one of them is zero.
    EXPECT_EQ(0, grid.reserved1 | grid.reserved2 | grid.auxValue1 | grid.auxValue2);
    ASSERT_NE(nullptr, grid.columns);
    EXPECT_NE(nullptr, grid.columns[0]);
}

}  // namespace
