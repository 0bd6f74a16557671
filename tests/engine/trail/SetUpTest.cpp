// Filter_InitPlugin, Filter_SetParameters and Filter_FinalizePlugin, seen
// through the engine state.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "EngineCalls.h"
#include "EngineState.h"

namespace {

using SetParameters = EngineTest;

// After a frame has filled some history entries, a Set with a new size must mark every entry
// black. Entries 0 to trailCount get 5 × 2 RGB buffers, and every other entry is freed.
TEST_F(SetParameters, GivesTheTrailFramesBlackFramesOfTheSizeAndFreesTheRest) {
    FakeClip clip(20, 4, 3);
    Output out(4, 3);
    Params p;
    p.vaskIntensity = 0.1f;  // a few trail frames, so some entries hold pixels
    ASSERT_EQ(0, Set(p));
    ASSERT_EQ(0, Process(clip, out, 10, 20));
    p.width = 5;
    p.height = 2;
    ASSERT_EQ(0, Set(p));
    // One entry per trail frame, plus one for the current frame.
    const int count = Engine.values.trailCount + 1;
    ASSERT_GT(count, 1);
    for (int k = 0; k < kHistorySize; ++k) {
        const TIppiImage& image = *Engine.FrameHistory[k];
        EXPECT_TRUE(Engine.historyBlack[k]);
        EXPECT_EQ(kFormatRgb8, image.format);
        EXPECT_EQ(k < count, image.data != nullptr) << k;
        if (k < count) {
            EXPECT_EQ(5, image.width);
            EXPECT_EQ(2, image.height);
        }
    }
    EXPECT_EQ(5, Engine.frameWidth);
    EXPECT_EQ(2, Engine.frameHeight);
}

// Buffers are kept from frame to frame; what a new call must see is black.
TEST_F(SetParameters, RenewedHistoryReadsBlackAtTheSameSize) {
    // A long trail renders a non-black frame. Then Set is called with the same parameters, and
    // every offset the trail could reach is refused. The all-black output shows that Set cleared
    // what the buffers held even though the sizes did not change.
    FakeClip clip(100, 4, 3);
    Output out(4, 3);
    Params p;
    p.vaskIntensity = 0.8f;
    ASSERT_EQ(0, Set(p));
    ASSERT_EQ(0, Process(clip, out, 60, 100));
    ASSERT_NE((PF_Pixel{255, 0, 0, 0}), out.At(1, 1));
    ASSERT_EQ(0, Set(p));
    for (int offset = -100; offset <= 0; ++offset) clip.refused.insert(offset);
    ASSERT_EQ(0, Process(clip, out, 60, 100));
    for (const PF_Pixel& px : out.pixels) EXPECT_EQ((PF_Pixel{255, 0, 0, 0}), px);
}

TEST_F(SetParameters, TakesTheKeyColourFromRedGreenAndBlue) {
    Params p;
    // PF_Pixel fields are alpha, red, green, blue, so the alpha of 10 must not reach the key.
    p.color = PF_Pixel{10, 20, 30, 40};
    ASSERT_EQ(0, Set(p));
    EXPECT_EQ(20, Engine.values.keyRed);
    EXPECT_EQ(30, Engine.values.keyGreen);
    EXPECT_EQ(40, Engine.values.keyBlue);
}

TEST_F(SetParameters, AcceptsAnEmptyFrame) {
    Params p;
    // A 0 × 0 frame is a valid size and renders without failing.
    p.width = 0;
    p.height = 0;
    ASSERT_EQ(0, Set(p));
    FakeClip clip(3, 0, 0);
    Output out(0, 0);
    EXPECT_EQ(0, Process(clip, out, 1, 3));
}

// The longest trail at 3840 x 2160 holds about 2.4 GB of frames: more than a
// 32-bit process can address, where the call must fail cleanly; a 64-bit
// process renders it.
TEST_F(SetParameters, UltraHdWithTheLongestTrailNeedsA64BitProcess) {
    // A one-frame clip rendered at frame 200: every offset lies past its end, so every fetch is
    // empty and the last pixel comes out black.
    FakeClip clip(1, 3840, 2160);  // the trail's frames are past its end: empty
    Output out(3840, 2160);
    Params p;
    p.width = 3840;
    p.height = 2160;
    p.scanline = 4 * 3840;
    p.vaskIntensity = 1;
    // The pointer size decides which outcome is expected; on 32 bits the refused Set must also
    // make Process fail without writing.
    if (sizeof(void*) == 4) {
        EXPECT_EQ(-1, Set(p));
        EXPECT_EQ(-1, Process(clip, out, 200, 300));
        EXPECT_EQ(Output::kMarker, out.At(3839, 2159));
    } else {
        ASSERT_EQ(0, Set(p));
        ASSERT_EQ(0, Process(clip, out, 200, 300));
        EXPECT_EQ((PF_Pixel{255, 0, 0, 0}), out.At(3839, 2159));
    }
}

// A named change to the default parameters.
struct ParamsCase {
    const char* name;
    void (*prepare)(Params&);
};

// Calls that cannot be carried out are refused, and the next frame with them.
class SetParametersRefusal : public EngineTest, public testing::WithParamInterface<ParamsCase> {};

// Starts from a good Set so that the refusal must undo a working state. The next Process must fail
// without callbacks and leave the output as marker pixels, and a good Set must then work again.
TEST_P(SetParametersRefusal, ReturnsMinusOneAndRefusesTheNextFrame) {
    FakeClip clip(5, 4, 3);
    Output out(4, 3);
    ASSERT_EQ(0, Set(Params{}));
    Params p;
    GetParam().prepare(p);
    EXPECT_EQ(-1, Set(p));
    EXPECT_EQ(-1, Process(clip, out, 1, 5));
    EXPECT_TRUE(clip.events.empty());
    EXPECT_EQ(Output(4, 3).pixels, out.pixels);
    ASSERT_EQ(0, Set(Params{}));  // a good call recovers
    EXPECT_EQ(0, Process(clip, out, 1, 5));
}

// Negative sizes, a null colour pointer and sizes too large for the buffers are each refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetParametersRefusal,
    testing::Values(ParamsCase{"negative_width", [](Params& p) { p.width = -1; }},
                    ParamsCase{"negative_height", [](Params& p) { p.height = -4; }},
                    ParamsCase{"null_color", [](Params& p) { p.colorPointer = nullptr; }},
                    ParamsCase{"past_the_buffer_limit", [](Params& p) { p.width = p.height = 30000; }},
                    ParamsCase{"huge", [](Params& p) { p.width = p.height = 2147483647; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Values no control sends go through the same formulas without faults.
class ExtremeParameters : public EngineTest, public testing::WithParamInterface<ParamsCase> {};

// desaturate is set before the case's change, so nan_desaturate overrides it. Any value must still
// yield alpha 255 everywhere.
TEST_P(ExtremeParameters, RenderAnOpaqueFrame) {
    FakeClip clip(30, 9, 7);
    Output out(9, 7);
    Params p;
    p.width = 9;
    p.height = 7;
    p.desaturate = 0.5f;
    GetParam().prepare(p);
    ASSERT_EQ(0, Set(p));
    ASSERT_EQ(0, Process(clip, out, 15, 30));
    for (const PF_Pixel& px : out.pixels) EXPECT_EQ(255, px.alpha);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each case feeds infinities, NaN or very large values into one group of parameters; huge_trace
// also sets intensity 1 so the trail is long.
INSTANTIATE_TEST_SUITE_P(
    Values, ExtremeParameters,
    testing::Values(ParamsCase{"huge_zoom", [](Params& p) { p.zoomIntensity = 1e30f; }},
                    ParamsCase{"nan_wind", [](Params& p) { p.windIntensity = kNaN; }},
                    ParamsCase{"infinite_jitter", [](Params& p) { p.randomizeZoom = kInf; }},
                    ParamsCase{"nan_intensity", [](Params& p) { p.vaskIntensity = kNaN; }},
                    ParamsCase{"huge_intensity", [](Params& p) { p.vaskIntensity = 1e30f; }},
                    ParamsCase{"huge_trace", [](Params& p) { p.traceLength = -3e38f; p.vaskIntensity = 1; }},
                    ParamsCase{"nan_oscillation", [](Params& p) { p.oscillate = kNaN; p.phase = kInf; }},
                    ParamsCase{"infinite_centre", [](Params& p) { p.zoomCenterX = kInf; p.zoomIntensity = 0.5f; }},
                    ParamsCase{"nan_area", [](Params& p) { p.areaColor = kNaN; }},
                    ParamsCase{"nan_desaturate", [](Params& p) { p.desaturate = kNaN; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Without Filter_InitPlugin, Set and Process return -1 and Finalize returns 0. After Init but
// before Set, Process still fails. A second Init is allowed. Finalize nulls every history entry
// and makes later calls fail until Init and Set run again.
TEST(EngineLifecycle, CallsOutsideTheOrderAreRefusedWithoutCrashing) {
    FakeClip clip(5, 4, 3);
    Output out(4, 3);
    EXPECT_EQ(0, Filter_FinalizePlugin());  // nothing to delete
    EXPECT_EQ(-1, Set(Params{}));
    EXPECT_EQ(-1, Process(clip, out, 1, 5));
    ASSERT_EQ(0, Filter_InitPlugin(0));
    EXPECT_EQ(-1, Process(clip, out, 1, 5));  // not set up yet
    ASSERT_EQ(0, Filter_InitPlugin(0));  // again: replaces and releases the history
    ASSERT_EQ(0, Set(Params{}));
    EXPECT_EQ(0, Process(clip, out, 1, 5));
    EXPECT_EQ(0, Filter_FinalizePlugin());
    EXPECT_TRUE(std::all_of(Engine.FrameHistory.begin(), Engine.FrameHistory.end(), [](auto* i) { return !i; }));
    EXPECT_EQ(-1, Process(clip, out, 1, 5));
    EXPECT_EQ(-1, Set(Params{}));
    EXPECT_EQ(0, Filter_FinalizePlugin());
    EXPECT_EQ(0, Filter_InitPlugin(7));  // starts afresh
    EXPECT_EQ(0, Set(Params{}));
    EXPECT_EQ(0, Process(clip, out, 1, 5));
    Filter_FinalizePlugin();
}

}  // namespace
