// The trail frames a render checks out of "Source layer", and their return.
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

}  // namespace
