/*
 * Tests SuiteHandler, which takes the basic suite at construction and acquires each suite only on
 * its first request, returning the cached pointer afterwards. Leaving its scope releases what was
 * acquired. A null basic suite or a refused suite raises SuiteError with
 * PF_Err_BAD_CALLBACK_PARAM, and suites already taken are still released while the error unwinds.
 */
#include "SuiteHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SuiteError.h"
#include "kvhost/EffectHost.h"

namespace {

using Calls = std::vector<std::string>;

const std::string kAcquireTransform = "AcquireSuite(PF World Transform Suite, 1)";
const std::string kReleaseTransform = "ReleaseSuite(PF World Transform Suite, 1)";
const std::string kAcquireMemory = "AcquireSuite(AEGP Memory Suite, 1)";
const std::string kReleaseMemory = "ReleaseSuite(AEGP Memory Suite, 1)";

class SuiteHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { host.RecordCalls(); }

    kvhost::EffectHost host{nullptr};
};

TEST_F(SuiteHandlerTest, AcquiresOnFirstUseReusesAndReleasesEachOnce) {
    {
        SuiteHandler suites(host.inData().pica_basicP);
        // Construction alone asks the host for nothing.
        EXPECT_TRUE(host.calls().empty());
        const PF_WorldTransformSuite1* transform = suites.WorldTransformSuite1();
        ASSERT_NE(nullptr, transform);
        EXPECT_NE(nullptr, transform->copy);
        // A second request returns the same pointer without a new acquisition.
        EXPECT_EQ(transform, suites.WorldTransformSuite1());
        const AEGP_MemorySuite1* memory = suites.MemorySuite1();
        ASSERT_NE(nullptr, memory);
        EXPECT_NE(nullptr, memory->AEGP_NewMemHandle);
        EXPECT_EQ(memory, suites.MemorySuite1());
        EXPECT_EQ(2, host.outstandingSuites());
    }
    // Each suite is acquired once and released once, the releases here in the order the suites
    // were taken.
    EXPECT_EQ((Calls{kAcquireTransform, kAcquireMemory, kReleaseTransform, kReleaseMemory}),
              host.calls());
    EXPECT_EQ(0, host.outstandingSuites());
}

TEST_F(SuiteHandlerTest, UnusedHandlerTouchesNoSuite) {
    { SuiteHandler suites(host.inData().pica_basicP); }
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(SuiteHandlerTest, RaisesBadCallbackParamWithoutABasicSuite) {
    try {
        SuiteHandler suites(nullptr);
        FAIL() << "no error raised";
    } catch (const SuiteError& error) {
        EXPECT_EQ(PF_Err_BAD_CALLBACK_PARAM, error.code());
    }
}

TEST_F(SuiteHandlerTest, RefusedSuiteRaisesAndAcquiredOnesAreStillReleased) {
    host.RefuseSuite(kAEGPMemorySuite);
    try {
        SuiteHandler suites(host.inData().pica_basicP);
        suites.WorldTransformSuite1();
        suites.MemorySuite1();
        FAIL() << "no error raised";
    } catch (const SuiteError& error) {
        EXPECT_EQ(PF_Err_BAD_CALLBACK_PARAM, error.code());
    }
    // The refused memory suite is never released; the transform suite is released as the handler
    // unwinds.
    EXPECT_EQ((Calls{kAcquireTransform, kAcquireMemory, kReleaseTransform}), host.calls());
    EXPECT_EQ(0, host.outstandingSuites());
}

}  // namespace
