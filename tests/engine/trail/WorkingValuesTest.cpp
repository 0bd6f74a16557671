/*
 * Checks DeriveWorkingValues, which turns FilterParameters into the engine's WorkingValues,
 * against exact numbers, along with TrailCount's edge results and SineWindow's weights. Defaults
 * holds the same values as Params in EngineCalls.h. Each WorkingValue case changes one parameter
 * and reads one float field through a member pointer. The comparisons use EXPECT_EQ on float
 * results widened to double, so any change in rounding or in the order of operations fails.
 */
#include "WorkingValues.h"
#include "Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

FilterParameters Defaults() {
    // Static, so the returned pointer stays valid after Defaults returns.
    static const PF_Pixel white{255, 255, 255, 255};
    return FilterParameters{4, 3, 16, 0.3f, -1, 0, 0.5f, 0, 0, 0, 0, 30 * 65536.0f, 0, 0, 0, &white, 0};
}

struct TrailCase {
    float vaskIntensity;
    double blendWeight;  // NaN: not checked
    std::int32_t trailCount;
};

class TrailCountFromIntensity : public testing::TestWithParam<TrailCase> {};

TEST_P(TrailCountFromIntensity, MatchesTheDecayTo1Over128) {
    FilterParameters p = Defaults();
    p.vaskIntensity = GetParam().vaskIntensity;
    const WorkingValues v = DeriveWorkingValues(p);
    // x == x is false only for NaN, so kUnchecked skips the weight check.
    if (GetParam().blendWeight == GetParam().blendWeight) {
        EXPECT_EQ(GetParam().blendWeight, v.blendWeight);
    }
    EXPECT_EQ(GetParam().trailCount, v.trailCount);
}

constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();

// The counts agree with truncating log(1/128) / log(1 − blendWeight): 0.05 gives about 94.6, so
// 94, and 0.338 gives about 11.8, so 11. Intensity 0 gives weight 1 and no trail frames. 1.05 hits
// the cap of 100, and a negative intensity yields INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Intensities, TrailCountFromIntensity,
    testing::Values(TrailCase{0, 1, 0}, TrailCase{0.3f, 0.3379969596862793, 11},
                    TrailCase{0.5f, kUnchecked, 18}, TrailCase{1, 0.05000000074505806, 94},
                    TrailCase{1.05f, kUnchecked, 100},
                    TrailCase{-0.5f, kUnchecked, std::numeric_limits<std::int32_t>::min()}));

struct ValueCase {
    const char* name;
    void (*set)(FilterParameters&);
    float WorkingValues::*field;
    double expected;
};

class WorkingValue : public testing::TestWithParam<ValueCase> {};

TEST_P(WorkingValue, RoundsAsTheEffectAlwaysHas) {
    FilterParameters p = Defaults();
    GetParam().set(p);
    EXPECT_EQ(GetParam().expected, DeriveWorkingValues(p).*GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, WorkingValue,
    testing::Values(
        ValueCase{"frequency_half", [](FilterParameters& p) { p.frequency = 0.5f; }, &WorkingValues::oscRate, 0.671875},
        ValueCase{"frequency_one", [](FilterParameters& p) { p.frequency = 1; }, &WorkingValues::oscRate, 86},
        ValueCase{"frequency_zero", [](FilterParameters& p) { p.frequency = 0; }, &WorkingValues::oscRate, 0},
        ValueCase{"phase_one", [](FilterParameters& p) { p.phase = 1; }, &WorkingValues::oscPhase, 0.671875},
        ValueCase{"wind_90", [](FilterParameters& p) { p.windDirection = 5898240; }, &WorkingValues::windAngle, 0},
        ValueCase{"wind_30", [](FilterParameters& p) { p.windDirection = 1966080; }, &WorkingValues::windAngle, -1.0471975803375244},
        ValueCase{"wind_0", [](FilterParameters& p) { p.windDirection = 0; }, &WorkingValues::windAngle, -1.5707963705062866},
        ValueCase{"center_x", [](FilterParameters& p) { p.zoomCenterX = 65536; }, &WorkingValues::centerX, 1},
        ValueCase{"center_y", [](FilterParameters& p) { p.zoomCenterY = 32768; }, &WorkingValues::centerY, 0.5},
        ValueCase{"area_one", [](FilterParameters& p) { p.areaColor = 1; }, &WorkingValues::colorTolerance, 500},
        ValueCase{"area_half", [](FilterParameters& p) { p.areaColor = 0.5f; }, &WorkingValues::colorTolerance, 250},
        ValueCase{"oscillate", [](FilterParameters& p) { p.oscillate = 50; }, &WorkingValues::oscAmplitude, 5},
        ValueCase{"zoom", [](FilterParameters& p) { p.zoomIntensity = 1; }, &WorkingValues::zoomFactor, 0.10000000149011612},
        ValueCase{"wind_intensity", [](FilterParameters& p) { p.windIntensity = 1; }, &WorkingValues::windStrength, 10},
        ValueCase{"randomize", [](FilterParameters& p) { p.randomizeZoom = 1; }, &WorkingValues::jitterAmplitude, 5},
        ValueCase{"trace_length", [](FilterParameters& p) { p.traceLength = -2.75f; }, &WorkingValues::traceLength, -2.75},
        ValueCase{"desaturate", [](FilterParameters& p) { p.desaturate = 0.3f; }, &WorkingValues::desaturate, 0.300000011920928955078125}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// An infinite weight gives no trail frames, NaN gives INT_MIN, and a tiny weight is capped at 100.
// A weight of 2 takes the log of −1, which yields INT_MIN like NaN.
TEST(TrailCount, HugeAndNaNBlendWeightsGiveTheDefinedResults) {
    EXPECT_EQ(0, TrailCount(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(std::numeric_limits<std::int32_t>::min(), TrailCount(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(100, TrailCount(0.001f));  // capped
    EXPECT_EQ(std::numeric_limits<std::int32_t>::min(), TrailCount(2.0f));  // log of -1
}

// In a 4 × 2 window, row 0 and column 0 are 0, and the weight peaks at 1 at (2, 1) with 0.7071 on
// either side.
TEST(SineWindow, IsZeroOnTheFirstRowAndColumnAndOneAtTheCentre) {
    SineWindow window;
    window.Resize(4, 2);
    const float expected[2][4] = {{0, 0, 0, 0}, {0, 0.7071067690849304f, 1, 0.7071067690849304f}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(expected[y][x], window.At(x, y)) << x << "," << y;
}

// With one column or one row, every sample falls on the zero first row or column.
TEST(SineWindow, IsZeroForASingleColumnOrRow) {
    for (const auto& [w, h] : {std::pair{1, 5}, std::pair{5, 1}}) {
        SineWindow window;
        window.Resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(0.0f, window.At(x, y));
    }
}

}  // namespace
