/*
 * Checks the global setup command across host applications and missing suites. Each case sets
 * appl_id and may refuse one suite or remove the basic suite. It then sends GLOBAL_SETUP and
 * requires the recorded host calls in exact order, no suite left acquired, a fixed my_version, and
 * either the display-error flag with the acquire message or no flags and an empty message. Setup
 * must return PF_Err_NONE in every case. A separate test ties my_version to the version record in
 * the hand-written property list.
 */
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "PluginTest.h"
#include "PropertyListBytes.h"

namespace {

using Calls = std::vector<std::string>;

// These are the call strings exactly as the recording host logs them. The suite names and numbers
// must match what the plug-in asks for.
const std::string kAcquireUtility = "AcquireSuite(AEGP Utility Suite, 11)";
const std::string kRegister = "AEGP_RegisterWithAEGP(null, KestroVask)";
const std::string kReleaseUtility = "ReleaseSuite(AEGP Utility Suite, 11)";
const std::string kInitEngine = "Filter_InitPlugin(0)";
const std::string kAcquireFormats = "AcquireSuite(PF Pixel Format Suite, 1)";
const std::string kReleaseFormats = "ReleaseSuite(PF Pixel Format Suite, 1)";
const std::string kAcquireFailed = "Not able to acquire AEFX Suite.";
// A failed acquire is reported through one sprintf of this message, which ends up in return_msg.
const std::string kReportFailure = "sprintf(" + kAcquireFailed + ")";

constexpr A_long kAfterEffects = PF_FourCharCode("FXTC");
constexpr A_long kPremiere = 0x5050726F;  // 'PPro'

const Calls kRegistration = {kAcquireUtility, kRegister, kReleaseUtility};
// The plug-in asks for this suite only when appl_id is the Premiere code. It clears the formats
// first, then adds these four in this order.
const Calls kPremiereFormats = {kAcquireFormats,
                                "ClearSupportedPixelFormats()",
                                "AddSupportedPixelFormat(0x61795556)",
                                "AddSupportedPixelFormat(0x61724742)",
                                "AddSupportedPixelFormat(0x61797576)",
                                "AddSupportedPixelFormat(0x61726762)",
                                kReleaseFormats};

// Concatenates the call lists in the order given.
Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Names the host service a case withholds before setup. BasicSuite leaves no way to acquire any
// suite, so that case records no AcquireSuite call.
enum class Missing { Nothing, UtilitySuite, PixelFormatSuite, BasicSuite };

struct SetupCase {
    const char* name;
    A_long application;
    Missing missing;
    Calls calls;
    bool reportsFailure;  // flag 0x100 and the acquire message
};

// Lets gtest show the case name in messages instead of the struct's raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class GlobalSetup : public PluginTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(GlobalSetup, RunsItsStepsInOrderAndAlwaysSucceeds) {
    const SetupCase& c = GetParam();
    host.inData().appl_id = c.application;
    switch (c.missing) {
        case Missing::Nothing:
            break;
        case Missing::UtilitySuite:
            host.RefuseSuite(kAEGPUtilitySuite);
            break;
        case Missing::PixelFormatSuite:
            host.RefuseSuite(kPFPixelFormatSuite);
            break;
        case Missing::BasicSuite:
            host.RemoveBasicSuite();
            break;
    }

    EXPECT_EQ(PF_Err_NONE, host.Send(PF_Cmd_GLOBAL_SETUP));

    EXPECT_EQ(c.calls, host.calls());
    // Every successful acquire must be matched by a release, including on the failure paths.
    EXPECT_EQ(0, host.outstandingSuites());
    // The version is set whatever else failed.
    EXPECT_EQ(0x00180001u, host.outData().my_version);
    if (c.reportsFailure) {
        EXPECT_EQ(PF_OutFlag_DISPLAY_ERROR_MESSAGE, host.outData().out_flags);
        EXPECT_EQ(kAcquireFailed, host.outData().return_msg);
    } else {
        EXPECT_EQ(0, host.outData().out_flags);  // the property list's eGLO
        EXPECT_EQ('\0', host.outData().return_msg[0]);
    }
}

// Failures never stop setup. Without the utility suite, registration is skipped but the engine is
// still initialised, and in Premiere the formats are still set. Without the pixel-format suite,
// neither format calls nor a release follow the failed acquire. Without a basic suite the message
// is written twice, once before and once after the engine is initialised.
INSTANTIATE_TEST_SUITE_P(
    Hosts, GlobalSetup,
    ::testing::Values(
        SetupCase{"AfterEffects", kAfterEffects, Missing::Nothing,
                  Join({kRegistration, {kInitEngine}}), false},
        SetupCase{"Premiere", kPremiere, Missing::Nothing,
                  Join({kRegistration, {kInitEngine}, kPremiereFormats}), false},
        // Not Premiere: the pixel-format suite is never asked for.
        SetupCase{"AfterEffectsWithoutPixelFormats", kAfterEffects, Missing::PixelFormatSuite,
                  Join({kRegistration, {kInitEngine}}), false},
        SetupCase{"AfterEffectsWithoutUtility", kAfterEffects, Missing::UtilitySuite,
                  {kAcquireUtility, kReportFailure, kInitEngine}, true},
        SetupCase{"PremiereWithoutUtility", kPremiere, Missing::UtilitySuite,
                  Join({{kAcquireUtility, kReportFailure, kInitEngine}, kPremiereFormats}), true},
        SetupCase{"PremiereWithoutPixelFormats", kPremiere, Missing::PixelFormatSuite,
                  Join({kRegistration, {kInitEngine, kAcquireFormats, kReportFailure}}), true},
        SetupCase{"PremiereWithoutBasicSuite", kPremiere, Missing::BasicSuite,
                  {kReportFailure, kInitEngine, kReportFailure}, true}),
    [](const ::testing::TestParamInfo<SetupCase>& info) { return info.param.name; });

using GlobalSetupVersion = PluginTest;

TEST_F(GlobalSetupVersion, EqualsThePropertyListVersion) {
    // The key is looked up as spelled in memory, last character first.
    const Bytes eVER = ReadProperties(kExpectedPropertyList).at("REVe");
    ASSERT_EQ(4u, eVER.size());

    ASSERT_EQ(PF_Err_NONE, host.Send(PF_Cmd_GLOBAL_SETUP));

    // Compares the record's four bytes, read little-endian, with my_version, so the two cannot
    // drift apart.
    EXPECT_EQ(ReadU32(eVER, 0), host.outData().my_version);
}

}  // namespace
