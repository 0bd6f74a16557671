#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "IppiImage.h"
#include "KestroVaskLib.h"
#include "Window.h"

constexpr int kHistorySize = 101;  // trail frames 0 (newest) to 100

// The 17 values of Filter_SetParameters.
struct FilterParameters {
    std::int32_t width;
    std::int32_t height;
    std::int32_t scanline;
    float vaskIntensity;
    float traceLength;
    float oscillate;
    float frequency;
    float phase;
    float zoomIntensity;
    float desaturate;
    float windIntensity;
    float windDirection;  // degrees, 16.16 fixed point
    float randomizeZoom;
    float zoomCenterX;  // pixels, 16.16 fixed point
    float zoomCenterY;
    const PF_Pixel* color;
    float areaColor;
};

// Values derived from the parameters once per frame, read per pixel.
struct WorkingValues {
    float blendWeight;  // weight of each newer sample in the running blend
    std::int32_t trailCount;  // trail frames 0..trailCount; none when negative
    float traceLength;  // frame step between trail frames
    float oscAmplitude;  // amplitude of the step's oscillation, frames
    float oscRate;  // radians per 100 frames
    float oscPhase;  // radians
    float zoomFactor;  // displacement per trail step, fraction of the distance to the centre
    float desaturate;  // 0 exactly: no colour treatment
    float windStrength;  // pixels per trail step where the window is 1
    float windAngle;  // radians
    float jitterAmplitude;  // pixels per trail step
    float centerX;
    float centerY;
    std::int32_t keyRed;
    std::int32_t keyGreen;
    std::int32_t keyBlue;
    float colorTolerance;  // colour distance for the key-colour tint
};

// The engine's one process-wide state. Not thread-safe: calls never overlap.
//
// History entry k holds trail frame k (0 the newest, after a frame the
// composite). Only entries 0..max(trailCount, 0) have buffers. An entry
// flagged black stands for a black frame whatever its buffer holds, so that
// renewing the history costs no fill.
struct EngineState {
    std::array<TIppiImage*, kHistorySize> FrameHistory{};
    std::array<bool, kHistorySize> historyBlack{};
    std::vector<std::uint8_t> blackRow;  // zeros: one row, plus a byte of slack
    SineWindow window;
    TIppiImage OutputImage{kFormatRgb8};
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    std::int32_t currentFrameIndex = 0;
    std::int32_t currentFrameCount = 0;
    std::array<std::int32_t, kHistorySize> frameOffsets{};
    WorkingValues values{};
    // A Filter_SetParameters succeeded since initialisation or the last failure.
    bool ready = false;
};

extern EngineState Engine;
