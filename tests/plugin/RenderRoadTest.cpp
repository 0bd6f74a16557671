// Which road a render takes, what the engine is handed, and what comes back.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "EngineSpy.h"
#include "Renders.h"

namespace {

using Calls = std::vector<std::string>;
using kvhost::Clip;
using kvhost::Frame;

const std::string kAcquireTransform = "AcquireSuite(PF World Transform Suite, 1)";
const std::string kReleaseTransform = "ReleaseSuite(PF World Transform Suite, 1)";

// Keeps only the calls whose name starts with Filter_, which are the engine's, and drops host
// callbacks and suite traffic.
Calls EngineCalls(const Calls& calls) {
    Calls engine;
    for (const std::string& call : calls) {
        if (call.rfind("Filter_", 0) == 0) {
            engine.push_back(call);
        }
    }
    return engine;
}

// Checks that every stored pixel, padding included, still holds kUnwritten.
bool AllUnwritten(const Frame& frame) {
    for (const PF_Pixel& p : frame.storage()) {
        if (std::memcmp(&p, &kUnwritten, sizeof p) != 0) {
            return false;
        }
    }
    return true;
}

// Opaque inside the width, the padding as it was.
void ExpectWrittenByEngine(const Frame& frame) {
    for (A_long y = 0; y < frame.height(); ++y) {
        // rowbytes / 4 counts every pixel in the row, padding included. With width 640 and 5 pad
        // pixels, rowbytes is 2580, so x runs up to 644.
        for (A_long x = 0; x < frame.rowbytes() / 4; ++x) {
            const PF_Pixel& p = frame.Row(y)[x];
            if (x < frame.width()) {
                // ASSERT returns only from this helper, so the first bad pixel ends the scan while
                // the test goes on.
                ASSERT_EQ(255, p.alpha) << "pixel (" << x << ", " << y << ")";
            } else {
                ASSERT_EQ(0, std::memcmp(&p, &kUnwritten, sizeof p)) << "padding at " << x;
            }
        }
    }
}

// Input and output are the same size but padded differently, so their rowbytes differ: (640 + 3) *
// 4 = 2572 in and (640 + 5) * 4 = 2580 out.
TEST_F(RenderTest, SameSizeHandsBothWorldsAndTheHostsColourToTheEngine) {
    Clip clip(1);
    clip.Add(CoordinateFrame(640, 480, /*padPixels=*/3));
    host.SetLayer(std::move(clip));
    Frame& input = host.layer().frame(0);
    Frame output(640, 480, /*padPixels=*/5, kUnwritten);

    ASSERT_EQ(PF_Err_NONE, host.RenderFrame(0, output));

    EXPECT_EQ((Calls{"Filter_SetParameters(640x480, 2572)",
                     "Filter_ProcessFrame(640x480, 2572 -> 2580, frame 0 of 1)"}),
              EngineCalls(host.calls()));
    // The engine is handed pointers to the host's own rows, so this road makes no copy.
    EXPECT_EQ(input.Row(0), Spied().srcPixels);
    EXPECT_EQ(output.Row(0), Spied().dstPixels);
    // in_data itself is passed to the engine as its context.
    EXPECT_EQ(&host.inData(), Spied().context);
    EXPECT_EQ(&host.Param("Color").u.cd.value, Spied().color);  // the host's own pixel
    ExpectWrittenByEngine(output);
    // By the end of the render every layer checkout must be checked in and every suite released.
    EXPECT_EQ(0u, host.outstandingCheckouts());
    EXPECT_EQ(0, host.outstandingSuites());
}

TEST_F(RenderTest, EveryRenderSetsTheParametersAgain) {
    // With no padding, rowbytes is 4 * 4 = 16 on both sides.
    host.SetLayer(TexturedClip(2, 4, 3, 0, 1));
    Frame output(4, 3);
    ASSERT_EQ(PF_Err_NONE, host.RenderFrame(1, output));
    ASSERT_EQ(PF_Err_NONE, host.RenderFrame(1, output));
    const std::string set = "Filter_SetParameters(4x3, 16)";
    const std::string process = "Filter_ProcessFrame(4x3, 16 -> 16, frame 1 of 2)";
    // The parameters are set before each ProcessFrame, not just once per layer.
    EXPECT_EQ((Calls{set, process, set, process}), EngineCalls(host.calls()));
}

struct PositionCase {
    const char* name;
    A_long currentTime, timeStep, totalTime;
    const char* frame;  // what Filter_ProcessFrame is told: "frame <index> of <count>"
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class FramePosition : public RenderTest, public ::testing::WithParamInterface<PositionCase> {};

// Any times render: those the clip does not cover give empty trail frames.
TEST_P(FramePosition, IsTheTimeInTruncatedSteps) {
    const PositionCase& c = GetParam();
    // Each frame lasts 100 time units, so the times below divide by 100.
    host.SetLayer(TexturedClip(8, 4, 3, 0, 100));
    host.inData().current_time = c.currentTime;
    host.inData().time_step = c.timeStep;
    host.inData().total_time = c.totalTime;
    Frame output(4, 3, kOutputPad, kUnwritten);

    // The position comes from the time fields alone; the input is frame 2 whatever the times say.
    ASSERT_EQ(PF_Err_NONE, host.Render(host.layer().frame(2), output));

    // The output's rowbytes of 28 follows from its kOutputPad padding.
    EXPECT_EQ((Calls{"Filter_SetParameters(4x3, 16)",
                     std::string("Filter_ProcessFrame(4x3, 16 -> 28, ") + c.frame + ")"}),
              EngineCalls(host.calls()));
    ExpectWrittenByEngine(output);
    EXPECT_EQ(0u, host.outstandingCheckouts());
}

// The index is current_time / time_step and the count is |total_time / time_step|, both truncated
// toward zero. So 250 / 100 gives 2, -150 / 100 gives -1, -500 / 100 gives 5 and 50 / 100 gives 0.
// INT_MIN / -1 and |INT_MIN| lie outside 32 bits and become 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Render, FramePosition,
    ::testing::Values(
        PositionCase{"Forward", 250, 100, 800, "frame 2 of 8"},
        PositionCase{"BeforeTheStartTruncatesTowardZero", -150, 100, 800, "frame -1 of 8"},
        PositionCase{"NegativeTotalCountsItsSize", 0, 100, -500, "frame 0 of 5"},
        PositionCase{"BackwardStepKeepsTheSign", 300, -100, 800, "frame -3 of 8"},
        PositionCase{"ShortLayerHasNoWholeFrame", 0, 100, 50, "frame 0 of 0"},
        // No step measures no frames: the trail is the current frame alone.
        PositionCase{"ZeroStep", 300, 0, 800, "frame 0 of 1"},
        // Quotients past the 32-bit range saturate.
        PositionCase{"MostNegativeTimeOverMinusOne", INT_MIN, -1, 800, "frame 2147483647 of 800"},
        PositionCase{"MostNegativeTotal", 0, 1, INT_MIN, "frame 0 of 2147483647"},
        PositionCase{"MostNegativeTotalOverMinusOne", 0, -1, INT_MIN, "frame 0 of 2147483647"}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

TEST_F(RenderTest, ZeroStepChecksOutOnlyTheCurrentTime) {
    host.SetLayer(TexturedClip(8, 4, 3, 0, 100));
    host.inData().current_time = 300;
    host.inData().time_step = 0;
    Frame output(4, 3);

    ASSERT_EQ(PF_Err_NONE, host.Render(host.layer().frame(3), output));

    int checkouts = 0;
    for (const std::string& call : host.calls()) {
        if (call.rfind("checkout_param", 0) == 0) {
            // Every checkout asks for the same time 300 and step 0, whatever its place in the
            // trail.
            EXPECT_EQ("checkout_param(1, 300, 0, 30)", call);
            ++checkouts;
        }
    }
    EXPECT_GT(checkouts, 1);  // the whole trail, every frame the current one
}

struct CopyCase {
    const char* name;
    A_long width, height;
    PF_Err copyResult;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyRoad : public RenderTest, public ::testing::WithParamInterface<CopyCase> {};

// A different output size skips the engine's processing. After the parameters are set, the plug-in
// acquires the world transform suite, has the host copy input to output, and releases the suite.
TEST_P(CopyRoad, OtherOutputSizeIsTheHostsCopyAfterTheParameters) {
    const CopyCase& c = GetParam();
    if (c.copyResult != PF_Err_NONE) {
        // Makes the host's copy callback return this error.
        host.FailCall("copy", c.copyResult);
    }
    Clip clip(1);
    clip.Add(CoordinateFrame(640, 480, /*padPixels=*/3));
    host.SetLayer(std::move(clip));
    Frame output(c.width, c.height, kOutputPad, kUnwritten);

    EXPECT_EQ(c.copyResult, host.RenderFrame(0, output));

    const std::string copy =
        "copy(640x480, " + std::to_string(c.width) + "x" + std::to_string(c.height) + ")";
    // No Filter_ProcessFrame appears on this road, and the suite is released even when the copy
    // fails.
    EXPECT_EQ((Calls{"Filter_SetParameters(640x480, 2572)", kAcquireTransform, copy,
                     kReleaseTransform}),
              host.calls());
    EXPECT_EQ(0, host.outstandingSuites());
    if (c.copyResult == PF_Err_NONE) {
        // Compares the corners of the overlap. In TwoRowsTaller the width stays 640 and the height
        // is capped at 480, so the last pixel compared is (639, 479).
        const A_long right = std::min<A_long>(c.width, 640) - 1;
        const A_long bottom = std::min<A_long>(c.height, 480) - 1;
        EXPECT_EQ(0, std::memcmp(&output.At(0, 0), &host.layer().frame(0).At(0, 0), 4));
        EXPECT_EQ(0, std::memcmp(&output.At(right, bottom),
                                 &host.layer().frame(0).At(right, bottom), 4));
    } else {
        // A refused copy leaves the output untouched, and the render returns the copy's error.
        EXPECT_TRUE(AllUnwritten(output));
    }
}

INSTANTIATE_TEST_SUITE_P(Render, CopyRoad,
                         ::testing::Values(CopyCase{"Smaller", 320, 240, PF_Err_NONE},
                                           CopyCase{"TwoRowsTaller", 640, 482, PF_Err_NONE},
                                           CopyCase{"Refused", 320, 240, PF_Err_INTERRUPT_CANCEL}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             return info.param.name;
                         });

TEST_F(RenderTest, WithoutTheWorldTransformSuiteStopsAfterTheParameters) {
    // Without this suite the render stops after the parameters and the failed acquire, and returns
    // PF_Err_BAD_CALLBACK_PARAM.
    host.RefuseSuite(kPFWorldTransformSuite);
    host.SetLayer(TexturedClip(1, 64, 48, 0, 1));
    Frame output(32, 24, kOutputPad, kUnwritten);

    EXPECT_EQ(PF_Err_BAD_CALLBACK_PARAM, host.RenderFrame(0, output));

    // 64 * 4 = 256 rowbytes, with no padding.
    EXPECT_EQ((Calls{"Filter_SetParameters(64x48, 256)", kAcquireTransform}), host.calls());
    EXPECT_TRUE(AllUnwritten(output));
    EXPECT_EQ(0, host.outstandingSuites());
}

TEST_F(RenderTest, WithoutABasicSuiteNeverReachesTheEngine) {
    // Without a basic suite not even the parameters are sent, and the output keeps its fill.
    host.RemoveBasicSuite();
    host.SetLayer(TexturedClip(1, 4, 3, 0, 1));
    Frame output(4, 3, kOutputPad, kUnwritten);

    EXPECT_EQ(PF_Err_BAD_CALLBACK_PARAM, host.RenderFrame(0, output));

    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(AllUnwritten(output));
}

// A frame too large for the engine's images: it refuses the size, and the
// render says so rather than reporting an output it never wrote.
TEST_F(RenderTest, FrameTheEngineCannotHoldIsOutOfMemory) {
    // Each side is 65536 pixels, so rowbytes is 4 * 65536 = 262144.
    constexpr A_long kHuge = 65536;
    // The world's data points at these 16 pixels, and afterwards each one must still hold
    // kUnwritten.
    std::vector<PF_Pixel> stand_in(16, kUnwritten);  // the engine reads none of it
    PF_EffectWorld world;
    std::memset(&world, 0, sizeof world);
    world.data = stand_in.data();
    world.width = world.height = kHuge;
    world.rowbytes = 4 * kHuge;
    // Index 0 is the input layer, and the same world serves as the output, so both sides have the
    // size the engine refuses.
    host.Param(0).u.ld = world;
    std::vector<PF_ParamDef*> params = host.ParamList();

    // The engine is still called at this size, and its refusal comes back from the render as
    // PF_Err_OUT_OF_MEMORY.
    EXPECT_EQ(PF_Err_OUT_OF_MEMORY, host.Send(PF_Cmd_RENDER, params.data(), &world));

    EXPECT_EQ((Calls{"Filter_SetParameters(65536x65536, 262144)",
                     "Filter_ProcessFrame(65536x65536, 262144 -> 262144, frame 0 of 300)"}),
              host.calls());
    for (const PF_Pixel& p : stand_in) {
        EXPECT_EQ(0, std::memcmp(&p, &kUnwritten, sizeof p));
    }

    // The next frame of a size it can hold renders again.
    host.SetLayer(TexturedClip(1, 4, 3, 0, 1));
    Frame output(4, 3, kOutputPad, kUnwritten);
    EXPECT_EQ(PF_Err_NONE, host.RenderFrame(0, output));
    ExpectWrittenByEngine(output);
}

}  // namespace
