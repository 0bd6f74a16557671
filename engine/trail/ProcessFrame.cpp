/*
 * Renders one output frame from the shared Engine state: frame offsets, then trail frames gathered
 * into the history and composited, the composite kept as history entry 0 and written to the
 * destination. A worker pool sized by pixel count lives for the call.
 */
#include <algorithm>
#include <utility>

#include "Composite.h"
#include "EngineOptions.h"
#include "Engine.h"
#include "Gather.h"
#include "WorkerPool.h"

namespace {

// The composite becomes history entry 0 by trading buffers: both images have
// the frame's size and format.
void KeepCompositeAsNewestFrame() {
    TIppiImage& newest = *Engine.FrameHistory[0];
    TIppiImage& out = Engine.OutputImage;
    // Swapping rather than copying: OutputImage then holds entry 0's former buffer.
    std::swap(newest.data, out.data);
    std::swap(newest.dataView, out.dataView);
    Engine.historyBlack[0] = false;
}

}  // namespace

int ProcessEngineFrame(PF_Pixel* dstPixels, std::int32_t dstScanline, std::int32_t width,
                       std::int32_t height, Filter_FetchFrameProc fetchFrame,
                       Filter_ReleaseFrameProc releaseFrame, void* context,
                       std::int32_t frameIndex, std::int32_t frameCount) {
    // Parameters must have been set for this exact frame size; otherwise -1 is returned and
    // nothing changes.
    if (!Engine.ready || width != Engine.frameWidth || height != Engine.frameHeight) return -1;
    if ((!dstPixels && width > 0 && height > 0) || !fetchFrame || !releaseFrame) return -1;

    WorkerPool pool(EngineThreads(std::int64_t{width} * height));
    Engine.currentFrameIndex = frameIndex;
    Engine.currentFrameCount = frameCount;
    ComputeFrameOffsets(Engine, frameIndex);
    GatherTrailFrames(Engine, pool, fetchFrame, releaseFrame, context);
    CompositeTrail(Engine, pool);
    KeepCompositeAsNewestFrame();
    WriteOutput(*Engine.FrameHistory[0], dstPixels, dstScanline, pool);
    return 0;
}
