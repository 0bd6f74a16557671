/*
 * Runs the in-place mirror template for one, three and four channels. Depending on the axis, it
 * must reverse the order of rows or the order of pixels within each row, keeping the channel order
 * inside each pixel. Row padding and the spare row must stay untouched. Empty sizes, regions only
 * one row or one column thick along the mirrored axis, a null buffer and an unknown axis value
 * must be refused without change.
 */
#include "imaging/Mirror.h"

#include <gtest/gtest.h>

#include "RegionFixture.h"

namespace {

using namespace imaging_test;
using imaging::MirrorAxis;

template <typename Channels>
class Mirror : public testing::Test {};

// ChannelCounts instantiates each typed test for C = 1, 3 and 4.
TYPED_TEST_SUITE(Mirror, ChannelCounts);

TYPED_TEST(Mirror, ReversesRowsOrPixelsWithinTheRegionOnly) {
    constexpr int C = TypeParam::value;
    struct Case {
        imaging::Size size;
        MirrorAxis axis;
    };
    // The shapes mix odd and even counts along the mirrored axis, so both a middle row or pixel
    // that stays put and an even split are covered.
    for (const Case& t : {Case{{3, 3}, MirrorAxis::kReverseRows}, Case{{2, 4}, MirrorAxis::kReverseRows},
                          Case{{1, 2}, MirrorAxis::kReverseRows}, Case{{3, 2}, MirrorAxis::kReversePixels},
                          Case{{4, 1}, MirrorAxis::kReversePixels}}) {
        // Each row carries three padding bytes after the region.
        const int w = t.size.width, h = t.size.height, step = C * w + 3;
        Bytes image = Tagged(C, w, h, step);
        const Bytes before = image;
        ASSERT_EQ(imaging::kOk, imaging::Mirror8uInPlace<C>(image.data(), step, t.size, t.axis));
        const bool rows = t.axis == MirrorAxis::kReverseRows;
        for (int r = 0; r <= h; ++r)
            for (int k = 0; k < step; ++k) {
                const int x = k / C, c = k % C;
                // For example, reversing the rows of a 3 x 3 region must leave Tag(x, 2, c), the
                // old row 2, in row 0, while row 1 is unchanged.
                const std::uint8_t expected =
                    r == h || k >= C * w ? before[r * step + k]
                    : rows               ? Tag(x, h - 1 - r, c)
                                         : Tag(w - 1 - x, r, c);
                EXPECT_EQ(expected, image[r * step + k]) << w << "x" << h << " row " << r << " byte " << k;
            }
    }
}

TYPED_TEST(Mirror, RefusesWithoutWriting) {
    constexpr int C = TypeParam::value;
    struct Case {
        imaging::Size size;
        MirrorAxis axis;
        imaging::Status status;
    };
    Bytes image = Tagged(C, 3, 3, 16);
    const Bytes before = image;
    EXPECT_EQ(imaging::kNullPtrErr, imaging::Mirror8uInPlace<C>(nullptr, 16, {3, 3}, MirrorAxis::kReverseRows));
    // Reversing the rows of a one-row region, or the pixels of a one-column region, is a size
    // error. Axis value 2 matches neither axis and is a bad argument.
    for (const Case& t : {Case{{0, 3}, MirrorAxis::kReverseRows, imaging::kSizeErr},
                          Case{{3, -1}, MirrorAxis::kReversePixels, imaging::kSizeErr},
                          Case{{3, 1}, MirrorAxis::kReverseRows, imaging::kSizeErr},
                          Case{{1, 3}, MirrorAxis::kReversePixels, imaging::kSizeErr},
                          Case{{3, 3}, static_cast<MirrorAxis>(2), imaging::kBadArgErr}})
        EXPECT_EQ(t.status, imaging::Mirror8uInPlace<C>(image.data(), 16, t.size, t.axis));
    EXPECT_EQ(before, image);
}

}  // namespace
