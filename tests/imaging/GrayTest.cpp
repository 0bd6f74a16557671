/*
 * Checks the four-channel to one-channel gray conversion. Known pixels are laid out forward in one
 * row and reversed in the next. Each must convert to its listed gray value at the matching column,
 * while padding and a spare row stay marked. Null or empty arguments must be refused without any
 * writes.
 */
#include "imaging/Gray.h"

#include <gtest/gtest.h>

#include "RegionFixture.h"

namespace {

using namespace imaging_test;

TEST(RgbToGray8uC4C1, WeighsTheFirstThreeBytesAsRedGreenBlue) {
    struct Case {
        std::uint8_t pixel[4];
        std::uint8_t gray;
    };
    // The fourth byte varies across cases to show it has no effect: a pixel with only that byte
    // set converts to 0.
    const Case cases[] = {
        {{255, 0, 0, 0}, 76},    {{0, 255, 0, 0}, 149},     {{0, 0, 255, 0}, 29},
        {{255, 255, 255, 0}, 255}, {{0, 0, 0, 255}, 0},     // the fourth byte is ignored
        {{128, 128, 128, 9}, 128}, {{10, 20, 30, 7}, 18},
    };
    constexpr int n = sizeof cases / sizeof cases[0];
    // One row of the n pixels, then a second row of the same pixels reversed.
    constexpr int srcStep = 4 * n + 4, dstStep = n + 2;
    Bytes src(srcStep * 2, kUntouched);
    for (int x = 0; x < n; ++x)
        for (int c = 0; c < 4; ++c) {
            src[4 * x + c] = cases[x].pixel[c];
            // Row 1 holds the same pixels in reverse column order, so mixing up rows or steps
            // gives mismatched gray values.
            src[srcStep + 4 * (n - 1 - x) + c] = cases[x].pixel[c];
        }
    Bytes dst(dstStep * 3, kUntouched);
    ASSERT_EQ(imaging::kOk, imaging::RgbToGray8uC4C1(src.data(), srcStep, dst.data(), dstStep, {n, 2}));
    for (int x = 0; x < n; ++x) {
        EXPECT_EQ(cases[x].gray, dst[x]) << x;
        EXPECT_EQ(cases[x].gray, dst[dstStep + n - 1 - x]) << x;
    }
    // Checks the padding of rows 0 and 1 from column n onward, and every byte of the spare row 2.
    for (int r = 0; r < 3; ++r)
        for (int k = r < 2 ? n : 0; k < dstStep; ++k) EXPECT_EQ(kUntouched, dst[r * dstStep + k]);
}

TEST(RgbToGray8uC4C1, RefusesWithoutWriting) {
    const Bytes src(16, 200);
    Bytes dst(8, kUntouched);
    EXPECT_EQ(imaging::kNullPtrErr, imaging::RgbToGray8uC4C1(nullptr, 8, dst.data(), 4, {2, 2}));
    EXPECT_EQ(imaging::kNullPtrErr, imaging::RgbToGray8uC4C1(src.data(), 8, nullptr, 4, {2, 2}));
    EXPECT_EQ(imaging::kSizeErr, imaging::RgbToGray8uC4C1(src.data(), 8, dst.data(), 4, {0, 2}));
    EXPECT_EQ(imaging::kSizeErr, imaging::RgbToGray8uC4C1(src.data(), 8, dst.data(), 4, {2, -3}));
    EXPECT_EQ(Bytes(8, kUntouched), dst);
}

}  // namespace
