/*
 * Wraps the engine's C entry points for the tests. Params holds the seventeen Filter_SetParameters
 * arguments at their defaults, and Set passes them in the declared order. Output owns a
 * destination frame filled with a marker, and Process points a FakeClip at one frame and renders
 * into that Output. The PF_Pixel operators let gtest compare pixels field by field and print them.
 * EngineTest runs Filter_InitPlugin before each test and Filter_FinalizePlugin after it, so inside
 * a test Set must come before Process.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "FakeClip.h"
#include "KestroVaskLib.h"

// The 17 values of Filter_SetParameters, at the effect's default settings.
struct Params {
    std::int32_t width = 4, height = 3, scanline = 16;
    float vaskIntensity = 0.3f, traceLength = -1, oscillate = 0, frequency = 0.5f, phase = 0;
    float zoomIntensity = 0, desaturate = 0, windIntensity = 0, windDirection = 30 * 65536.0f;
    float randomizeZoom = 0, zoomCenterX = 0, zoomCenterY = 0;
    PF_Pixel color{255, 255, 255, 255};
    // Set reads the key colour through this pointer; a copied Params keeps pointing at the color
    // of the object it was copied from.
    const PF_Pixel* colorPointer = &color;
    float areaColor = 0;
};

inline std::int32_t Set(const Params& p) {
    return Filter_SetParameters(p.width, p.height, p.scanline, p.vaskIntensity, p.traceLength,
                                p.oscillate, p.frequency, p.phase, p.zoomIntensity, p.desaturate,
                                p.windIntensity, p.windDirection, p.randomizeZoom, p.zoomCenterX,
                                p.zoomCenterY, p.colorPointer, p.areaColor);
}

// An output frame with `pad` spare pixels per row, pre-filled with a marker.
struct Output {
    Output(int width, int height, int pad = 0)
        : width(width), rowPixels(width + pad), pixels(static_cast<std::size_t>(rowPixels) * height, kMarker) {}
    PF_Pixel& At(int x, int y) { return pixels[y * rowPixels + x]; }
    static constexpr PF_Pixel kMarker{9, 8, 7, 6};
    int width, rowPixels;
    std::vector<PF_Pixel> pixels;
};

inline std::int32_t Process(FakeClip& clip, Output& out, std::int32_t frameIndex,
                            std::int32_t frameCount) {
    // Fetch adds each requested offset to current, so current is set before the engine runs.
    clip.current = frameIndex;
    // The row stride is 4 bytes per pixel times rowPixels, so padding pixels lie past width in
    // every row and the engine must skip them.
    return Filter_ProcessFrame(nullptr, out.pixels.data(), 12345, 4 * out.rowPixels, clip.width,
                               clip.height, &FakeClip::Fetch, &FakeClip::Release, &clip,
                               frameIndex, frameCount);
}

inline bool operator==(const PF_Pixel& a, const PF_Pixel& b) {
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline bool operator!=(const PF_Pixel& a, const PF_Pixel& b) { return !(a == b); }

inline std::ostream& operator<<(std::ostream& os, const PF_Pixel& p) {
    return os << "(" << int{p.alpha} << ", " << int{p.red} << ", " << int{p.green} << ", "
              << int{p.blue} << ")";
}

// Every test starts from a freshly initialised engine.
class EngineTest : public testing::Test {
protected:
    // ASSERT_EQ inside SetUp stops the test if the engine cannot be initialised.
    void SetUp() override { ASSERT_EQ(0, Filter_InitPlugin(0)); }
    void TearDown() override { Filter_FinalizePlugin(); }
};
