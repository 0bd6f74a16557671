#pragma once

#include <cstdint>

#include "EngineState.h"

class WorkerPool;

// frameOffsets[0..trailCount] := i * t truncated, where the step t oscillates
// with the frame index around traceLength.
void ComputeFrameOffsets(EngineState& engine, std::int32_t frameIndex);

// The offset clamped so that frameIndex + offset lies in 0..frameCount - 1;
// the lower bound wins when the two cross. 32-bit wrapping arithmetic.
std::int32_t ClampFrameOffset(std::int32_t offset, std::int32_t frameIndex,
                              std::int32_t frameCount);

// Fetches trail frames 0..trailCount into FrameHistory on the calling thread,
// converting each delivered frame (on the pool) before it is released and the
// next one fetched. A refused fetch, or one without pixels, leaves its entry
// as it was; a frame smaller than the entry fills only its own part.
void GatherTrailFrames(EngineState& engine, WorkerPool& pool, Filter_FetchFrameProc fetchFrame,
                       Filter_ReleaseFrameProc releaseFrame, void* context);
