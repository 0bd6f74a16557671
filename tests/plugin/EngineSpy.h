#pragma once

// The test executable exports its own Filter_InitPlugin, Filter_SetParameters
// and Filter_ProcessFrame, which the dynamic linker binds ahead of the engine
// library's when it loads the plug-in module. Each call shows in the active
// host's call record, then goes on to the engine:
//   "Filter_InitPlugin(0)"
//   "Filter_SetParameters(640x480, 2560)"                  size, scanline
//   "Filter_ProcessFrame(640x480, 2560 -> 2564, frame 2 of 5)"
//        size, srcScanline -> dstScanline, frameIndex of frameCount

#include "KestroVaskLib.h"

// Pointers the last calls carried.
struct SpiedPointers {
    const PF_Pixel* color = nullptr;
    const PF_Pixel* srcPixels = nullptr;
    PF_Pixel* dstPixels = nullptr;
    void* context = nullptr;
};
const SpiedPointers& Spied();

// The engine library's own functions, past the spy, for rendering directly.
struct EngineLibrary {
    decltype(&Filter_InitPlugin) InitPlugin;
    decltype(&Filter_SetParameters) SetParameters;
    decltype(&Filter_ProcessFrame) ProcessFrame;
};
const EngineLibrary& Engine();
