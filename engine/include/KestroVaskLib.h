/*
 * KestroVaskLib: the trail engine's C interface.
 *
 * Calling order: Filter_InitPlugin once; then per frame Filter_SetParameters
 * followed by Filter_ProcessFrame with the same width and height;
 * Filter_FinalizePlugin, if at all, last (Filter_InitPlugin may start afresh).
 *
 * Threading: the engine keeps one process-wide state shared by every caller.
 * Calls must not overlap; the fetch and release callbacks run nested inside
 * Filter_ProcessFrame on the calling thread and must not call back into it.
 *
 * Ownership: every pixel buffer belongs to the caller. The engine keeps no
 * caller pointer past a call and never dereferences `context`.
 *
 * Results: 0 on success, -1 when a call cannot be carried out.
 */
#ifndef KESTROVASKLIB_H
#define KESTROVASKLIB_H

#include <stdint.h>

#if defined(_WIN32)
#define FILTER_CALL __cdecl
#if defined(KESTROVASKLIB_BUILD)
#define FILTER_API __declspec(dllexport)
#else
#define FILTER_API __declspec(dllimport)
#endif
#else
#define FILTER_CALL
#define FILTER_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The host's 8-bit pixel: alpha, red, green, blue. */
#ifndef PF_PIXEL_DECLARED
#define PF_PIXEL_DECLARED
typedef struct PF_Pixel {
    uint8_t alpha;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
} PF_Pixel;
#endif

/*
 * Delivers the frame `frameOffset` frames from the current one (negative:
 * earlier). Return -1 when no frame is delivered: the engine then reads no
 * out-value and calls no release, so the callback frees what it took itself.
 * Any other result (0 by convention) must set *handle and *pixels, and with
 * pixels also *width, *height and *scanline (bytes per row). Null pixels mean
 * a frame without pixels. The pixels stay valid until the release.
 */
typedef int32_t(FILTER_CALL* Filter_FetchFrameProc)(void* context, int32_t frameOffset,
                                                    int32_t* width, int32_t* height,
                                                    int32_t* scanline, PF_Pixel** pixels,
                                                    void** handle);

/*
 * Gives back a delivered frame. Called exactly once for every fetch that did
 * not return -1, before the next fetch. Its result (0, or -1 on an error of
 * the caller's side) is ignored.
 */
typedef int32_t(FILTER_CALL* Filter_ReleaseFrameProc)(void* context, void* handle);

/*
 * Creates the 101 empty history images and resets the frame position.
 * `reserved` is ignored. A second call releases the images it replaces.
 */
FILTER_API int32_t FILTER_CALL Filter_InitPlugin(int32_t reserved);

/*
 * Sets the frame size and the effect parameters for the next frame and gives
 * every history image a black frame of that size. `scanline` is not used.
 * `color` is read once during the call (its alpha ignored). Angles and points
 * come as 16.16 fixed-point numbers carried in floats.
 * -1: not initialised, a negative size, a null `color`, or no memory; the
 * next Filter_ProcessFrame is then refused until a call succeeds.
 */
FILTER_API int32_t FILTER_CALL Filter_SetParameters(
    int32_t width, int32_t height, int32_t scanline, float vaskIntensity, float traceLength,
    float oscillate, float frequency, float phase, float zoomIntensity, float desaturate,
    float windIntensity, float windDirection, float randomizeZoom, float zoomCenterX,
    float zoomCenterY, const PF_Pixel* color, float areaColor);

/*
 * Composites the trail into `dstPixels` (height rows of width opaque pixels;
 * row j starts at pixel index (j * dstScanline) / 4; bytes past the width are
 * not written). Frames frameIndex + offset are fetched one at a time, with
 * offsets clamped to 0 .. frameCount - 1. `srcPixels` and `srcScanline` are
 * not read. -1, with nothing written: a size other than the last one set, or
 * no successful Filter_SetParameters since start or since a failure.
 */
FILTER_API int32_t FILTER_CALL Filter_ProcessFrame(
    const PF_Pixel* srcPixels, PF_Pixel* dstPixels, int32_t srcScanline, int32_t dstScanline,
    int32_t width, int32_t height, Filter_FetchFrameProc fetchFrame,
    Filter_ReleaseFrameProc releaseFrame, void* context, int32_t frameIndex, int32_t frameCount);

/* Deletes the history images. */
FILTER_API int32_t FILTER_CALL Filter_FinalizePlugin(void);

#ifdef __cplusplus
}
#endif

#endif /* KESTROVASKLIB_H */
