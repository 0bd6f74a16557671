#pragma once

// The plug-in module's calls into the engine pass through a spy: on Linux the
// test executable exports its own Filter_InitPlugin, Filter_SetParameters and
// Filter_ProcessFrame, which the dynamic linker binds ahead of the engine
// library's; on Windows the engine library's export table is pointed at the
// spy before the module is loaded, so the module's import table binds to it.
// Each call shows in the active host's call record, then goes on to the
// engine:
//   "Filter_InitPlugin(0)"
//   "Filter_SetParameters(640x480, 2560)"                  size, scanline
//   "Filter_ProcessFrame(640x480, 2560 -> 2564, frame 2 of 5)"
//        size, srcScanline -> dstScanline, frameIndex of frameCount

#include <cstdint>

#include "KestroVaskLib.h"

// Pointers the last calls carried.
struct SpiedPointers {
    const PF_Pixel* color = nullptr;
    const PF_Pixel* srcPixels = nullptr;
    PF_Pixel* dstPixels = nullptr;
    void* context = nullptr;
};
const SpiedPointers& Spied();

// The spy's own functions, which each platform's binding puts in front of
// the engine library's.
std::int32_t FILTER_CALL SpyInitPlugin(std::int32_t reserved);
std::int32_t FILTER_CALL SpySetParameters(std::int32_t width, std::int32_t height, std::int32_t scanline,
                                          float vaskIntensity, float traceLength, float oscillate,
                                          float frequency, float phase, float zoomIntensity,
                                          float desaturate, float windIntensity, float windDirection,
                                          float randomizeZoom, float zoomCenterX, float zoomCenterY,
                                          const PF_Pixel* color, float areaColor);
std::int32_t FILTER_CALL SpyProcessFrame(const PF_Pixel* srcPixels, PF_Pixel* dstPixels,
                                         std::int32_t srcScanline, std::int32_t dstScanline,
                                         std::int32_t width, std::int32_t height,
                                         Filter_FetchFrameProc fetchFrame,
                                         Filter_ReleaseFrameProc releaseFrame, void* context,
                                         std::int32_t frameIndex, std::int32_t frameCount);

// The engine library's own functions, past the spy, for rendering directly.
struct EngineLibrary {
    decltype(&Filter_InitPlugin) InitPlugin;
    decltype(&Filter_SetParameters) SetParameters;
    decltype(&Filter_ProcessFrame) ProcessFrame;
};
const EngineLibrary& Engine();
