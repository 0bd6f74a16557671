/*
 * Checks the border-copy templates. They place a smaller source block inside a larger destination
 * region at a given top and left offset. The rest of the region is filled either with a
 * per-channel constant or by repeating the nearest edge pixel of the block. Tests spell out exact
 * expected buffers, including bytes past the region's width and a spare row that must keep the
 * marker, for one, three and four channels and for float samples. A parameterised table then
 * spoils one argument per case and requires the listed status, with the destination untouched.
 */
#include "imaging/CopyBorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using imaging::Size;
using Bytes = std::vector<std::uint8_t>;

// This is the marker for bytes that lie outside the written region.
constexpr std::uint8_t kUntouched = 0xEE;

// A 2 x 2 one-channel source (1 2 / 3 4) in rows of 3 bytes.
const Bytes kSource = {1, 2, 9, 3, 4, 9};

TEST(CopyConstBorder, WritesBorderAroundBlockAndNothingPastTheRegion) {
    // Region 5 x 4 in rows of 7 bytes, plus a spare row that must stay untouched.
    Bytes dst(7 * 5, kUntouched);
    const std::uint8_t value = 0;
    // With top 1 and left 2, the 2 x 2 block lands at rows 1 to 2 and columns 2 to 3 of the 5 x 4
    // region. Rows 0 and 3, columns 0 to 1 and column 4 get the border value.
    ASSERT_EQ(imaging::kOk, (imaging::CopyConstBorder<std::uint8_t, 1>(
                                kSource.data(), 3, {2, 2}, dst.data(), 7, {5, 4}, 1, 2, &value)));
    const Bytes expected = {
        0, 0, 0, 0, 0, kUntouched, kUntouched,
        0, 0, 1, 2, 0, kUntouched, kUntouched,
        0, 0, 3, 4, 0, kUntouched, kUntouched,
        0, 0, 0, 0, 0, kUntouched, kUntouched,
        kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,
    };
    EXPECT_EQ(expected, dst);
}

// The border value is read as one entry per channel, so a four-channel copy takes four values.
// Here left = 1 puts those values before the copied pixel.
TEST(CopyConstBorder, FillsEveryChannelWithTheBorderValue) {
    const Bytes src = {10, 11, 12, 13};  // one four-channel pixel
    Bytes dst(2 * 4, kUntouched);
    const std::uint8_t value[4] = {1, 2, 3, 4};
    ASSERT_EQ(imaging::kOk, (imaging::CopyConstBorder<std::uint8_t, 4>(
                                src.data(), 4, {1, 1}, dst.data(), 8, {2, 1}, 0, 1, value)));
    EXPECT_EQ((Bytes{1, 2, 3, 4, 10, 11, 12, 13}), dst);
}

// With top 1, left 1 and a 4 x 4 region, the block sits at rows 1 to 2 and columns 1 to 2. Row 0
// repeats block row 0, row 3 repeats block row 1, and each corner takes the nearest corner pixel.
TEST(CopyReplicateBorder, RepeatsEdgePixelsAndCornersOfTheBlock) {
    // Three channels: each source pixel is (v, v + 100, v + 200).
    const Bytes src = {1, 101, 201, 2, 102, 202, 3, 103, 203, 4, 104, 204};
    // The source rows are 6 bytes, exactly two three-channel pixels, so the source has no padding.
    Bytes dst(3 * 4 * 4, kUntouched);  // region 4 x 4, rows of 12 bytes
    ASSERT_EQ(imaging::kOk, (imaging::CopyReplicateBorder<std::uint8_t, 3>(
                                src.data(), 6, {2, 2}, dst.data(), 12, {4, 4}, 1, 1)));
    const int expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(expected[r][x] + 100 * c, dst[12 * r + 3 * x + c]) << r << "," << x;
}

