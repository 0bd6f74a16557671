/*
 * Tests the 8-bit channel copy routines in imaging against byte-tagged buffers from
 * RegionFixture.h. CopyColor8u runs for every source/destination channel-count pair from 3 and 4;
 * each pair is passed as an integer_sequence type and unpacked by SrcOf and DstOf. The tests check
 * every byte of the destination, including row padding and the row past the region, so a write
 * outside the region or the colour channels fails. Null pointers and zero or negative sizes must
 * return an error and leave the destination untouched.
 */
#include "imaging/ChannelLayout.h"

#include <gtest/gtest.h>

#include <utility>

#include "RegionFixture.h"

namespace {

using namespace imaging_test;

template <typename Layouts>
class CopyColor8u : public testing::Test {};

template <int Src, int Dst>
using Layouts = std::integer_sequence<int, Src, Dst>;

// The argument only carries the type; its value is never read.
template <int Src, int Dst>
constexpr int SrcOf(std::integer_sequence<int, Src, Dst>) { return Src; }
template <int Src, int Dst>
constexpr int DstOf(std::integer_sequence<int, Src, Dst>) { return Dst; }

using AllLayouts = testing::Types<Layouts<4, 3>, Layouts<4, 4>, Layouts<3, 3>, Layouts<3, 4>>;
TYPED_TEST_SUITE(CopyColor8u, AllLayouts);

// The destination starts as a tagged four-channel image (tags + 100) so that
// an untouched fourth channel can be told from a copied one.
TYPED_TEST(CopyColor8u, CopiesThreeBytesAPixelAndLeavesTheRestAlone) {
    constexpr int S = SrcOf(TypeParam{}), D = DstOf(TypeParam{});
    // Each step is 1 or 2 bytes wider than a packed row, so every row ends in padding the copy
    // must skip.
    constexpr int w = 3, h = 2, srcStep = S * w + 1, dstStep = D * w + 2;
    const Bytes src = Tagged(S, w, h, srcStep);
    Bytes dst = Tagged(D, w, h, dstStep);
    for (auto& b : dst) b = static_cast<std::uint8_t>(b + 100);
    const Bytes before = dst;
    ASSERT_EQ(imaging::kOk, (imaging::CopyColor8u<S, D>(src.data(), srcStep, dst.data(), dstStep, {w, h})));
    // Checks rows 0 to h, the last lying past the region, and every byte of each row's step.
    for (int r = 0; r <= h; ++r)
        for (int k = 0; k < dstStep; ++k) {
            // Byte k holds channel k % D of pixel k / D; only the first three channels inside the
            // region must carry the source tag. A fourth destination channel and the padding must
            // keep their earlier values.
            const bool copied = r < h && k < D * w && k % D < 3;
            EXPECT_EQ(copied ? Tag(k / D, r, k % D) : before[r * dstStep + k], dst[r * dstStep + k])
                << "row " << r << " byte " << k;
        }
}

// Each refused call must return its error before writing a single byte.
TYPED_TEST(CopyColor8u, RefusesWithoutWriting) {
    constexpr int S = SrcOf(TypeParam{}), D = DstOf(TypeParam{});
    const Bytes src = Tagged(S, 2, 2, 8);
    Bytes dst(24, kUntouched);
    EXPECT_EQ(imaging::kNullPtrErr, (imaging::CopyColor8u<S, D>(nullptr, 8, dst.data(), 8, {2, 2})));
    EXPECT_EQ(imaging::kNullPtrErr, (imaging::CopyColor8u<S, D>(src.data(), 8, nullptr, 8, {2, 2})));
    EXPECT_EQ(imaging::kSizeErr, (imaging::CopyColor8u<S, D>(src.data(), 8, dst.data(), 8, {0, 2})));
    EXPECT_EQ(imaging::kSizeErr, (imaging::CopyColor8u<S, D>(src.data(), 8, dst.data(), 8, {2, 0})));
    EXPECT_EQ(Bytes(24, kUntouched), dst);
}

TEST(CopyPlanesToPixels8uC3, InterleavesThePlanesInOrder) {
    constexpr int w = 3, h = 2, srcStep = 5, dstStep = 11;
    const Bytes a = Tagged(1, w, h, srcStep), b = Tagged(1, w, h + 1, srcStep);
    // The second plane starts one row into b, so channel 1 of row r must hold b's tag for row r +
    // 1; channels 0 and 2 both come from a.
    const std::uint8_t* const planes[3] = {a.data(), b.data() + srcStep, a.data()};  // b one row down
    Bytes dst(dstStep * (h + 1), kUntouched);
    ASSERT_EQ(imaging::kOk, imaging::CopyPlanesToPixels8uC3(planes, srcStep, dst.data(), dstStep, {w, h}));
    for (int r = 0; r <= h; ++r)
        for (int k = 0; k < dstStep; ++k) {
            const bool inside = r < h && k < 3 * w;
            const int x = k / 3, c = k % 3;
            // Inside the region, each 3-byte pixel interleaves the planes in order; everything
            // else must stay kUntouched.
            EXPECT_EQ(inside ? Tag(x, c == 1 ? r + 1 : r, 0) : kUntouched, dst[r * dstStep + k])
                << "row " << r << " byte " << k;
        }
}

TEST(CopyPlanesToPixels8uC3, RefusesWithoutWriting) {
    const Bytes plane(8, 1);
    Bytes dst(24, kUntouched);
    const std::uint8_t* const planes[3] = {plane.data(), plane.data(), plane.data()};
    const std::uint8_t* const missing[3] = {plane.data(), nullptr, plane.data()};
    // A null plane array, a null plane inside it, or a null destination gives kNullPtrErr, and a
    // negative or zero size gives kSizeErr.
    EXPECT_EQ(imaging::kNullPtrErr, imaging::CopyPlanesToPixels8uC3(nullptr, 4, dst.data(), 12, {2, 2}));
    EXPECT_EQ(imaging::kNullPtrErr, imaging::CopyPlanesToPixels8uC3(missing, 4, dst.data(), 12, {2, 2}));
    EXPECT_EQ(imaging::kNullPtrErr, imaging::CopyPlanesToPixels8uC3(planes, 4, nullptr, 12, {2, 2}));
    EXPECT_EQ(imaging::kSizeErr, imaging::CopyPlanesToPixels8uC3(planes, 4, dst.data(), 12, {-2, 2}));
    EXPECT_EQ(imaging::kSizeErr, imaging::CopyPlanesToPixels8uC3(planes, 4, dst.data(), 12, {2, 0}));
    EXPECT_EQ(Bytes(24, kUntouched), dst);
}

}  // namespace
