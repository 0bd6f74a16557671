// What the spy does with each call, on every platform: record it in the
// active host's call log, keep the pointers it carried, pass it on.
#include <cstdint>
#include <string>

#include "EngineSpy.h"
#include "kvhost/EffectHost.h"

namespace {

// Shared by all calls. Each call overwrites only the pointers it carries, so color from
// SetParameters survives later ProcessFrame calls.
SpiedPointers spied;

void Record(const std::string& call) {
    // With no active host the call is not recorded but is still passed on.
    if (kvhost::EffectHost* host = kvhost::EffectHost::Active()) {
        host->Record(call);
    }
}

std::string Size(std::int32_t width, std::int32_t height) {
    // For example, 640 and 480 give "640x480".
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

const SpiedPointers& Spied() { return spied; }

std::int32_t FILTER_CALL SpyInitPlugin(std::int32_t reserved) {
    Record("Filter_InitPlugin(" + std::to_string(reserved) + ")");
    // The call goes through Engine() rather than by the engine's name, which here resolves to the
    // spy and would recurse.
    return Engine().InitPlugin(reserved);
}

std::int32_t FILTER_CALL SpySetParameters(std::int32_t width, std::int32_t height, std::int32_t scanline,
                                          float vaskIntensity, float traceLength, float oscillate,
                                          float frequency, float phase, float zoomIntensity,
                                          float desaturate, float windIntensity, float windDirection,
                                          float randomizeZoom, float zoomCenterX, float zoomCenterY,
                                          const PF_Pixel* color, float areaColor) {
    Record("Filter_SetParameters(" + Size(width, height) + ", " + std::to_string(scanline) + ")");
    // Only the address is kept, not the pixel it points to.
    spied.color = color;
    return Engine().SetParameters(width, height, scanline, vaskIntensity, traceLength, oscillate, frequency,
                                  phase, zoomIntensity, desaturate, windIntensity, windDirection,
                                  randomizeZoom, zoomCenterX, zoomCenterY, color, areaColor);
}

std::int32_t FILTER_CALL SpyProcessFrame(const PF_Pixel* srcPixels, PF_Pixel* dstPixels,
                                         std::int32_t srcScanline, std::int32_t dstScanline,
                                         std::int32_t width, std::int32_t height,
                                         Filter_FetchFrameProc fetchFrame,
                                         Filter_ReleaseFrameProc releaseFrame, void* context,
                                         std::int32_t frameIndex, std::int32_t frameCount) {
    // Recorded before forwarding, so the call is logged even if the engine fails it.
    Record("Filter_ProcessFrame(" + Size(width, height) + ", " + std::to_string(srcScanline) + " -> " +
           std::to_string(dstScanline) + ", frame " + std::to_string(frameIndex) + " of " +
           std::to_string(frameCount) + ")");
    spied.srcPixels = srcPixels;
    spied.dstPixels = dstPixels;
    spied.context = context;
    // The engine's status is returned unchanged, so the module sees the same result as without the
    // spy.
    return Engine().ProcessFrame(srcPixels, dstPixels, srcScanline, dstScanline, width, height, fetchFrame,
                                 releaseFrame, context, frameIndex, frameCount);
}
