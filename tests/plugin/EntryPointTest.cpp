/*
 * Checks how the entry point handles commands it has no work for, and the about command. Each
 * record is filled with a nonzero pattern and then compared byte for byte after the call, so any
 * write the plug-in makes shows up. The host's call log must hold exactly the callbacks expected,
 * which is none for the ignored commands.
 */
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "PluginTest.h"

namespace {

// Copies the object's raw bytes, padding included, so two equal vectors mean no byte changed.
template <typename T>
std::vector<unsigned char> BytesOf(const T& record) {
    const auto* begin = reinterpret_cast<const unsigned char*>(&record);
    return std::vector<unsigned char>(begin, begin + sizeof record);
}

class IgnoredCommand : public PluginTest, public ::testing::WithParamInterface<PF_Cmd> {};

TEST_P(IgnoredCommand, ReturnsNoErrorAndTouchesNothing) {
    // The nonzero fill patterns make any write visible, even a write of zero.
    std::memset(&host.outData(), 0xA5, sizeof(PF_OutData));
    PF_ParamDef param;
    std::memset(&param, 0x3C, sizeof param);
    PF_ParamDef* params[] = {&param};
    PF_LayerDef output;
    std::memset(&output, 0x5A, sizeof output);
    const auto in = BytesOf(host.inData());
    const auto out = BytesOf(host.outData());
    const auto paramBefore = BytesOf(param);
    const auto outputBefore = BytesOf(output);

    EXPECT_EQ(PF_Err_NONE, host.Send(GetParam(), params, &output));

    EXPECT_EQ(in, BytesOf(host.inData()));
    EXPECT_EQ(out, BytesOf(host.outData()));
    EXPECT_EQ(paramBefore, BytesOf(param));
    EXPECT_EQ(outputBefore, BytesOf(output));
    // The plug-in may not call back into the host at all for these commands.
    EXPECT_TRUE(host.calls().empty());
}

// The list takes in values past the last command and the int extremes. About, global setup, params
// setup and render are left out because their own tests check them.
INSTANTIATE_TEST_SUITE_P(EntryPoint, IgnoredCommand,
                         ::testing::Values(PF_Cmd_UNUSED_0, PF_Cmd_GLOBAL_SETDOWN,
                                           PF_Cmd_SEQUENCE_SETUP, PF_Cmd_SEQUENCE_RESETUP,
                                           PF_Cmd_SEQUENCE_FLATTEN, PF_Cmd_SEQUENCE_SETDOWN,
                                           PF_Cmd_DO_DIALOG, PF_Cmd_FRAME_SETUP,
                                           PF_Cmd_FRAME_SETDOWN, PF_Cmd_USER_CHANGED_PARAM,
                                           PF_Cmd_NUM_CMDS, -1, INT_MIN, INT_MAX));

using AboutCommand = PluginTest;

TEST_F(AboutCommand, WritesExactlyTheAboutText) {
    std::memset(&host.outData(), 0xA5, sizeof(PF_OutData));
    PF_OutData expected = host.outData();
    // 21 bytes is the 20 characters plus the terminator. Every other byte keeps the 0xA5 fill, so
    // the whole-record comparison below proves that no flag or other field was set.
    std::memcpy(expected.return_msg, "Kestro Vask FX v 1.0", 21);

    EXPECT_EQ(PF_Err_NONE, host.Send(PF_Cmd_ABOUT));

    EXPECT_STREQ("Kestro Vask FX v 1.0", host.outData().return_msg);
    EXPECT_EQ(BytesOf(expected), BytesOf(host.outData()));  // no flag, nothing else
    EXPECT_EQ(std::vector<std::string>{"sprintf(Kestro Vask FX v 1.0)"}, host.calls());
}

}  // namespace
