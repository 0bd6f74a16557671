/*
 * The Linux binding of the engine spy. The executable defines the engine's three function names
 * with default visibility, so the plug-in module's calls resolve to these definitions, and each
 * one forwards to its Spy function. Engine() looks up the library's own copies on the
 * already-loaded engine library, which lets the spy pass calls on without reaching itself again.
 */
#include "EngineSpy.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void* EngineSymbol(const char* name) {
    // RTLD_NOLOAD returns a handle only if the library is already loaded. Searching that handle
    // rather than the global scope finds the library's definitions, not the executable's.
    void* library = dlopen("libKestroVaskLib.so", RTLD_NOW | RTLD_NOLOAD);
    void* symbol = library ? dlsym(library, name) : nullptr;
    if (!symbol) {
        std::fprintf(stderr, "engine library has no %s loaded\n", name);
        // A missing symbol ends the whole test run with this message instead of leaving a null
        // pointer to call later.
        std::abort();
    }
    return symbol;
}

}  // namespace

const EngineLibrary& Engine() {
    // Resolved on the first call only, so the engine library must be loaded by then.
    static const EngineLibrary engine = {
        reinterpret_cast<decltype(&Filter_InitPlugin)>(EngineSymbol("Filter_InitPlugin")),
        reinterpret_cast<decltype(&Filter_SetParameters)>(EngineSymbol("Filter_SetParameters")),
        reinterpret_cast<decltype(&Filter_ProcessFrame)>(EngineSymbol("Filter_ProcessFrame")),
    };
    return engine;
}

// The executable's exports, which the module binds ahead of the library's.
extern "C" {

// Marked extern "C" so the name is unmangled and matches the symbol the module imports.
__attribute__((visibility("default"))) std::int32_t Filter_InitPlugin(std::int32_t reserved) {
    return SpyInitPlugin(reserved);
}

__attribute__((visibility("default"))) std::int32_t Filter_SetParameters(
    std::int32_t width, std::int32_t height, std::int32_t scanline, float vaskIntensity,
    float traceLength, float oscillate, float frequency, float phase, float zoomIntensity,
    float desaturate, float windIntensity, float windDirection, float randomizeZoom,
    float zoomCenterX, float zoomCenterY, const PF_Pixel* color, float areaColor) {
    return SpySetParameters(width, height, scanline, vaskIntensity, traceLength, oscillate, frequency,
                            phase, zoomIntensity, desaturate, windIntensity, windDirection, randomizeZoom,
                            zoomCenterX, zoomCenterY, color, areaColor);
}

__attribute__((visibility("default"))) std::int32_t Filter_ProcessFrame(
    const PF_Pixel* srcPixels, PF_Pixel* dstPixels, std::int32_t srcScanline,
    std::int32_t dstScanline, std::int32_t width, std::int32_t height,
    Filter_FetchFrameProc fetchFrame, Filter_ReleaseFrameProc releaseFrame, void* context,
    std::int32_t frameIndex, std::int32_t frameCount) {
    return SpyProcessFrame(srcPixels, dstPixels, srcScanline, dstScanline, width, height, fetchFrame,
                           releaseFrame, context, frameIndex, frameCount);
}

}  // extern "C"
