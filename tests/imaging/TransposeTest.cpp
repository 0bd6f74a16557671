/*
 * Runs Transpose8u once for each channel count in ChannelCounts. It checks where each tagged
 * source byte lands, and that every padding byte, the spare row and every refused call leave the
 * destination holding kUntouched.
 */
#include "imaging/Transpose.h"

#include <gtest/gtest.h>

#include "RegionFixture.h"

namespace {

using namespace imaging_test;

template <typename Channels>
class Transpose : public testing::Test {};

TYPED_TEST_SUITE(Transpose, ChannelCounts);

TYPED_TEST(Transpose, RowJPixelIBecomesRowIPixelJ) {
    constexpr int C = TypeParam::value;
    for (const imaging::Size size : {imaging::Size{3, 2}, {1, 4}, {4, 1}, {1, 1}}) {
        const int w = size.width, h = size.height;
        // Both steps run past the packed row width, by 2 and 3 bytes, so a write into the padding
        // shows up as a changed kUntouched byte.
        const int srcStep = C * w + 2, dstStep = C * h + 3;
        const Bytes src = Tagged(C, w, h, srcStep);
        // One row more than the w rows the result needs, so a write past the last row is caught
        // too.
        Bytes dst(dstStep * (w + 1), kUntouched);
        ASSERT_EQ(imaging::kOk, imaging::Transpose8u<C>(src.data(), srcStep, dst.data(), dstStep, size));
        for (int i = 0; i <= w; ++i)
            for (int k = 0; k < dstStep; ++k) {
                // Only the first C * h bytes of the first w rows belong to the result. For 3x2
                // with C = 1, row 2 byte 1 must hold Tag(2, 1, 0); every other byte keeps
                // kUntouched.
                const bool inside = i < w && k < C * h;
                EXPECT_EQ(inside ? Tag(i, k / C, k % C) : kUntouched, dst[i * dstStep + k])
                    << w << "x" << h << " row " << i << " byte " << k;
            }
    }
}

TYPED_TEST(Transpose, RefusesNullAndEmptyRegionsWithoutWriting) {
    constexpr int C = TypeParam::value;
    const Bytes src = Tagged(C, 2, 2, 8);
    Bytes dst(32, kUntouched);
    EXPECT_EQ(imaging::kNullPtrErr, imaging::Transpose8u<C>(nullptr, 8, dst.data(), 8, {2, 2}));
    EXPECT_EQ(imaging::kNullPtrErr, imaging::Transpose8u<C>(src.data(), 8, nullptr, 8, {2, 2}));
    // Zero width, zero height and a negative width all give kSizeErr.
    for (const imaging::Size size : {imaging::Size{0, 2}, {2, 0}, {-1, 2}})
        EXPECT_EQ(imaging::kSizeErr, imaging::Transpose8u<C>(src.data(), 8, dst.data(), 8, size));
    EXPECT_EQ(Bytes(32, kUntouched), dst);
}

}  // namespace
