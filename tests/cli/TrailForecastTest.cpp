// What the cache is told to hold before each render, learnt from the render
// before it.
#include "TrailForecast.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct ForecastCase {
    const char* name;
    int frameCount;
    int ahead;
    // The render before, and what it asked for (unset: no render yet).
    int lastRender;
    std::vector<int> asked;
    int render;
    std::vector<int> plan;
};

std::ostream& operator<<(std::ostream& out, const ForecastCase& c) { return out << c.name; }

class TrailForecastTest : public ::testing::TestWithParam<ForecastCase> {};

TEST_P(TrailForecastTest, PlansTheNextRendersFirstThenWhatTheLastAskedFor) {
    const ForecastCase& c = GetParam();
    TrailForecast forecast(c.frameCount);
    if (c.lastRender >= 0) {
        forecast.Plan(c.lastRender, c.ahead);
        for (const int f : c.asked) forecast.Asked(f);
    }
    EXPECT_EQ(c.plan, forecast.Plan(c.render, c.ahead));
}

const ForecastCase kCases[] = {
    {"FirstRenderItsOwnFrameAndTheNext", 10, 2, -1, {}, 0, {0, 1, 2}},
    {"TrailBehind", 100, 2, 20, {20, 19, 18, 18}, 21, {21, 20, 19, 22, 23, 18}},
    {"TrailAhead", 100, 1, 20, {20, 22, 24}, 21, {21, 23, 25, 22, 24, 26, 20}},
    {"KeptWithinTheClip", 6, 3, 4, {4, 5}, 5, {5, 4}},
    // Clamped to the first frame: that frame stays planned, as last asked.
    {"ClampedAtTheStart", 50, 0, 1, {1, 0, 0, 0}, 2, {2, 1, 0}},
    {"NothingAskedKeepsTheLastShape", 50, 1, 3, {}, 4, {4, 5}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrailForecastTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ForecastCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
