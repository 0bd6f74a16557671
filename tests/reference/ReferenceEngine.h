#pragma once

#include <cstdint>
#include <vector>

#include "KestroVaskLib.h"

// A literal model of the effect, kept as the oracle for the engine: it
// follows the effect's rules step by step (column order, a bounds test per
// sample, the same roundings) with none of the engine's code. Its state is
// its own: one object per simulated engine, with its own jitter state.
class ReferenceEngine {
public:
    int SetParameters(std::int32_t width, std::int32_t height, float vaskIntensity,
                      float traceLength, float oscillate, float frequency, float phase,
                      float zoomIntensity, float desaturate, float windIntensity,
                      float windDirection, float randomizeZoom, float zoomCenterX,
                      float zoomCenterY, PF_Pixel color, float areaColor);
    int ProcessFrame(PF_Pixel* dstPixels, std::int32_t dstScanline, std::int32_t width,
                     std::int32_t height, Filter_FetchFrameProc fetchFrame,
                     Filter_ReleaseFrameProc releaseFrame, void* context,
                     std::int32_t frameIndex, std::int32_t frameCount);

    std::uint32_t jitterState = 1;  // the calling thread's generator

private:
    struct Rgb {
        std::uint8_t r, g, b;
    };
    using Frame = std::vector<Rgb>;  // row-major, width x height

    int Draw();

    std::int32_t width_ = 0, height_ = 0, tableWidth_ = 0, tableHeight_ = 0;
    std::int32_t lastFrameIndex_ = 0;
    std::vector<Frame> history_;  // 101 frames
    std::vector<float> window_;  // [y * width + x]
    Frame output_;
    float blendWeight_ = 0, traceLength_ = 0, oscAmplitude_ = 0, oscRate_ = 0, oscPhase_ = 0;
    float zoomFactor_ = 0, desaturate_ = 0, windStrength_ = 0, windAngle_ = 0;
    float jitterAmplitude_ = 0, centerX_ = 0, centerY_ = 0, colorTolerance_ = 0;
    std::int32_t trailCount_ = 0, keyRed_ = 0, keyGreen_ = 0, keyBlue_ = 0;
};
