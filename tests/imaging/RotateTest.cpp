/*
 * Checks RotateCenter, which turns a source region by an angle in degrees about a given centre
 * into a destination region. Turn wraps whole images and defaults to linear interpolation with
 * edge smoothing. A refusal table spoils one argument of a good 10 x 10 call at a time, covering
 * both errors and no-overlap warnings. Single tests then check quarter turns against
 * nearly-quarter interpolated turns, the sense of positive angles, constant images, coverage
 * smoothing at the outline, and that writes stay inside the destination region.
 */
#include "imaging/Rotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "SpoiledCall.h"
#include "TestImage.h"

namespace {

using imaging::Rect;
using imaging::Size;
using imaging::Status;
using U8 = std::uint8_t;

// Linear interpolation is combined with the edge-smoothing flag by bitwise or; this is Turn's
// default method.
constexpr int kSmoothLinear = imaging::kLinear | imaging::kSmoothEdge;
constexpr U8 kUntouched = 0xEE;
constexpr double kPi = 3.14159265358979323846;

template <int C>
Status Turn(const TestImage<U8, C>& src, TestImage<U8, C>& dst, double angle, double xCenter,
            double yCenter, int interpolation = kSmoothLinear) {
    return imaging::RotateCenter<U8, C>(src.data(), src.Size(), src.Step(), src.Whole(),
                                        dst.data(), dst.Step(), dst.Whole(), angle, xCenter,
                                        yCenter, interpolation);
}

// Returns true when every sample, padding included, still holds the marker.
bool Untouched(const TestImage<U8, 1>& image) {
    for (U8 s : image.samples)
        if (s != kUntouched) return false;
    return true;
}

// Refusals and warnings: each case spoils one argument of a good call.
struct Call {
    const U8* src;
    Size srcSize;
    int srcStep;
    Rect srcRoi;
    U8* dst;
    int dstStep;
    Rect dstRoi;
    double angle, xCenter, yCenter;
    int interpolation;
};

using RefusalCase = SpoiledCall<Call>;

class RotateRefusal : public testing::TestWithParam<RefusalCase> {};

// The baseline turns 30 degrees about (4, 5) on 10 x 10 images. Warnings, like errors, must leave
// the destination untouched.
TEST_P(RotateRefusal, WritesNothing) {
    const TestImage<U8, 1> src(10, 10, 9);
    TestImage<U8, 1> dst(10, 10, kUntouched);
    Call call{src.data(), src.Size(), src.Step(), src.Whole(), dst.data(), dst.Step(),
              dst.Whole(), 30.0, 4.0, 5.0, kSmoothLinear};
    GetParam().spoil(call);
    EXPECT_EQ(GetParam().expected,
              (imaging::RotateCenter<U8, 1>(call.src, call.srcSize, call.srcStep, call.srcRoi,
                                            call.dst, call.dstStep, call.dstRoi, call.angle,
                                            call.xCenter, call.yCenter, call.interpolation)));
    EXPECT_TRUE(Untouched(dst));
}

// The centre that turns a 10 x 10 image by 45 degrees into the diamond
// about (15.5, -6.5): its bounding box overlaps the 10 x 10 destination's
// corner at column 9, row 0, the diamond itself stays 12 - 7.07 away.
void BoxOnlyOverlap(Call& call) {
    // The code treats the turn as x' = c x + s y + sx, y' = -s x + c y + sy. Here sx and sy are
    // the shift sending the source centre (4.5, 4.5) to (15.5, -6.5). The rotation centre is that
    // map's fixed point, found by solving (I - R) p = (sx, sy). The determinant of that system is
    // (1 - c)^2 + s^2 = 2 - 2c.
    const double c = std::cos(kPi / 4), s = std::sin(kPi / 4);
    const double sx = 15.5 - 4.5 * (c + s), sy = -6.5 - 4.5 * (c - s);
    const double det = 2 - 2 * c;
    call.angle = 45.0;
    call.xCenter = ((1 - c) * sx + s * sy) / det;
    call.yCenter = (-s * sx + (1 - c) * sy) / det;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Nearest and smoothed cubic are refused for rotation. One-column or one-row regions at these
// angles and centres are rect errors. A turn that lands nowhere on the destination, touches it
// only along an edge, or has a NaN angle or infinite centre gets the no-overlap warning. A turn
// whose bounding box alone meets the destination gets the quad warning.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RotateRefusal,
    testing::Values(
        RefusalCase{"null source", [](Call& c) { c.src = nullptr; }, imaging::kNullPtrErr},
        RefusalCase{"null destination", [](Call& c) { c.dst = nullptr; }, imaging::kNullPtrErr},
        RefusalCase{"source step 0", [](Call& c) { c.srcStep = 0; }, imaging::kStepErr},
        RefusalCase{"empty source", [](Call& c) { c.srcSize.height = 0; }, imaging::kSizeErr},
        RefusalCase{"region past the source", [](Call& c) { c.srcRoi.width = 11; },
                    imaging::kSizeErr},
        RefusalCase{"destination corner below 0", [](Call& c) { c.dstRoi.x = -1; },
                    imaging::kSizeErr},
        RefusalCase{"empty destination", [](Call& c) { c.dstRoi.width = 0; },
                    imaging::kSizeErr},
        RefusalCase{"nearest", [](Call& c) { c.interpolation = imaging::kNearest; },
                    imaging::kInterpolationErr},
        RefusalCase{"smooth cubic",
                    [](Call& c) { c.interpolation = imaging::kCubic | imaging::kSmoothEdge; },
                    imaging::kInterpolationErr},
        RefusalCase{"one column at 45", [](Call& c) { c.srcRoi.width = 1; c.angle = 45; },
                    imaging::kRectErr},
        RefusalCase{"one row at 0", [](Call& c) { c.srcRoi.height = 1; c.angle = 0; },
                    imaging::kRectErr},
        RefusalCase{"one row, 90 about a half", [](Call& c) {
                        c.srcRoi.height = 1; c.angle = 90; c.xCenter = 4.5; },
                    imaging::kRectErr},
        RefusalCase{"far away", [](Call& c) { c.xCenter = 1000; }, imaging::kNoOverlapWarn},
        RefusalCase{"touching an edge",
                    [](Call& c) { c.angle = 90; c.xCenter = -0.5; c.yCenter = 9.5; },
                    imaging::kNoOverlapWarn},
        RefusalCase{"NaN angle",
                    [](Call& c) { c.angle = std::numeric_limits<double>::quiet_NaN(); },
                    imaging::kNoOverlapWarn},
        RefusalCase{"infinite centre", [](Call& c) { c.yCenter = kInf; },
                    imaging::kNoOverlapWarn},
        RefusalCase{"only the box overlaps", &BoxOnlyOverlap, imaging::kNoQuadOverlapWarn}));

// A 5 x 1 row turned 90 degrees about (2, 0) becomes a column through x = 2. Only that pixel of
// the one-row destination may be written, and it must be exactly the centre sample 12, even with
// smoothing on.
TEST(RotateCenter, MovesThinSourcesWholeAtQuarterTurns) {
    TestImage<U8, 1> src(5, 1, 0);
    src.Fill([](int x, int, int) { return 10 + x; });
    TestImage<U8, 1> dst(5, 1, kUntouched);
    ASSERT_EQ(imaging::kOk, Turn(src, dst, 90, 2, 0));
    for (int x = 0; x < 5; ++x) EXPECT_EQ(x == 2 ? 12 : kUntouched, dst.at(x, 0)) << x;
}

// Quarter turns, moved whole, against the interpolated turn a hair away:
// the two ways of turning must agree on direction and centre.
class QuarterTurn : public testing::TestWithParam<double> {};

// The quarter turn is moved whole, while 1e-7 degrees to either side the interpolated path runs.
// Identical samples show both paths agree on direction and centre.
TEST_P(QuarterTurn, AgreesWithTheInterpolatedTurnNextToIt) {
    TestImage<U8, 3> src(7, 6, 0);
    src.Fill(Noise);
    for (double hair : {-1e-7, 1e-7}) {
        TestImage<U8, 3> whole(7, 6, 0), near(7, 6, 0);
        ASSERT_EQ(imaging::kOk, Turn(src, whole, GetParam(), 3, 2));
        ASSERT_EQ(imaging::kOk, Turn(src, near, GetParam() + hair, 3, 2));
        EXPECT_EQ(whole.samples, near.samples) << hair;
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, QuarterTurn, testing::Values(90.0, 180.0, 270.0));

TEST(RotateCenter, TurnsPositiveAnglesRightToUp) {
    // A lone dot three columns right of the centre (5, 5).
    TestImage<U8, 1> src(11, 11, 0);
    // The dot sits three columns right of the centre, and a positive angle must move it up, toward
    // smaller y.
    src.at(8, 5) = 200;
    TestImage<U8, 1> dst(11, 11, 0);
    ASSERT_EQ(imaging::kOk, Turn(src, dst, 30, 5, 5));
    // It lands near (5 + 3 cos 30, 5 - 3 sin 30) = (7.6, 3.5).
    int best = 0, bestX = 0, bestY = 0;
    // Finds the brightest destination pixel. Interpolation spreads the dot, so a 2 x 2 window
    // around (7.6, 3.5) is accepted.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
            if (dst.at(x, y) > best) best = dst.at(x, y), bestX = x, bestY = y;
    EXPECT_GE(bestX, 7);
    EXPECT_LE(bestX, 8);
    EXPECT_GE(bestY, 3);
    EXPECT_LE(bestY, 4);
}

// A 15 x 15 square turned 30 degrees about (7, 7) still covers the 9 x 9 block within 4 of the
// centre, which must keep the exact value. No pixel may exceed the value anywhere.
TEST(RotateCenter, KeepsAConstantImageConstantInsideAndZeroOutside) {
    TestImage<U8, 3> src(15, 15, 0);
    const int value[3] = {200, 10, 255};
    src.Fill([&](int, int, int c) { return value[c]; });
    TestImage<U8, 3> dst(15, 15, 0);
    ASSERT_EQ(imaging::kOk, Turn(src, dst, 30, 7, 7));
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            for (int c = 0; c < 3; ++c) {
                EXPECT_LE(dst.at(x, y, c), value[c]);
                if (std::abs(x - 7) <= 4 && std::abs(y - 7) <= 4) {
                    EXPECT_EQ(value[c], dst.at(x, y, c)) << x << "," << y;
                }
            }
    for (int c = 0; c < 3; ++c) {  // corners lie outside the turned square
        EXPECT_EQ(0, dst.at(0, 0, c));
        EXPECT_EQ(0, dst.at(14, 14, c));
    }
}

TEST(RotateCenter, SmoothsTheOutlineByCoverage) {
    // 180 degrees about (1.625, 1): the turned image spans columns -0.25 to
    // 3.75, so column 0 is three-quarters covered; every row is covered.
    const TestImage<U8, 1> src(4, 3, 200);
    // Both destinations start at 40, so blending with the existing sample shows. The plain linear
    // call must still write 200 in column 0.
    TestImage<U8, 1> smooth(4, 3, 40), hard(4, 3, 40);
    ASSERT_EQ(imaging::kOk, Turn(src, smooth, 180, 1.625, 1));
    ASSERT_EQ(imaging::kOk, Turn(src, hard, 180, 1.625, 1, imaging::kLinear));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(160, smooth.at(0, y)) << y;  // 0.75 * 200 + 0.25 * 40
        EXPECT_EQ(200, hard.at(0, y)) << y;
        for (int x = 1; x < 4; ++x) {
            EXPECT_EQ(200, smooth.at(x, y)) << x << "," << y;
            EXPECT_EQ(200, hard.at(x, y)) << x << "," << y;
        }
    }
}

// The 5 x 4 region starts at column 1, row 2 of an 8 x 8 four-channel destination. Every sample
// outside it must keep the marker, and at least one inside must change.
TEST(RotateCenter, WritesOnlyTheDestinationRegion) {
    TestImage<U8, 4> src(6, 6, 0);
    src.Fill(Noise);
    TestImage<U8, 4> dst(8, 8, kUntouched);
    const Rect region{1, 2, 5, 4};
    ASSERT_EQ(imaging::kOk,
              (imaging::RotateCenter<U8, 4>(src.data(), src.Size(), src.Step(), src.Whole(),
                                            dst.data(), dst.Step(), region, 20.0, 3.0, 3.0,
                                            kSmoothLinear)));
    int written = 0;
    // Positions come from the flat index: RowLength samples per row and four per pixel. Padding
    // samples therefore map to x of 8 or more and count as outside.
    for (std::size_t i = 0; i < dst.samples.size(); ++i) {  // row padding included
        const int y = static_cast<int>(i / dst.RowLength());
        const int x = static_cast<int>(i % dst.RowLength()) / 4;
        const bool inside = x >= 1 && x < 6 && y >= 2 && y < 6;
        if (inside)
            written += dst.samples[i] != kUntouched;
        else
            EXPECT_EQ(kUntouched, dst.samples[i]) << x << "," << y;
    }
    EXPECT_GT(written, 0);
}

}  // namespace
