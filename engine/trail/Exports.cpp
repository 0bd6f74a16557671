// The C boundary: no exception leaves it.
#include <new>

#include "Engine.h"

namespace {

// Turns any exception from the engine, std::bad_alloc included, into -1, so none crosses the C
// boundary.
template <typename F>
std::int32_t Guarded(F&& f) {
    try {
        // The engine's own return value passes through unchanged on success.
        return f();
    } catch (...) {
        return -1;
    }
}

}  // namespace

extern "C" {

FILTER_API std::int32_t FILTER_CALL Filter_InitPlugin(std::int32_t /*reserved*/) {
    // The reserved argument is not read.
    return Guarded([] { return InitEngine(); });
}

FILTER_API std::int32_t FILTER_CALL Filter_SetParameters(
    std::int32_t width, std::int32_t height, std::int32_t scanline, float vaskIntensity,
    float traceLength, float oscillate, float frequency, float phase, float zoomIntensity,
    float desaturate, float windIntensity, float windDirection, float randomizeZoom,
    float zoomCenterX, float zoomCenterY, const PF_Pixel* color, float areaColor) {
    // Packs the 17 arguments in declaration order, which has to match the field order of
    // FilterParameters for the aggregate initialisation to fill the right fields.
    const FilterParameters p{width,         height,        scanline,      vaskIntensity,
                             traceLength,   oscillate,     frequency,     phase,
                             zoomIntensity, desaturate,    windIntensity, windDirection,
                             randomizeZoom, zoomCenterX,   zoomCenterY,   color,
                             areaColor};
    return Guarded([&] { return SetEngineParameters(p); });
}

FILTER_API std::int32_t FILTER_CALL Filter_ProcessFrame(
    const PF_Pixel* /*srcPixels*/, PF_Pixel* dstPixels, std::int32_t /*srcScanline*/,
    std::int32_t dstScanline, std::int32_t width, std::int32_t height,
    Filter_FetchFrameProc fetchFrame, Filter_ReleaseFrameProc releaseFrame, void* context,
    std::int32_t frameIndex, std::int32_t frameCount) {
    // The source pixels and source scanline are not passed on: trail frames arrive through
    // fetchFrame instead.
    return Guarded([&] {
        return ProcessEngineFrame(dstPixels, dstScanline, width, height, fetchFrame, releaseFrame,
                                  context, frameIndex, frameCount);
    });
}

FILTER_API std::int32_t FILTER_CALL Filter_FinalizePlugin(void) {
    // Finalisation goes through the same guard, so a throw there also returns -1.
    return Guarded([] { return FinalizeEngine(); });
}

}  // extern "C"
