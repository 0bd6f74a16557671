// Frame offsets, their clamp, and the fetch/release contract.
#include "Gather.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "EngineCalls.h"
#include "EngineOptions.h"
#include "EngineState.h"
#include "WorkerPool.h"

namespace {

struct OffsetCase {
    float step;
    std::int32_t trailCount, frameIndex, frameCount;
    std::vector<std::int32_t> fetched;
};

// Also serves as the fixture of the oscillation TEST_F below, which uses no parameter.
class FrameOffsets : public EngineTest, public testing::WithParamInterface<OffsetCase> {};

// Sets the working values directly after Set, then computes offsets and gathers with one worker,
// so the offsets passed to Fetch come out in a fixed order and can be compared as a list.
TEST_P(FrameOffsets, StepThroughTheClipAndStayInsideIt) {
    const OffsetCase& c = GetParam();
    FakeClip clip(1, 2, 2);
    ASSERT_EQ(0, Set(Params{}));
    // These writes come after Set, which derives its own values, so the case's values are the ones
    // the offsets use.
    Engine.values.trailCount = c.trailCount;
    Engine.values.traceLength = c.step;
    // A zero amplitude keeps the step fixed at traceLength.
    Engine.values.oscAmplitude = 0;
    Engine.currentFrameIndex = c.frameIndex;
    Engine.currentFrameCount = c.frameCount;
    ComputeFrameOffsets(Engine, c.frameIndex);
    WorkerPool pool(1);
    GatherTrailFrames(Engine, pool, &FakeClip::Fetch, &FakeClip::Release, &clip);
    EXPECT_EQ(c.fetched, clip.offsets);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FrameOffsets,
    testing::Values(OffsetCase{-1, 3, 10, 100, {0, -1, -2, -3}},
                    OffsetCase{-1, 3, 1, 100, {0, -1, -1, -1}},
                    OffsetCase{2.5f, 3, 0, 100, {0, 2, 5, 7}},
                    OffsetCase{-2.5f, 3, 50, 100, {0, -2, -5, -7}},  // truncated, not floored
                    OffsetCase{2.5f, 3, 8, 12, {0, 2, 3, 3}},
                    OffsetCase{1, 2, 7, 0, {-7, -7, -7}},       // empty clip: the first frame
                    OffsetCase{0, 0, 10, 5, {-6}},              // past the end: the last frame
                    OffsetCase{1e30f, 1, 0, 10, {0, 0}},        // an unrepresentable offset
                    OffsetCase{1, -1, 0, 10, {}}));             // no trail frames

// The expected values match clamping the first argument to the range from minus the second
// argument to third − second − 1, computed with 32-bit wraparound. For (0, INT_MIN, 10), the upper
// bound wraps to -2147483639 and 0 is clamped down to it.
TEST(ClampFrameOffset, WrapsLikeThirtyTwoBitArithmetic) {
    EXPECT_EQ(-2147483639, ClampFrameOffset(0, INT_MIN, 10));  // 10 - INT_MIN - 1 wraps
    EXPECT_EQ(INT_MIN, ClampFrameOffset(INT_MIN, INT_MIN, INT_MIN));  // -INT_MIN is INT_MIN
    EXPECT_EQ(-7, ClampFrameOffset(100, 7, 0));  // the bounds cross: the lower one wins
    EXPECT_EQ(0, ClampFrameOffset(0, 0, 1));
}

// With traceLength 1 and amplitude 2, the first trail step is 1 + 2 × sin(phase); frameOffsets[0]
// is the current frame.
TEST_F(FrameOffsets, OscillateWithTheFrameIndex) {
    ASSERT_EQ(0, Set(Params{}));
    Engine.values.trailCount = 2;
    Engine.values.traceLength = 1;
    Engine.values.oscAmplitude = 2;
    Engine.values.oscRate = 0;
    Engine.values.oscPhase = 1.57079637f;  // sine 1: step 3
    ComputeFrameOffsets(Engine, 0);
    EXPECT_EQ(3, Engine.frameOffsets[1]);
    Engine.values.oscPhase = 0;  // at frame 0 the sine is 0: step = traceLength
    Engine.values.oscRate = 86;
    ComputeFrameOffsets(Engine, 0);
    EXPECT_EQ(2, Engine.frameOffsets[2]);
}

// The callback contract, through Filter_ProcessFrame.
class Fetching : public EngineTest {
protected:
    // The base fixture initialises the engine before parameters are set.
    void SetUp() override {
        EngineTest::SetUp();
        Params p;
        p.vaskIntensity = 0;  // blend weight 1, one trail frame: output = history entry 0
        ASSERT_EQ(0, Set(p));
    }
};

// Offset 0 is the only fetch because there is one trail frame. A refused fetch is never released,
// and the output stays opaque black (alpha 255, colour 0).
TEST_F(Fetching, RefusedFetchIsNotReleasedAndLeavesTheEntryBlack) {
    FakeClip clip(5, 4, 3);
    clip.refused = {0};
    Output out(4, 3);
    ASSERT_EQ(0, Process(clip, out, 2, 5));
    EXPECT_EQ(std::vector<char>{'F'}, clip.events);
    EXPECT_EQ((PF_Pixel{255, 0, 0, 0}), out.At(3, 2));
}

// An empty frame is released exactly once and contributes black.
TEST_F(Fetching, FrameWithoutPixelsIsReleasedOnce) {
    FakeClip clip(5, 4, 3);
    clip.empty = {0};
    Output out(4, 3);
    ASSERT_EQ(0, Process(clip, out, 2, 5));
    EXPECT_EQ((std::vector<char>{'F', 'R'}), clip.events);
    EXPECT_EQ((PF_Pixel{255, 0, 0, 0}), out.At(1, 1));
}

// 95 offsets means trailCount 94 plus the current frame. The two refused offsets are fetched but
// never released, so there are 2 × 95 − 2 events. The empty offset -4 is still released. The
// faults list must show that no fetch overlaps another.
TEST_F(Fetching, EveryDeliveredFrameIsReleasedBeforeTheNextFetch) {
    Params p;
    p.vaskIntensity = 1;  // 95 frames
    ASSERT_EQ(0, Set(p));
    FakeClip clip(200, 4, 3);
    clip.refused = {-3, -50};
    clip.empty = {-4};
    Output out(4, 3);
    ASSERT_EQ(0, Process(clip, out, 100, 200));
    EXPECT_TRUE(clip.faults.empty()) << clip.faults.front();
    EXPECT_FALSE(clip.outstanding);
    EXPECT_EQ(95u, clip.offsets.size());
    EXPECT_EQ(95u * 2 - 2, clip.events.size());
}

// Six workers render a large frame. SetEngineThreads(0) runs before the checks, so a failed check
// still leaves the worker setting restored.
TEST_F(Fetching, CallbacksStayOnTheCallingThreadWhateverTheWorkers) {
    SetEngineThreads(6);
    Params p;
    p.width = 300;
    p.height = 200;
    p.vaskIntensity = 0.7f;
    ASSERT_EQ(0, Set(p));
    FakeClip clip(60, 300, 200);
    Output out(300, 200);
    ASSERT_EQ(0, Process(clip, out, 30, 60));
    // Restored before the EXPECTs; an earlier ASSERT failure would skip this line.
    SetEngineThreads(0);
    EXPECT_GT(clip.offsets.size(), 10u);
    EXPECT_TRUE(clip.faults.empty()) << clip.faults.front();
    EXPECT_FALSE(clip.outstanding);
}

// Source rows are 7 pixels wide and output rows 6 wide (4 + 2 padding). Only the 4 pixels of frame
// 1 may land in each row, and the padding must keep the marker.
TEST_F(Fetching, ReadsOnlyTheWidthOfEachPaddedRow) {
    FakeClip clip(3, 4, 3, /*scanlinePixels=*/7);
    Output out(4, 3, /*pad=*/2);
    ASSERT_EQ(0, Process(clip, out, 1, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ((PF_Pixel{255, 1, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}), out.At(x, y));
        for (int x = 4; x < 6; ++x) EXPECT_EQ(Output::kMarker, out.At(x, y)) << "padding written";
    }
}

// A 2 × 1 delivered frame fills only that corner with frame 1's pixels; the rest of the 4 × 3
// output is black.
TEST_F(Fetching, SmallerFrameFillsOnlyItsOwnPart) {
    FakeClip clip(3, 4, 3);
    clip.deliveredWidth = 2;
    clip.deliveredHeight = 1;
    Output out(4, 3);
    ASSERT_EQ(0, Process(clip, out, 1, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool delivered = x < 2 && y < 1;
            const PF_Pixel expected = delivered ? PF_Pixel{255, 1, static_cast<std::uint8_t>(x), 0} : PF_Pixel{255, 0, 0, 0};
            EXPECT_EQ(expected, out.At(x, y)) << x << "," << y;
        }
}

// Without a Set between the two frames, the history keeps frame 1's composite. The second, 8 × 1
// frame overwrites only its own corner, so every other pixel still shows frame 1.
TEST_F(Fetching, SmallerFrameLeavesTheRestOfAnEarlierFrame) {
    Params p;
    p.width = 12;
    p.height = 2;
    p.vaskIntensity = 0;
    ASSERT_EQ(0, Set(p));
    FakeClip clip(3, 12, 2);
    Output out(12, 2);
    ASSERT_EQ(0, Process(clip, out, 1, 3));  // entry 0: the composite of frame 1
    clip.deliveredWidth = 8;
    clip.deliveredHeight = 1;
    ASSERT_EQ(0, Process(clip, out, 2, 3));  // no new parameters in between
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 12; ++x) {
            const std::uint8_t frame = x < 8 && y < 1 ? 2 : 1;
            EXPECT_EQ((PF_Pixel{255, frame, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}), out.At(x, y))
                << x << "," << y;
        }
}

// A reported 1000 × 1000 frame is read only within the engine's 4 × 3 size; the last pixel (3, 2)
// is frame 1's own.
TEST_F(Fetching, LargerFrameIsReadWithinTheEngineSize) {
    FakeClip clip(3, 4, 3);
    clip.deliveredWidth = 1000;
    clip.deliveredHeight = 1000;
    Output out(4, 3);
    ASSERT_EQ(0, Process(clip, out, 1, 3));
    EXPECT_EQ((PF_Pixel{255, 1, 3, 2}), out.At(3, 2));
}

// The default Params are 4 wide and the clip is 5 wide, so the call must fail before any fetch. It
// must leave currentFrameIndex and every output pixel as they were.
TEST_F(Fetching, WrongSizeIsRefusedBeforeAnyCallback) {
    FakeClip clip(3, 5, 3);
    Output out(5, 3);
    Engine.currentFrameIndex = 77;
    EXPECT_EQ(-1, Process(clip, out, 1, 3));
    EXPECT_TRUE(clip.events.empty());
    EXPECT_EQ(77, Engine.currentFrameIndex);
    EXPECT_EQ(Output(5, 3).pixels, out.pixels);
}

}  // namespace
