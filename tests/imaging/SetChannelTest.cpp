/*
 * Checks SetChannel8uC4 on raw byte buffers. One test writes a value into a region and compares
 * every byte of both rows. The other passes null and empty regions and checks the buffer is left
 * unchanged.
 */
#include "imaging/SetChannel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SetChannel8uC4, SetsOneByteOfEachPixelInTheRegionOnly) {
    Bytes image(2 * 12, 0);  // two rows of 12 bytes: a 2-pixel region plus 4 spare bytes
    // With the start at byte 3 and a step of 12, the two pixels of each row begin at bytes 3 and
    // 7, so only those bytes become 255; bytes 8 to 11 of each row must stay 0.
    ASSERT_EQ(imaging::kOk, imaging::SetChannel8uC4(255, image.data() + 3, 12, {2, 2}));
    const Bytes row = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0};
    EXPECT_EQ(row, Bytes(image.begin(), image.begin() + 12));
    EXPECT_EQ(row, Bytes(image.begin() + 12, image.end()));
}

TEST(SetChannel8uC4, RefusesNullAndEmptyRegions) {
    Bytes image(8, 7);
    EXPECT_EQ(imaging::kNullPtrErr, imaging::SetChannel8uC4(1, nullptr, 8, {2, 1}));
    EXPECT_EQ(imaging::kSizeErr, imaging::SetChannel8uC4(1, image.data(), 8, {0, 1}));
    EXPECT_EQ(imaging::kSizeErr, imaging::SetChannel8uC4(1, image.data(), 8, {2, 0}));
    // A single comparison after all three refused calls, so a write from any of them fails it.
    EXPECT_EQ(Bytes(8, 7), image);
}

}  // namespace
