// pluginId is the module's own: only code linked with it can see it.
#include <gtest/gtest.h>

#include "Commands.h"
#include "PluginGlobals.h"
#include "kvhost/EffectHost.h"

namespace {

class PluginId : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared first so a value left by another test cannot pass; the host will report 4711 as
        // our id.
        pluginId = 0;
        host.SetPluginId(4711);
    }

    PF_Err RunGlobalSetup() {
        return GlobalSetup(&host.inData(), &host.outData(), nullptr, nullptr);
    }

    kvhost::EffectHost host{nullptr};
};

TEST_F(PluginId, IsWhatTheHostRegisteredUs) {
    EXPECT_EQ(PF_Err_NONE, RunGlobalSetup());
    EXPECT_EQ(4711, pluginId);
}

TEST_F(PluginId, StaysZeroWithoutTheUtilitySuite) {
    host.RefuseSuite(kAEGPUtilitySuite);
    // Without the utility suite GlobalSetup still succeeds, and pluginId keeps its cleared value.
    EXPECT_EQ(PF_Err_NONE, RunGlobalSetup());
    EXPECT_EQ(0, pluginId);
}

}  // namespace
