/*
 * Checks the channel-reordering primitives against the fixture's tagged buffers. Inside the
 * region, each destination byte must hold the source sample that the order array names. Every byte
 * outside the region, including row padding and the spare row, must keep the marker. The copying
 * three-channel form and the in-place four-channel form are run with orders that swap, keep and
 * repeat channels. Both are then given null, empty and out-of-range arguments, which must be
 * refused before anything is written.
 */
#include "imaging/ChannelOrder.h"

#include <gtest/gtest.h>

#include <array>

#include "RegionFixture.h"

namespace {

using namespace imaging_test;

// A 3 x 2 region is small enough that every byte, padding included, can be checked one by one.
constexpr int kW = 3, kH = 2;

TEST(ReorderChannels8uC3, DestinationChannelCTakesSourceChannelOrderC) {
    // The orders are reversed, identity, and one that repeats channel 1 and drops channel 2, so
    // duplicate entries must be accepted.
    for (const std::array<int, 3>& order :
         {std::array<int, 3>{2, 1, 0}, {0, 1, 2}, {1, 1, 0}}) {
        // Source rows of 11 bytes and destination rows of 12 differ on purpose, so a step taken
        // from the wrong image shows up as misplaced bytes.
        const Bytes src = Tagged(3, kW, kH, 11);
        // The destination starts all-marker with one extra row, so a write past the last row or
        // into the 3 trailing bytes of a row is caught.
        Bytes dst(12 * (kH + 1), kUntouched);
        ASSERT_EQ(imaging::kOk,
                  imaging::ReorderChannels8uC3(src.data(), 11, dst.data(), 12, {kW, kH}, order.data()));
        for (int r = 0; r <= kH; ++r)
            for (int k = 0; k < 12; ++k) {
                const bool inside = r < kH && k < 3 * kW;
                // For example, with order {2, 1, 0}, byte k = 4 of row 1 is pixel 1, channel 1,
                // and must equal Tag(1, 1, order[1]) = Tag(1, 1, 1) = 72.
                EXPECT_EQ(inside ? Tag(k / 3, r, order[k % 3]) : kUntouched, dst[r * 12 + k])
                    << order[0] << order[1] << order[2] << " row " << r << " byte " << k;
            }
    }
}

// Order {1, 2, 3, 0} rotates the channels. If channel 0 were overwritten before channel 3 read it,
// channel 3 would receive the old channel 1. Order {3, 3, 3, 3} copies one channel into all four.
TEST(ReorderChannels8uC4InPlace, ReadsTheWholePixelBeforeWriting) {
    for (const std::array<int, 4>& order :
         {std::array<int, 4>{2, 1, 0, 3}, {1, 2, 3, 0}, {3, 3, 3, 3}}) {
        // Step 14 leaves 2 padding bytes after the 12 region bytes of each row; the padding and
        // the spare row must stay marked.
        Bytes image = Tagged(4, kW, kH, 14);
        ASSERT_EQ(imaging::kOk, imaging::ReorderChannels8uC4InPlace(image.data(), 14, {kW, kH}, order.data()));
        for (int r = 0; r <= kH; ++r)
            for (int k = 0; k < 14; ++k) {
                const bool inside = r < kH && k < 4 * kW;
                EXPECT_EQ(inside ? Tag(k / 4, r, order[k % 4]) : kUntouched, image[r * 14 + k])
                    << order[0] << order[1] << order[2] << order[3] << " row " << r << " byte " << k;
            }
    }
}

// Every refusal targets the same destination, which starts as a copy of the source, so the final
// comparison shows that no rejected call wrote a byte.
TEST(ReorderChannels, RefuseWithoutWriting) {
    const Bytes src = Tagged(4, 2, 2, 8);
    Bytes dst = src;
    const int order3[3] = {2, 1, 0}, order4[4] = {2, 1, 0, 3};
    EXPECT_EQ(imaging::kNullPtrErr, imaging::ReorderChannels8uC3(nullptr, 8, dst.data(), 8, {2, 2}, order3));
    EXPECT_EQ(imaging::kNullPtrErr, imaging::ReorderChannels8uC3(src.data(), 8, nullptr, 8, {2, 2}, order3));
    EXPECT_EQ(imaging::kNullPtrErr, imaging::ReorderChannels8uC3(src.data(), 8, dst.data(), 8, {2, 2}, nullptr));
    EXPECT_EQ(imaging::kNullPtrErr, imaging::ReorderChannels8uC4InPlace(nullptr, 8, {2, 2}, order4));
    EXPECT_EQ(imaging::kNullPtrErr, imaging::ReorderChannels8uC4InPlace(dst.data(), 8, {2, 2}, nullptr));
    EXPECT_EQ(imaging::kSizeErr, imaging::ReorderChannels8uC3(src.data(), 8, dst.data(), 8, {0, 2}, order3));
    EXPECT_EQ(imaging::kSizeErr, imaging::ReorderChannels8uC4InPlace(dst.data(), 8, {2, -1}, order4));
    // Entries outside 0 to channels - 1, here 3 for three channels and -1 for four, are refused as
    // bad arguments.
    const int bad3[3] = {0, 3, 1}, bad4[4] = {0, 1, 2, -1};
    EXPECT_EQ(imaging::kBadArgErr, imaging::ReorderChannels8uC3(src.data(), 8, dst.data(), 8, {2, 2}, bad3));
    EXPECT_EQ(imaging::kBadArgErr, imaging::ReorderChannels8uC4InPlace(dst.data(), 8, {2, 2}, bad4));
    EXPECT_EQ(src, dst);
}

}  // namespace
