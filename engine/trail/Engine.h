#pragma once

#include "EngineState.h"

// The engine's operations behind the C interface; each may throw
// std::bad_alloc, which the interface turns into -1.

int InitEngine();
int SetEngineParameters(const FilterParameters& parameters);
int ProcessEngineFrame(PF_Pixel* dstPixels, std::int32_t dstScanline, std::int32_t width,
                       std::int32_t height, Filter_FetchFrameProc fetchFrame,
                       Filter_ReleaseFrameProc releaseFrame, void* context,
                       std::int32_t frameIndex, std::int32_t frameCount);
int FinalizeEngine();
