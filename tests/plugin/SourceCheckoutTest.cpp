// The trail frames a render checks out of "Source layer", and their return.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Renders.h"

namespace {

using Calls = std::vector<std::string>;
using kvhost::Frame;

std::string Checkout(A_long time) {
    return "checkout_param(1, " + std::to_string(time) + ", 100, 30)";
}
const std::string kCheckin = "checkin_param()";

// The host's calls during the engine's frame, its own two calls left out.
Calls TrailCalls(const Calls& calls) {
    Calls trail;
    for (const std::string& call : calls) {
        if (call.rfind("Filter_", 0) != 0) {
            trail.push_back(call);
        }
    }
    return trail;
}

// At the defaults the trail is offsets 0 to -11; at frame 10 the last one is
// clamped to the first frame of the layer.
const std::vector<A_long> kTrailTimes = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100, 0, 0};

class SourceCheckout : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        host.SetLayer(TexturedClip(20, 5, 4, 1, 100));
    }

    PF_Err RenderFrame10() {
        Frame output(5, 4);
        return host.RenderFrame(10, output);
    }
};

TEST_F(SourceCheckout, EachTrailFrameIsCheckedOutAtItsTimeAndCheckedInOnce) {
    ASSERT_EQ(PF_Err_NONE, RenderFrame10());

    Calls expected;
    for (const A_long time : kTrailTimes) {
        expected.insert(expected.end(), {Checkout(time), kCheckin});
    }
    EXPECT_EQ(expected, TrailCalls(host.calls()));
    EXPECT_EQ(0u, host.outstandingCheckouts());
}

TEST_F(SourceCheckout, RefusedFramesAreNotCheckedInAndEmptyOnesAre) {
    host.layer().Refuse(7);
    host.layer().Blank(5);

    ASSERT_EQ(PF_Err_NONE, RenderFrame10());

    Calls expected;
    for (const A_long time : kTrailTimes) {
        expected.push_back(Checkout(time));
        if (time != 700) {
            expected.push_back(kCheckin);
        }
    }
    EXPECT_EQ(expected, TrailCalls(host.calls()));
    EXPECT_EQ(0u, host.outstandingCheckouts());
}

TEST_F(SourceCheckout, FailedCheckinsDoNotStopTheRender) {
    host.FailCall("checkin_param", PF_Err_INTERNAL_STRUCT_DAMAGED);

    EXPECT_EQ(PF_Err_NONE, RenderFrame10());

    EXPECT_EQ(2 * kTrailTimes.size(), TrailCalls(host.calls()).size());
    EXPECT_EQ(0u, host.outstandingCheckouts());
}

// Frames of the textured clip made when asked for; one frame cannot be made.
class MadeFrames : public kvhost::FrameSource {
public:
    MadeFrames(const kvhost::Clip& clip, int failing) : clip_(clip), failing_(failing) {}

    std::shared_ptr<Frame> Lend(int k) override {
        if (k == failing_) throw std::runtime_error("frame " + std::to_string(k) + " is damaged");
        auto frame = std::make_shared<Frame>(clip_.frame(k));
        lent_.push_back(frame);
        return frame;
    }

    int lent() const { return static_cast<int>(lent_.size()); }
    // Frames lent and still held by someone.
    int held() const {
        int count = 0;
        for (const auto& frame : lent_) count += frame.expired() ? 0 : 1;
        return count;
    }

private:
    const kvhost::Clip& clip_;
    int failing_;
    std::vector<std::weak_ptr<Frame>> lent_;
};

TEST_F(SourceCheckout, FramesMadeOnDemandAreHeldUntilCheckedInAndRenderAlike) {
    const kvhost::Clip held = host.layer();
    const std::vector<Frame> expected = RenderThroughHost(host, {10});
    auto made = std::make_shared<MadeFrames>(held, -1);
    host.SetLayer(kvhost::Clip(held.frameCount(), made, held.frameDuration()));
    EXPECT_TRUE(SameFrames(expected, RenderThroughHost(host, {10})));
    EXPECT_EQ(0, made->held());
    EXPECT_EQ(0u, host.outstandingCheckouts());
}

TEST_F(SourceCheckout, AFrameThatCannotBeMadeIsRefusedAndItsErrorThrownAfterTheRender) {
    const kvhost::Clip held = host.layer();
    host.SetLayer(kvhost::Clip(held.frameCount(), std::make_shared<MadeFrames>(held, 7), 100));
    host.ForgetCalls();
    try {
        RenderFrame10();
        ADD_FAILURE() << "the render did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("frame 7 is damaged", e.what());
    }
    Calls expected;
    for (const A_long time : kTrailTimes) {
        expected.push_back(Checkout(time));
        if (time != 700) expected.push_back(kCheckin);
    }
    EXPECT_EQ(expected, TrailCalls(host.calls()));
    EXPECT_EQ(0u, host.outstandingCheckouts());
    // The next render starts afresh.
    host.SetLayer(held);
    EXPECT_EQ(PF_Err_NONE, RenderFrame10());
}

// As a host whose user cancels: the checkouts after it answer at once and
// make no frame, and the render says its output is not the effect's.
TEST_F(SourceCheckout, OnceTheAbortCheckFiresTheRestOfTheTrailIsCancelledUnmade) {
    const kvhost::Clip held = host.layer();
    auto made = std::make_shared<MadeFrames>(held, -1);
    host.SetLayer(kvhost::Clip(held.frameCount(), made, 100));
    int asked = 0;
    bool abort = true;
    host.SetAbortCheck([&] { return abort && ++asked > 3; });
    host.ForgetCalls();

    EXPECT_EQ(PF_Err_INTERRUPT_CANCEL, RenderFrame10());
    EXPECT_EQ(4, asked) << "asked no more once it fired";
    EXPECT_EQ(1 + 3, made->lent()) << "the input frame and the first three of the trail";
    Calls expected;
    for (std::size_t i = 0; i < kTrailTimes.size(); ++i) {
        expected.push_back(Checkout(kTrailTimes[i]));
        if (i < 3) expected.push_back(kCheckin);
    }
    EXPECT_EQ(expected, TrailCalls(host.calls()));
    EXPECT_EQ(0u, host.outstandingCheckouts());
    // The next render asks again.
    abort = false;
    EXPECT_EQ(PF_Err_NONE, RenderFrame10());
}

}  // namespace
