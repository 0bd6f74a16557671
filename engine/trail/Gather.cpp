/*
 * Gathers the trail frames that the composite reads. ComputeFrameOffsets turns the oscillating
 * trace length into a frame offset for each trail frame. GatherTrailFrames clamps each offset into
 * the clip, fetches that frame through the host's callback and converts its pixels into the
 * matching history entry, spreading the rows over the pool. Conversion drops each pixel's alpha
 * and keeps red, green and blue, with a byte-shuffle path when the processor has SSSE3.
 * ComputeFrameOffsets has to run before GatherTrailFrames, because the gather reads
 * engine.frameOffsets.
 */
#include "Gather.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "EngineOptions.h"
#include "Numeric.h"
#include "WorkerPool.h"

void ComputeFrameOffsets(EngineState& engine, std::int32_t frameIndex) {
    const WorkingValues& v = engine.values;
    const float s = static_cast<float>(frameIndex / 100.0);
    const float m = static_cast<float>(double{s} * v.oscRate + v.oscPhase);
    const float wave = static_cast<float>(std::sin(double{m}));
    // The step oscillates around traceLength: a wave of 0.5, amplitude 2 and trace length 3 give a
    // step of 4.
    const double step = double{wave} * v.oscAmplitude + v.traceLength;
    // Offset i is i steps, truncated: a step of 2.5 gives 0, 2, 5, 7 for frames 0 to 3.
    for (std::int32_t i = 0; i <= v.trailCount; ++i)
        engine.frameOffsets[i] = TruncateToInt32(i * step);
}

std::int32_t ClampFrameOffset(std::int32_t offset, std::int32_t frameIndex,
                              std::int32_t frameCount) {
    // The offsets are relative to the current frame, so they are kept inside frames 0..frameCount
    // - 1: for index 10 of 12, hi is 1 and lo is -10, and an offset of 5 becomes 1.
    const std::int32_t hi = WrapToInt32(std::int64_t{frameCount} - frameIndex - 1);
    const std::int32_t lo = WrapToInt32(-std::int64_t{frameIndex});
    if (offset >= hi) offset = hi;
    // The lower bound is applied last, so it wins when the range is empty: with frameCount 0 and
    // index 0, hi is -1, lo is 0, and the result is 0.
    if (offset < lo) offset = lo;
    return offset;
}

namespace {

// Red, green and blue of each pixel of a row; the row a history image keeps.
using ConvertRowFn = void (*)(const PF_Pixel* in, std::uint8_t* out, std::int32_t width);

void ConvertRowPortable(const PF_Pixel* in, std::uint8_t* out, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x) {
        out[3 * x + 0] = in[x].red;
        out[3 * x + 1] = in[x].green;
        out[3 * x + 2] = in[x].blue;
    }
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
// Four pixels at a time: 16 bytes in, 12 out. Each store writes 4 bytes past
// its 12, which the next store overwrites; the last pixels go one by one, so
// nothing past the row's width is touched.
__attribute__((target("ssse3"))) void ConvertRowShuffled(const PF_Pixel* in, std::uint8_t* out,
                                                        std::int32_t width) {
    const __m128i dropAlpha = _mm_setr_epi8(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, -1, -1, -1, -1);
    std::int32_t x = 0;
    // Each 16-byte store has to stay inside the row's 3 * width bytes; x + 6 <= width keeps 3x +
    // 16 within 3x + 18. For width 10, stores run at x = 0 and 4, and the last 2 pixels go one by
    // one.
    for (; x + 6 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), _mm_shuffle_epi8(pixels, dropAlpha));
    }
    // Converts the pixels the vector loop left, from 0 to 5 of them.
    ConvertRowPortable(in + x, out + 3 * x, width - x);
}
#endif

ConvertRowFn ChooseConvertRow() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    if (EngineShuffles()) return ConvertRowShuffled;
#endif
    return ConvertRowPortable;
}

void ConvertRows(const PF_Pixel* pixels, std::int32_t scanline, std::int32_t width,
                 TIppiImage& into, std::int32_t y0, std::int32_t y1) {
    const ConvertRowFn convert = ChooseConvertRow();
    // The row step is scanline / 4 pixels, worked in 64 bits so j * scanline cannot overflow.
    for (std::int32_t j = y0; j < y1; ++j)
        convert(pixels + std::int64_t{j} * scanline / 4, into.data + std::ptrdiff_t{j} * into.stride, width);
}

void ConvertFrame(WorkerPool& pool, const PF_Pixel* pixels, std::int32_t scanline,
                  std::int32_t width, std::int32_t height, TIppiImage& into, bool& black) {
    // Only the overlap of the fetched frame and the history image is converted; a negative width
    // or height converts nothing.
    const std::int32_t w = std::clamp(width, 0, into.width), h = std::clamp(height, 0, into.height);
    // What the frame does not cover must read black, as the entry did.
    if (black && (w < into.width || h < into.height)) std::fill_n(into.data, into.bufferSize, 0);
    // From here on the entry's buffer holds the frame, so it is no longer read as the black row.
    black = false;
    pool.RunRows(h, [&](std::int32_t y0, std::int32_t y1) { ConvertRows(pixels, scanline, w, into, y0, y1); });
}

}  // namespace

void GatherTrailFrames(EngineState& engine, WorkerPool& pool, Filter_FetchFrameProc fetchFrame,
                       Filter_ReleaseFrameProc releaseFrame, void* context) {
    for (std::int32_t i = 0; i <= engine.values.trailCount; ++i) {
        const std::int32_t offset = ClampFrameOffset(
            engine.frameOffsets[i], engine.currentFrameIndex, engine.currentFrameCount);
        std::int32_t width = 0, height = 0, scanline = 0;
        PF_Pixel* pixels = nullptr;
        void* handle = nullptr;
        // A fetch that returns -1 leaves the history entry and its black flag as they were, and
        // nothing is released.
        if (fetchFrame(context, offset, &width, &height, &scanline, &pixels, &handle) == -1)
            continue;
        // When a fetch succeeds but gives no pixels, the entry keeps its contents, but the handle
        // is still released.
        if (pixels)
            ConvertFrame(pool, pixels, scanline, width, height, *engine.FrameHistory[i],
                         engine.historyBlack[i]);
        releaseFrame(context, handle);
    }
}
