#include "EngineSpy.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kvhost/EffectHost.h"

namespace {

SpiedPointers spied;

void* EngineSymbol(const char* name) {
    void* library = dlopen("libKestroVaskLib.so", RTLD_NOW | RTLD_NOLOAD);
    void* symbol = library ? dlsym(library, name) : nullptr;
    if (!symbol) {
        std::fprintf(stderr, "engine library has no %s loaded\n", name);
        std::abort();
    }
    return symbol;
}

void Record(const std::string& call) {
    if (kvhost::EffectHost* host = kvhost::EffectHost::Active()) {
        host->Record(call);
    }
}

std::string Size(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

const SpiedPointers& Spied() { return spied; }

const EngineLibrary& Engine() {
    static const EngineLibrary engine = {
        reinterpret_cast<decltype(&Filter_InitPlugin)>(EngineSymbol("Filter_InitPlugin")),
        reinterpret_cast<decltype(&Filter_SetParameters)>(EngineSymbol("Filter_SetParameters")),
        reinterpret_cast<decltype(&Filter_ProcessFrame)>(EngineSymbol("Filter_ProcessFrame")),
    };
    return engine;
}

extern "C" {

__attribute__((visibility("default"))) std::int32_t Filter_InitPlugin(std::int32_t reserved) {
    Record("Filter_InitPlugin(" + std::to_string(reserved) + ")");
    return Engine().InitPlugin(reserved);
}

__attribute__((visibility("default"))) std::int32_t Filter_SetParameters(
    std::int32_t width, std::int32_t height, std::int32_t scanline, float vaskIntensity,
    float traceLength, float oscillate, float frequency, float phase, float zoomIntensity,
    float desaturate, float windIntensity, float windDirection, float randomizeZoom,
    float zoomCenterX, float zoomCenterY, const PF_Pixel* color, float areaColor) {
    Record("Filter_SetParameters(" + Size(width, height) + ", " + std::to_string(scanline) + ")");
    spied.color = color;
    return Engine().SetParameters(width, height, scanline, vaskIntensity, traceLength, oscillate,
                                  frequency, phase, zoomIntensity, desaturate, windIntensity,
                                  windDirection, randomizeZoom, zoomCenterX, zoomCenterY, color,
                                  areaColor);
}

__attribute__((visibility("default"))) std::int32_t Filter_ProcessFrame(
    const PF_Pixel* srcPixels, PF_Pixel* dstPixels, std::int32_t srcScanline,
    std::int32_t dstScanline, std::int32_t width, std::int32_t height,
    Filter_FetchFrameProc fetchFrame, Filter_ReleaseFrameProc releaseFrame, void* context,
    std::int32_t frameIndex, std::int32_t frameCount) {
    Record("Filter_ProcessFrame(" + Size(width, height) + ", " + std::to_string(srcScanline) +
           " -> " + std::to_string(dstScanline) + ", frame " + std::to_string(frameIndex) +
           " of " + std::to_string(frameCount) + ")");
    spied.srcPixels = srcPixels;
    spied.dstPixels = dstPixels;
    spied.context = context;
    return Engine().ProcessFrame(srcPixels, dstPixels, srcScanline, dstScanline, width, height,
                                 fetchFrame, releaseFrame, context, frameIndex, frameCount);
}

}  // extern "C"
