/*
 * Checks params setup. The plug-in must add fourteen definitions in a fixed order, each
 * byte-identical to a record built here, and then set num_params. If the host refuses any add,
 * setup stops at that definition, returns the host's error and leaves num_params and the messages
 * alone. The expected records are built by small helpers on a zeroed base, so a whole-record
 * memcmp checks every field, and a sentinel in num_params shows whether setup wrote it.
 */
#include <cstring>
#include <string>
#include <vector>

#include "PluginTest.h"

namespace {

// The records the host must be shown, written out field by field: every field
// not named here is zero.
PF_ParamDef Blank(PF_ParamType type, A_long id, const char* label) {
    PF_ParamDef def;
    // Zeroing the padding and unused union bytes is what allows whole records to be compared with
    // memcmp.
    std::memset(&def, 0, sizeof def);
    def.param_type = type;
    def.uu.id = id;
    std::strcpy(def.name, label);
    return def;
}

PF_ParamDef Layer(A_long id, const char* label) {
    PF_ParamDef def = Blank(PF_Param_LAYER, id, label);
    // A layer parameter takes -1 as its default.
    def.u.ld.dephault = -1;
    return def;
}

PF_ParamDef Slider(A_long id, const char* label, float min, float max, float dephault) {
    PF_ParamDef def = Blank(PF_Param_FLOAT_SLIDER, id, label);
    // The valid range and the slider range are given the same bounds.
    def.u.fs_d.valid_min = def.u.fs_d.slider_min = min;
    def.u.fs_d.valid_max = def.u.fs_d.slider_max = max;
    def.u.fs_d.value = dephault;
    def.u.fs_d.dephault = dephault;
    def.u.fs_d.precision = 1;
    // The tolerance is stored as a float, so the match is against 0.05f, not the double 0.05.
    def.u.fs_d.curve_tolerance = 0.05f;
    return def;
}

PF_ParamDef Point(A_long id, const char* label) {
    PF_ParamDef def = Blank(PF_Param_POINT, id, label);
    def.u.td.restrict_bounds = 1;
    return def;
}

PF_ParamDef Angle(A_long id, const char* label, PF_Fixed degrees) {
    PF_ParamDef def = Blank(PF_Param_ANGLE, id, label);
    // In PF_Fixed 16.16 format, 1966080 / 65536 is 30 degrees.
    def.u.ad.value = def.u.ad.dephault = degrees;
    return def;
}

PF_ParamDef Color(A_long id, const char* label) {
    PF_ParamDef def = Blank(PF_Param_COLOR, id, label);
    def.u.cd.value = def.u.cd.dephault = PF_Pixel{255, 255, 255, 255};
    return def;
}

// Host indices 1 to 14.
const std::vector<PF_ParamDef>& Expected() {
    // The vector's order is the host order, and the ids need not follow it: "Phase" carries id 12
    // but comes ninth, between ids 8 and 9.
    static const std::vector<PF_ParamDef> expected = {
        Layer(1, "Source layer"),
        Slider(2, "Vask intensity", 0, 1, 0.3f),
        Slider(3, "Trace length", -10, 10, -1),
        Slider(4, "Zoom Intensity", 0, 1, 0),
        Point(5, "Zoom Center"),
        Slider(6, "Randomize Zoom", 0, 1, 0),
        Slider(7, "Oscillate", 0, 50, 0),
        Slider(8, "Frequency", 0, 1, 0.5f),
        Slider(12, "Phase", -1, 1, 0),
        Slider(9, "Desaturate", 0, 1, 0),
        Slider(10, "Wind intensity", 0, 1, 0),
        Angle(11, "Wind Direction", 1966080),
        Color(13, "Color"),
        Slider(14, "Area Color", 0, 1, 0),
    };
    return expected;
}

// This sentinel is written into num_params before each test so the test can tell whether setup
// wrote it.
constexpr A_long kUntouched = 77;

class ParamsSetup : public PluginTest {
protected:
    void SetUp() override { host.outData().num_params = kUntouched; }
};

TEST_F(ParamsSetup, AddsTheFourteenDefinitionsInOrder) {
    ASSERT_EQ(PF_Err_NONE, host.Send(PF_Cmd_PARAMS_SETUP));

    // This is one more than the fourteen added, because index 0 is never added through add_param.
    EXPECT_EQ(15, host.outData().num_params);
    std::vector<std::string> calls;
    for (const PF_ParamDef& def : Expected()) {
        // Each add is preceded by a strcpy of the same label.
        calls.push_back(std::string("strcpy(") + def.name + ")");
        calls.push_back(std::string("add_param(-1, ") + def.name + ")");
    }
    EXPECT_EQ(calls, host.calls());

    const std::vector<PF_ParamDef>& added = host.addedParams();
    ASSERT_EQ(Expected().size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        // The byte comparison fails on a wrong value in any field, or on a nonzero byte in a field
        // not named. The message gives the 1-based host index.
        EXPECT_EQ(0, std::memcmp(&Expected()[i], &added[i], sizeof(PF_ParamDef)))
            << "parameter " << i + 1 << " (" << Expected()[i].name << ")";
    }
}

TEST_F(ParamsSetup, SlidersCarryTheSinglePrecisionDefaults) {
    ASSERT_EQ(PF_Err_NONE, host.Send(PF_Cmd_PARAMS_SETUP));
    // Copied out: fields of the packed record may sit at unaligned addresses.
    const PF_FloatSliderDef& vask = host.addedParams()[1].u.fs_d;
    const double value = vask.value;
    const float dephault = vask.dephault;
    const float tolerance = vask.curve_tolerance;
    const A_long phaseId = host.addedParams()[8].uu.id;

    EXPECT_EQ(0.30000001192092896, value);  // 0.3f widened, not the double nearest 0.3
    EXPECT_EQ(0.3f, dephault);
    EXPECT_EQ(dephault, static_cast<float>(value));
    EXPECT_EQ(0.0500000007450580596923828125f, tolerance);
    EXPECT_EQ(12, phaseId);  // "Phase" at index 9
    EXPECT_STREQ("Phase", host.addedParams()[8].name);
}

class ParamsSetupFailing : public ParamsSetup, public ::testing::WithParamInterface<int> {};

TEST_P(ParamsSetupFailing, StopsAtTheRefusedDefinition) {
    const int k = GetParam();
    // The k-th add_param call, counting from 1, returns the error.
    host.FailAddParam(k, PF_Err_INVALID_INDEX);

    EXPECT_EQ(PF_Err_INVALID_INDEX, host.Send(PF_Cmd_PARAMS_SETUP));

    int addCalls = 0;
    for (const std::string& call : host.calls()) {
        // Any add after the refused one would raise the count above k, and the refused call must
        // also be the last one recorded.
        addCalls += call.rfind("add_param(", 0) == 0;
    }
    EXPECT_EQ(k, addCalls);
    EXPECT_EQ(std::string("add_param(-1, ") + Expected()[k - 1].name + ")", host.calls().back());
    // On failure num_params keeps the sentinel and no flag or message is set; only the returned
    // error reports the failure.
    EXPECT_EQ(kUntouched, host.outData().num_params);
    EXPECT_EQ(0, host.outData().out_flags);
    EXPECT_EQ('\0', host.outData().return_msg[0]);
}

// The range is half-open, so k runs from 1 to 14, one case per definition.
INSTANTIATE_TEST_SUITE_P(EachDefinition, ParamsSetupFailing, ::testing::Range(1, 15));

}  // namespace