// The steps are byte counts (12 for one float pixel, 24 for two), and the whole three-float pixel
// must be repeated into the border.
TEST(CopyReplicateBorder, CopiesFloatPixelsWhole) {
    const std::vector<float> src = {0.5f, 1.5f, 2.5f};  // one three-channel pixel
    std::vector<float> dst(6, -1.0f);
    ASSERT_EQ(imaging::kOk, (imaging::CopyReplicateBorder<float, 3>(
                                src.data(), 12, {1, 1}, dst.data(), 24, {2, 1}, 0, 1)));
    EXPECT_EQ((std::vector<float>{0.5f, 1.5f, 2.5f, 0.5f, 1.5f, 2.5f}), dst);
}

// Describes one spoiled call: which pointers are null, the steps, sizes and offsets, and the raw
// status value both templates must return.
struct Refusal {
    const char* what;
    bool nullSrc, nullDst, nullValue;
    int srcStep, dstStep;
    Size srcSize, dstSize;
    int top, left;
    imaging::Status expected;
};

class CopyRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(CopyRefusal, RefusesWithoutWriting) {
    const Refusal& p = GetParam();
    Bytes dst(64, kUntouched);
    const std::uint8_t value = 0;
    const std::uint8_t* src = p.nullSrc ? nullptr : kSource.data();
    std::uint8_t* out = p.nullDst ? nullptr : dst.data();
    EXPECT_EQ(p.expected, (imaging::CopyConstBorder<std::uint8_t, 1>(
                              src, p.srcStep, p.srcSize, out, p.dstStep, p.dstSize, p.top,
                              p.left, p.nullValue ? nullptr : &value)));
    // The replicate form takes no border value, so the null-value case runs against the constant
    // form only.
    if (!p.nullValue) {
        EXPECT_EQ(p.expected, (imaging::CopyReplicateBorder<std::uint8_t, 1>(
                                  src, p.srcStep, p.srcSize, out, p.dstStep, p.dstSize, p.top,
                                  p.left)));
    }
    // The 64-byte destination must still be all-marker after both calls.
    EXPECT_EQ(Bytes(64, kUntouched), dst);
}

// A null source with both source sizes zero gets the same status as a plain null source, so
// pointers are checked before sizes. A left offset of 3 leaves no room for the 2-wide block in a
// width of 4. A left offset of INT_MAX overflows int when added to the block width. Both share the
// status of the empty sizes.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CopyRefusal,
    testing::Values(
        Refusal{"null source", true, false, false, 3, 8, {2, 2}, {4, 4}, 0, 0, -8},
        Refusal{"null destination", false, true, false, 3, 8, {2, 2}, {4, 4}, 0, 0, -8},
        Refusal{"null border value", false, false, true, 3, 8, {2, 2}, {4, 4}, 0, 0, -8},
        Refusal{"null before sizes", true, false, false, 3, 8, {0, 0}, {4, 4}, 0, 0, -8},
        Refusal{"zero source step", false, false, false, 0, 8, {2, 2}, {4, 4}, 0, 0, -14},
        Refusal{"negative destination step", false, false, false, 3, -8, {2, 2}, {4, 4}, 0, 0, -14},
        Refusal{"empty source width", false, false, false, 3, 8, {0, 2}, {4, 4}, 0, 0, -6},
        Refusal{"empty source height", false, false, false, 3, 8, {2, -1}, {4, 4}, 0, 0, -6},
        Refusal{"empty destination", false, false, false, 3, 8, {2, 2}, {4, 0}, 0, 0, -6},
        Refusal{"negative top", false, false, false, 3, 8, {2, 2}, {4, 4}, -1, 0, -6},
        Refusal{"negative left", false, false, false, 3, 8, {2, 2}, {4, 4}, 0, -1, -6},
        Refusal{"too narrow", false, false, false, 3, 8, {2, 2}, {4, 4}, 0, 3, -6},
        Refusal{"too low", false, false, false, 3, 8, {2, 2}, {4, 4}, 3, 0, -6},
        Refusal{"border overflows int", false, false, false, 3, 8, {2, 2}, {4, 4}, 0, 2147483647, -6}),
    [](const testing::TestParamInfo<Refusal>& info) {
        // Test names may not contain spaces, so each space in the description becomes an
        // underscore.
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

}  // namespace
