#pragma once

// Renders of synthetic clips: through our host and the plug-in, and straight
// through the engine library with the values the plug-in should pass, so that
// the two can be compared byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PluginTest.h"
#include "kvhost/Clip.h"
#include "kvhost/Frame.h"

// Frame f, pixel (x, y) of a textured clip: opaque, every channel a different
// mix of f, x and y.
PF_Pixel Texture(int f, int x, int y);
kvhost::Clip TexturedClip(int frames, A_long width, A_long height, A_long padPixels,
                          A_long frameDuration);

// The pixel at (x, y) tells its coordinates: red x low, blue y low, green the
// high nibbles of both. Alpha is `tag`.
PF_Pixel Coordinates(int x, int y, std::uint8_t tag = 255);
kvhost::Frame CoordinateFrame(A_long width, A_long height, A_long padPixels);

// Padding of output frames, and what it holds until something writes there.
constexpr A_long kOutputPad = 3;
constexpr PF_Pixel kUnwritten = {9, 8, 7, 6};

// The 17 values of Filter_SetParameters but the size, at the effect's
// defaults.
struct EngineValues {
    float vaskIntensity = 0.3f, traceLength = -1, oscillate = 0, frequency = 0.5f, phase = 0;
    float zoomIntensity = 0, desaturate = 0, windIntensity = 0, windDirection = 30 * 65536.0f;
    float randomizeZoom = 0, zoomCenterX = 0, zoomCenterY = 0;
    PF_Pixel color{255, 255, 255, 255};
    float areaColor = 0;
};

// Each runs on a thread of its own, so that the engine's per-thread jitter
// starts afresh, and renders the given frames of the clip in order.
std::vector<kvhost::Frame> RenderThroughHost(kvhost::EffectHost& host,
                                             const std::vector<int>& frames);
std::vector<kvhost::Frame> RenderDirectly(const EngineValues& values, const kvhost::Clip& clip,
                                          const std::vector<int>& frames);

::testing::AssertionResult SameFrames(const std::vector<kvhost::Frame>& expected,
                                      const std::vector<kvhost::Frame>& actual);

// FNV-1a over every byte of every frame, padding included.
std::uint64_t Checksum(const std::vector<kvhost::Frame>& frames);

// Global and parameter set-up done, the calls they made forgotten.
class RenderTest : public PluginTest {
protected:
    void SetUp() override;
};
