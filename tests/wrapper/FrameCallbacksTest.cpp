// The fetch and release callbacks called as the engine calls them, against
// our host with a layer of ten frames, 100 time units each.
#include "FrameCallbacks.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "kvhost/EffectHost.h"

namespace {

// When set, the allocation functions taking std::nothrow answer null.
bool nothrowNewFails = false;

}  // namespace

// Replaces the program-wide nothrow allocation function: while the flag is set every nothrow new
// in the test binary yields null; otherwise it forwards to the throwing form and turns its
// exception into null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (nothrowNewFails) {
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using Calls = std::vector<std::string>;
using kvhost::Frame;

// Each recorded checkout ends with this scale, as in "checkout_param(1, 200, 100, 24)".
constexpr A_u_long kTimeScale = 24;

// What the engine's out-values hold before a fetch.
struct Outputs {
    // Distinct sentinels, and a pixel pointer aimed at a member, let a test tell an untouched
    // out-value from a written one, null included.
    std::int32_t width = -7, height = -8, scanline = -9;
    PF_Pixel stand_in{};
    PF_Pixel* pixels = &stand_in;
    void* handle = nullptr;
};

class FrameCallbacks : public ::testing::Test {
protected:
    void SetUp() override {
        host.RecordCalls();
        // ParamsSetup must succeed before the layer is attached; ForgetCalls below drops
        // everything recorded so far, so each test sees only its own calls.
        ASSERT_EQ(PF_Err_NONE, ParamsSetup(&host.inData(), &host.outData(), nullptr, nullptr));
        kvhost::Clip clip(100);
        for (int f = 0; f < 10; ++f) {
            // A row is (4 + 2 padding) pixels × 4-byte PF_Pixel = 24 bytes, the scanline the first
            // test expects.
            clip.Add(Frame(4, 3, /*padPixels=*/2));
        }
        host.SetLayer(std::move(clip));
        host.inData().time_scale = kTimeScale;
        // With the step of 100 that the first test records, offset -1 lands on time 200, which is
        // frame 2, and offset 0 lands on frame 3.
        host.inData().current_time = 300;
        host.ForgetCalls();
    }

    std::int32_t Fetch(std::int32_t frameOffset) {
        return CheckoutSourceFrame(&host.inData(), frameOffset, &out.width, &out.height,
                                   &out.scanline, &out.pixels, &out.handle);
    }
    std::int32_t Release() { return CheckinSourceFrame(&host.inData(), out.handle); }

    // Compares against a freshly built Outputs; the handle is not checked.
    void ExpectOutputsUntouched() {
        const Outputs before;
        EXPECT_EQ(before.width, out.width);
        EXPECT_EQ(before.height, out.height);
        EXPECT_EQ(before.scanline, out.scanline);
        EXPECT_EQ(&out.stand_in, out.pixels);
    }

    kvhost::EffectHost host{nullptr};
    Outputs out;
};

TEST_F(FrameCallbacks, DeliverTheLayersPixelsUntilTheCheckin) {
    ASSERT_EQ(0, Fetch(-1));

    EXPECT_EQ(4, out.width);
    EXPECT_EQ(3, out.height);
    EXPECT_EQ(24, out.scanline);
    EXPECT_EQ(host.layer().frame(2).Row(0), out.pixels);
    EXPECT_EQ(1u, host.outstandingCheckouts());

    EXPECT_EQ(0, Release());
    EXPECT_EQ((Calls{"checkout_param(1, 200, 100, 24)", "checkin_param()"}), host.calls());
    EXPECT_EQ(0u, host.outstandingCheckouts());
}

TEST_F(FrameCallbacks, RefusedCheckoutFreesItsRecordAndWritesNothing) {
    host.layer().Refuse(3);

    // Frame 3 is at the current time; a refusal must write no out-value and leave neither a record
    // nor a checkin.
    EXPECT_EQ(-1, Fetch(0));

    ExpectOutputsUntouched();
    EXPECT_EQ((Calls{"checkout_param(1, 300, 100, 24)"}), host.calls());
    EXPECT_EQ(0u, host.outstandingCheckouts());
}

TEST_F(FrameCallbacks, LayerWithoutPixelsIsAnEmptyFrameThatIsStillCheckedIn) {
    host.layer().Blank(3);

    ASSERT_EQ(0, Fetch(0));

    EXPECT_EQ(0, out.width);
    EXPECT_EQ(0, out.height);
    EXPECT_EQ(nullptr, out.pixels);
    // A blank frame leaves the scanline at its sentinel, yet its checkin succeeds.
    EXPECT_EQ(Outputs().scanline, out.scanline);
    EXPECT_EQ(0, Release());
    EXPECT_EQ(0u, host.outstandingCheckouts());
}

TEST_F(FrameCallbacks, FailingCheckinIsReportedAndTheRecordStillFreed) {
    host.FailCall("checkin_param", PF_Err_INTERNAL_STRUCT_DAMAGED);
    ASSERT_EQ(0, Fetch(0));

    EXPECT_EQ(-1, Release());
    EXPECT_EQ(0u, host.outstandingCheckouts());
}

TEST_F(FrameCallbacks, RecordThatCannotBeAllocatedIsARefusal) {
    // Reset at once so later allocations are unaffected; no recorded host call shows the record is
    // allocated before the host is asked for the frame.
    nothrowNewFails = true;
    const std::int32_t result = Fetch(0);
    nothrowNewFails = false;

    EXPECT_EQ(-1, result);
    ExpectOutputsUntouched();
    EXPECT_TRUE(host.calls().empty());
}

struct TimeCase {
    const char* name;
    A_long currentTime, frameOffset, timeStep, time;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class CheckoutTime : public FrameCallbacks, public ::testing::WithParamInterface<TimeCase> {};

// Expected time is current + offset × step, clamped to the A_long range: "Earlier" gives 1000 -
// 300 = 700, and "ProductPastTheRange" gives INT_MIN × -1 = 2^31, clamped to INT_MAX.
TEST_P(CheckoutTime, IsTheCurrentTimeMovedByWholeSteps) {
    const TimeCase& c = GetParam();
    host.inData().current_time = c.currentTime;
    host.inData().time_step = c.timeStep;

    ASSERT_EQ(0, Fetch(c.frameOffset));
    EXPECT_EQ(0, Release());

    EXPECT_EQ("checkout_param(1, " + std::to_string(c.time) + ", " + std::to_string(c.timeStep) +
                  ", 24)",
              host.calls().at(0));
}

// Each case's name becomes part of the test name, so it must stay a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    FrameCallbacks, CheckoutTime,
    ::testing::Values(TimeCase{"Earlier", 1000, -3, 100, 700},
                      TimeCase{"Current", 1000, 0, 100, 1000},
                      TimeCase{"LaterOnABackwardLayer", 300, 2, -100, 100},
                      TimeCase{"NoStep", 500, 9, 0, 500},
                      // Past the 32-bit range the time saturates, never wraps.
                      TimeCase{"PastTheLastTime", INT_MAX - 50, 1, 100, INT_MAX},
                      TimeCase{"BeforeTheFirstTime", INT_MIN + 50, -1, 100, INT_MIN},
                      TimeCase{"ProductPastTheRange", 0, INT_MIN, -1, INT_MAX},
                      TimeCase{"LargestProduct", INT_MIN, INT_MIN, INT_MIN, INT_MAX}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return info.param.name; });

}  // namespace
