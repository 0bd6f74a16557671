// What a render writes: the plug-in's frames equal the engine's own for the
// values each parameter should hand it.
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "Renders.h"

namespace {

using kvhost::Clip;
using kvhost::EffectHost;
using kvhost::Frame;

constexpr PF_Fixed kOne = 65536;  // 1.0 in 16.16

// The clip has eight frames, to match kAllFrames. Changing any argument changes both recorded
// checksums.
Clip GoldenClip() { return TexturedClip(8, 13, 9, /*padPixels=*/2, /*frameDuration=*/1); }

const std::vector<int> kAllFrames = {0, 1, 2, 3, 4, 5, 6, 7};

// Every effect on, each parameter at a value of its own.
void UseEveryEffect(EffectHost& host) {
    // The host holds slider values as doubles and the engine is given floats, so each value here
    // and in EveryEffect differs only by that narrowing.
    host.Param("Vask intensity").u.fs_d.value = 0.6;
    host.Param("Trace length").u.fs_d.value = -1.5;
    host.Param("Zoom Intensity").u.fs_d.value = 0.4;
    // 7 * 65536 / 2 = 229376, which is 3.5 in 16.16. The engine receives this raw fixed value as a
    // float, 3.5f * 65536, not 3.5.
    host.Param("Zoom Center").u.td.x_value = 7 * kOne / 2;
    // 9 * 65536 / 4 = 147456, which is 2.25 in 16.16.
    host.Param("Zoom Center").u.td.y_value = 9 * kOne / 4;
    host.Param("Randomize Zoom").u.fs_d.value = 0.2;
    host.Param("Oscillate").u.fs_d.value = 7;
    host.Param("Frequency").u.fs_d.value = 0.8;
    host.Param("Phase").u.fs_d.value = 0.3;
    host.Param("Desaturate").u.fs_d.value = 0.7;
    host.Param("Wind intensity").u.fs_d.value = 0.3;
    // The angle also reaches the engine as its raw 16.16 value, 45 * 65536.
    host.Param("Wind Direction").u.ad.value = 45 * kOne;
    host.Param("Color").u.cd.value = PF_Pixel{255, 200, 60, 90};
    host.Param("Area Color").u.fs_d.value = 0.3;
}

// Mirrors UseEveryEffect in engine terms, so the two must change together or every test that uses
// both fails.
EngineValues EveryEffect() {
    EngineValues v;
    v.vaskIntensity = 0.6f;
    v.traceLength = -1.5f;
    v.zoomIntensity = 0.4f;
    v.zoomCenterX = 3.5f * 65536;
    v.zoomCenterY = 2.25f * 65536;
    v.randomizeZoom = 0.2f;
    v.oscillate = 7;
    v.frequency = 0.8f;
    v.phase = 0.3f;
    v.desaturate = 0.7f;
    v.windIntensity = 0.3f;
    v.windDirection = 45 * 65536.0f;
    v.color = PF_Pixel{255, 200, 60, 90};
    v.areaColor = 0.3f;
    return v;
}

// One parameter moved away from the every-effect set, as the user sets it in
// the host and as the engine should receive it.
struct MappingCase {
    const char* name;
    // Changes one host parameter after UseEveryEffect has set them all.
    std::function<void(EffectHost&)> inHost;
    // Applies the matching change to the expected engine values.
    std::function<void(EngineValues&)> inEngine;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class ParameterMapping : public RenderTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(ParameterMapping, ValueReachesItsOwnEngineArgument) {
    const MappingCase& c = GetParam();
    host.SetLayer(GoldenClip());
    UseEveryEffect(host);
    c.inHost(host);
    EngineValues expected = EveryEffect();
    c.inEngine(expected);

    // Only frames 6 and 7 are rendered and compared.
    const std::vector<Frame> rendered = RenderThroughHost(host, {6, 7});

    // Both sides render the same layer, so any difference can only come from the values the
    // plug-in handed to the engine.
    EXPECT_TRUE(SameFrames(RenderDirectly(expected, host.layer(), {6, 7}), rendered));
    EXPECT_FALSE(SameFrames(RenderDirectly(EveryEffect(), host.layer(), {6, 7}), rendered))
        << "the change leaves no trace in the output, so it proves nothing";
}

// Sets a float slider's host value by its label.
void Slider(EffectHost& host, const char* name, double value) {
    host.Param(name).u.fs_d.value = value;
}

// Each case moves one value to a level the engine must see in its own argument. Point and angle
// values go over raw, so 37 * 65536 / 4, which is 9.25 in 16.16, becomes 9.25f * 65536.
INSTANTIATE_TEST_SUITE_P(
    Render, ParameterMapping,
    ::testing::Values(
        MappingCase{"VaskIntensity", [](EffectHost& h) { Slider(h, "Vask intensity", 0.45); },
                    [](EngineValues& v) { v.vaskIntensity = 0.45f; }},
        MappingCase{"TraceLength", [](EffectHost& h) { Slider(h, "Trace length", -2.5); },
                    [](EngineValues& v) { v.traceLength = -2.5f; }},
        MappingCase{"ZoomIntensity", [](EffectHost& h) { Slider(h, "Zoom Intensity", 0.8); },
                    [](EngineValues& v) { v.zoomIntensity = 0.8f; }},
        MappingCase{"ZoomCenterX",
                    [](EffectHost& h) { h.Param("Zoom Center").u.td.x_value = 37 * kOne / 4; },
                    [](EngineValues& v) { v.zoomCenterX = 9.25f * 65536; }},
        MappingCase{"ZoomCenterY",
                    [](EffectHost& h) { h.Param("Zoom Center").u.td.y_value = 27 * kOne / 4; },
                    [](EngineValues& v) { v.zoomCenterY = 6.75f * 65536; }},
        MappingCase{"RandomizeZoom", [](EffectHost& h) { Slider(h, "Randomize Zoom", 0.6); },
                    [](EngineValues& v) { v.randomizeZoom = 0.6f; }},
        MappingCase{"Oscillate", [](EffectHost& h) { Slider(h, "Oscillate", 20); },
                    [](EngineValues& v) { v.oscillate = 20; }},
        MappingCase{"Frequency", [](EffectHost& h) { Slider(h, "Frequency", 0.55); },
                    [](EngineValues& v) { v.frequency = 0.55f; }},
        MappingCase{"Phase", [](EffectHost& h) { Slider(h, "Phase", -0.6); },
                    [](EngineValues& v) { v.phase = -0.6f; }},
        MappingCase{"Desaturate", [](EffectHost& h) { Slider(h, "Desaturate", 0.2); },
                    [](EngineValues& v) { v.desaturate = 0.2f; }},
        MappingCase{"WindIntensity", [](EffectHost& h) { Slider(h, "Wind intensity", 0.8); },
                    [](EngineValues& v) { v.windIntensity = 0.8f; }},
        MappingCase{"WindDirection",
                    [](EffectHost& h) { h.Param("Wind Direction").u.ad.value = 200 * kOne; },
                    [](EngineValues& v) { v.windDirection = 200 * 65536.0f; }},
        MappingCase{"Color",
                    [](EffectHost& h) { h.Param("Color").u.cd.value = {255, 30, 220, 140}; },
                    [](EngineValues& v) { v.color = PF_Pixel{255, 30, 220, 140}; }},
        MappingCase{"AreaColor", [](EffectHost& h) { Slider(h, "Area Color", 0.05); },
                    [](EngineValues& v) { v.areaColor = 0.05f; }}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

struct GoldenCase {
    const char* name;
    bool everyEffect;
    std::uint64_t checksum;  // recorded from this clip's eight frames
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class Golden : public RenderTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(Golden, EightFramesMatchTheRecordAndTheEngineDirectly) {
    const GoldenCase& c = GetParam();
    host.SetLayer(GoldenClip());
    if (c.everyEffect) {
        UseEveryEffect(host);
    }

    const std::vector<Frame> rendered = RenderThroughHost(host, kAllFrames);

    // On a mismatch the actual checksum is printed in hex, the form the table stores.
    EXPECT_EQ(c.checksum, Checksum(rendered)) << std::hex << Checksum(rendered);
    // Defaults renders with a value-initialised EngineValues, so untouched parameters must reach
    // the engine as those values.
    const EngineValues expected = c.everyEffect ? EveryEffect() : EngineValues{};
    EXPECT_TRUE(SameFrames(RenderDirectly(expected, host.layer(), kAllFrames), rendered));
}

INSTANTIATE_TEST_SUITE_P(Render, Golden,
                         ::testing::Values(GoldenCase{"Defaults", false, 0x5724df4da2569ec8},
                                           GoldenCase{"EveryEffect", true, 0xaa6b4ce1c0e804e8}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             return info.param.name;
                         });

}  // namespace
