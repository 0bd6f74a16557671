/*
 * Tests AcquireHostSuite and ReleaseHostSuite against a recording host. On failure either one
 * returns PF_Err_BAD_CALLBACK_PARAM and ORs PF_OutFlag_DISPLAY_ERROR_MESSAGE into out_flags. It
 * also writes into return_msg the caller's message or, when that is null, a default text. On
 * success neither field is touched, and a release with the basic suite present reports success
 * whatever the host answers.
 */
#include "SuiteAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "kvhost/EffectHost.h"

namespace {

using Calls = std::vector<std::string>;

constexpr A_long kCanary = 0x5A5A5A5A;

class SuiteAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.RecordCalls();
        // The fields right after return_msg show any write past it.
        host.outData().start_sampL = kCanary;
        host.outData().dur_sampL = kCanary;
    }

    PF_InData* in() { return &host.inData(); }
    PF_OutData* out() { return &host.outData(); }
    std::string message() const {
        // strnlen is bounded by the buffer size, so reading the message never runs past an
        // unterminated buffer.
        return std::string(host.outData().return_msg,
                           strnlen(host.outData().return_msg, sizeof(PF_OutData::return_msg)));
    }

    kvhost::EffectHost host{nullptr};
};

TEST_F(SuiteAccessTest, AcquiredSuiteIsReturnedAndReportsNothing) {
    const AEGP_UtilitySuite11* utility = nullptr;
    EXPECT_EQ(PF_Err_NONE, AcquireHostSuite(in(), out(), kAEGPUtilitySuite,
                                            kAEGPUtilitySuiteVersion11, nullptr, &utility));
    ASSERT_NE(nullptr, utility);
    EXPECT_EQ(PF_Err_NONE, ReleaseHostSuite(in(), out(), kAEGPUtilitySuite,
                                            kAEGPUtilitySuiteVersion11, nullptr));
    EXPECT_EQ(0, out()->out_flags);
    EXPECT_EQ("", message());
    EXPECT_EQ(0, host.outstandingSuites());
}

TEST_F(SuiteAccessTest, SuiteOfAnotherVersionIsNotAcquired) {
    const void* suite = nullptr;
    EXPECT_EQ(PF_Err_BAD_CALLBACK_PARAM,
              AcquireHostSuite(in(), out(), kAEGPUtilitySuite, 12, nullptr, &suite));
    EXPECT_EQ(nullptr, suite);
    EXPECT_EQ(PF_OutFlag_DISPLAY_ERROR_MESSAGE, out()->out_flags);
    EXPECT_EQ("Not able to acquire AEFX Suite.", message());
}

TEST_F(SuiteAccessTest, ReleaseWithoutBasicSuiteReports) {
    host.RemoveBasicSuite();
    // A flag set beforehand survives, so the error flag is ORed in rather than assigned.
    out()->out_flags = 0x1;
    EXPECT_EQ(PF_Err_BAD_CALLBACK_PARAM,
              ReleaseHostSuite(in(), out(), kAEGPMemorySuite, 1, nullptr));
    EXPECT_EQ(0x1 | PF_OutFlag_DISPLAY_ERROR_MESSAGE, out()->out_flags);
    EXPECT_EQ("Not able to release AEFX Suite.", message());
}

TEST_F(SuiteAccessTest, ReleaseIgnoresTheHostsAnswer) {
    // Never acquired: the host objects, the pair does not pass it on.
    EXPECT_EQ(PF_Err_NONE, ReleaseHostSuite(in(), out(), kAEGPMemorySuite, 1, nullptr));
    EXPECT_EQ(Calls{"ReleaseSuite(AEGP Memory Suite, 1)"}, host.calls());
    EXPECT_EQ(0, out()->out_flags);
}

struct MessageCase {
    const char* name;
    std::string given;
    std::string shown;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class SuiteAccessMessage : public SuiteAccessTest,
                           public ::testing::WithParamInterface<MessageCase> {};

TEST_P(SuiteAccessMessage, StaysInsideTheMessageBuffer) {
    host.RefuseSuite(kPFWorldTransformSuite);
    const void* suite = nullptr;
    // The caller's text replaces the default, and the canaries show the copy writes nothing beyond
    // return_msg.
    EXPECT_EQ(PF_Err_BAD_CALLBACK_PARAM,
              AcquireHostSuite(in(), out(), kPFWorldTransformSuite, 1,
                               GetParam().given.c_str(), &suite));
    EXPECT_EQ(GetParam().shown, message());
    EXPECT_EQ(kCanary, out()->start_sampL);
    EXPECT_EQ(kCanary, out()->dur_sampL);
}

// "Longest" and "TooLong" show that 255 characters fit and the rest is cut off; "PercentIsText"
// shows the message is copied as text, not used as a format string.
INSTANTIATE_TEST_SUITE_P(
    Messages, SuiteAccessMessage,
    ::testing::Values(MessageCase{"Own", "No transform suite.", "No transform suite."},
                      MessageCase{"Longest", std::string(255, 'x'), std::string(255, 'x')},
                      MessageCase{"TooLong", std::string(255, 'y') + "zzzz",
                                  std::string(255, 'y')},
                      MessageCase{"PercentIsText", "100% %s%d%300d", "100% %s%d%300d"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

}  // namespace
