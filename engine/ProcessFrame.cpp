/*
 * Renders one host frame: it refuses unless the engine is ready for this size, then computes
 * offsets, gathers the trail, composites it, stores the result as history frame 0 and writes it to
 * the host.
 */
#include "Composite.h"
#include "Engine.h"
#include "Gather.h"

int ProcessEngineFrame(PF_Pixel* dstPixels, std::int32_t dstScanline, std::int32_t width,
                       std::int32_t height, Filter_FetchFrameProc fetchFrame,
                       Filter_ReleaseFrameProc releaseFrame, void* context,
                       std::int32_t frameIndex, std::int32_t frameCount) {
    if (!Engine.ready || width != Engine.frameWidth || height != Engine.frameHeight) return -1;
    if ((!dstPixels && width > 0 && height > 0) || !fetchFrame || !releaseFrame) return -1;

    Engine.currentFrameIndex = frameIndex;
    Engine.currentFrameCount = frameCount;
    ComputeFrameOffsets(Engine, frameIndex);
    GatherTrailFrames(Engine, fetchFrame, releaseFrame, context);
    CompositeTrail(Engine);
    // Copied before writing, so the next frame's trail starts with this output.
    Engine.FrameHistory[0]->CopyFrom(Engine.OutputImage);
    if (!Engine.FrameHistory[0]->data) {
        Engine.ready = false;  // no memory for the history: refuse until set up again
        return -1;
    }
    WriteOutput(Engine.OutputImage, dstPixels, dstScanline);
    return 0;
}
