// The vector kernel: eight pixels of a tile row at a time, in double lanes,
// with the same operations in the same order as the portable kernel, so the
// bytes come out the same. x + dx k is fused: dx k is exact (24 by 7 bits),
// so fusing rounds once where the plain form rounds once too.
#include "Composite.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// GCC 12's intrinsics headers trip this warning on their own placeholders.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <algorithm>

#include "EngineState.h"
#include "Numeric.h"

// Enables AVX-512 code generation on the marked functions only, so the rest of the file builds for
// the baseline target.
#define KV_AVX512 __attribute__((target("avx512f,avx512vl")))

namespace {

// Narrows each double lane to float and widens it back, so the lanes hold exactly the float value
// after each step.
KV_AVX512 inline __m512d RoundToFloat(__m512d v) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(v)); }

// Extracts one 8-bit channel from each packed pixel: shift 0 gives the lowest byte, 8 the next, 16
// the third.
KV_AVX512 inline __m256i Channel(__m256i pixels, int shift) {
    return _mm256_and_si256(_mm256_srli_epi32(pixels, shift), _mm256_set1_epi32(0xFF));
}

// The running values (floats, held in double lanes) with the lanes of `in`
// blended with the sample.
KV_AVX512 inline __m512d Blend(__m512d acc, __mmask8 in, __m512d sample, __m512d weight, __m512d keep) {
    // sample × weight + acc × keep, rounded to float; lanes outside `in` keep acc unchanged.
    const __m512d blended = _mm512_add_pd(_mm512_mul_pd(sample, weight), _mm512_mul_pd(acc, keep));
    return _mm512_mask_mov_pd(acc, in, RoundToFloat(blended));
}

// What one trail frame's blend step needs, in lanes.
struct FrameLanes {
    // k is the trail index and f its treat factor, each broadcast to every lane.
    __m512d k, f;
    __m256i width, height, stride;
    const std::uint8_t* pixels;
};

// kTreat is fixed at compile time, so the desaturation step is absent from the loop when it is
// off.
template <bool kTreat>
KV_AVX512 void BlendFrames(const CompositeJob& job, const TileRect& tile, TileScratch& scratch,
                           std::int32_t kHigh, std::int32_t kLow) {
    const WorkingValues& v = job.values;
    // Only entries kLow..kHigh are filled, and only those are read.
    FrameLanes frames[kHistorySize];
    for (std::int32_t k = kLow; k <= kHigh; ++k) {
        const TrailFrame& h = job.frames[k];
        frames[k] = {_mm512_set1_pd(k), _mm512_set1_pd(job.treatFactor[k]), _mm256_set1_epi32(h.width),
                     _mm256_set1_epi32(h.height), _mm256_set1_epi32(h.stride), h.pixels};
    }
    // Lane i holds offset i, so x starts as tile.x0 + i and moves 8 columns per step.
    const __m512d lanes = _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i three = _mm256_set1_epi32(3);
    const __m512d weight = _mm512_set1_pd(v.blendWeight);
    const __m512d keep = _mm512_set1_pd(1 - double{v.blendWeight});
    const __m256i keyRed = _mm256_set1_epi32(v.keyRed), keyGreen = _mm256_set1_epi32(v.keyGreen),
                  keyBlue = _mm256_set1_epi32(v.keyBlue);
    const __m512d keyRedD = _mm512_set1_pd(v.keyRed), keyGreenD = _mm512_set1_pd(v.keyGreen),
                  keyBlueD = _mm512_set1_pd(v.keyBlue);
    // The tolerance is truncated to an integer and compared with <= against the integer channel
    // distance.
    const __m256i tolerance = _mm256_set1_epi32(TruncateToInt32(v.colorTolerance));
    const std::int32_t tileWidth = tile.x1 - tile.x0;

    for (std::int32_t y = tile.y0; y < tile.y1; ++y) {
        const __m512d yd = _mm512_set1_pd(y);
        // The scratch arrays hold the tile row by row, with tileWidth entries per row.
        const std::size_t row = static_cast<std::size_t>(y - tile.y0) * tileWidth;
        __m512d x = _mm512_add_pd(_mm512_set1_pd(tile.x0), lanes);
        for (std::int32_t c = 0; c < tileWidth; c += 8, x = _mm512_add_pd(x, _mm512_set1_pd(8))) {
            const std::size_t i = row + c;
            // The last group of a row may be partial: with tileWidth 13 and c = 8, min(8, 5) = 5
            // gives mask 0b11111, and masked loads and stores touch only those five entries.
            const __mmask8 live = static_cast<__mmask8>((1u << std::min(8, tileWidth - c)) - 1);
            const __m512d dx = _mm512_cvtps_pd(_mm256_maskz_loadu_ps(live, &scratch.dx[i]));
            const __m512d dy = _mm512_cvtps_pd(_mm256_maskz_loadu_ps(live, &scratch.dy[i]));
            __m512d accR = _mm512_cvtps_pd(_mm256_maskz_loadu_ps(live, &scratch.red[i]));
            __m512d accG = _mm512_cvtps_pd(_mm256_maskz_loadu_ps(live, &scratch.green[i]));
            __m512d accB = _mm512_cvtps_pd(_mm256_maskz_loadu_ps(live, &scratch.blue[i]));
            // Trail frames go from kHigh down to kLow; each blend starts from the previous result,
            // so the order changes the bytes.
            for (std::int32_t k = kHigh; k >= kLow; --k) {
                const FrameLanes& h = frames[k];
                // The sample position is x + dx·k, truncated toward zero.
                const __m256i sx = _mm512_cvttpd_epi32(_mm512_fmadd_pd(dx, h.k, x));
                const __m256i sy = _mm512_cvttpd_epi32(_mm512_fmadd_pd(dy, h.k, yd));
                // An unsigned compare turns negative coordinates into huge values, so one compare
                // per axis checks both ends; a lane must be live and in range on both axes.
                const __mmask8 in = _mm256_mask_cmplt_epu32_mask(
                    _mm256_mask_cmplt_epu32_mask(live, sx, h.width), sy, h.height);
                // No lane lands inside this frame, so it adds nothing.
                if (!in) continue;
                // Byte offset sy·stride + 3·sx, three bytes per pixel; the gather uses scale 1, so
                // offsets are in bytes.
                const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(sy, h.stride), _mm256_mullo_epi32(sx, three));
                const __m256i pixels = _mm256_mmask_i32gather_epi32(_mm256_setzero_si256(), in, at, h.pixels, 1);
                const __m256i ri = Channel(pixels, 0), gi = Channel(pixels, 8), bi = Channel(pixels, 16);
                __m512d r = _mm512_cvtepi32_pd(ri), g = _mm512_cvtepi32_pd(gi), b = _mm512_cvtepi32_pd(bi);
                if constexpr (kTreat) {
                    // Luma is summed green, red, then blue, rounded to float once.
                    const __m512d luma = RoundToFloat(_mm512_add_pd(
                        _mm512_add_pd(_mm512_mul_pd(_mm512_set1_pd(0.587), g), _mm512_mul_pd(_mm512_set1_pd(0.299), r)),
                        _mm512_mul_pd(_mm512_set1_pd(0.114), b)));
                    const __m256i dist = _mm256_add_epi32(
                        _mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(ri, keyRed)),
                                         _mm256_abs_epi32(_mm256_sub_epi32(gi, keyGreen))),
                        _mm256_abs_epi32(_mm256_sub_epi32(bi, keyBlue)));
                    // Pixels within the tolerance of the key colour move toward the key instead of
                    // toward gray.
                    const __mmask8 toKey = _mm256_cmple_epi32_mask(dist, tolerance);
                    const __m512d tr = _mm512_mask_blend_pd(toKey, luma, keyRedD);
                    const __m512d tg = _mm512_mask_blend_pd(toKey, luma, keyGreenD);
                    const __m512d tb = _mm512_mask_blend_pd(toKey, luma, keyBlueD);
                    // Moves each channel toward its target by f: r = 100, target 200, f = 0.25
                    // gives 125.
                    r = RoundToFloat(_mm512_add_pd(r, _mm512_mul_pd(_mm512_sub_pd(tr, r), h.f)));
                    g = RoundToFloat(_mm512_add_pd(g, _mm512_mul_pd(_mm512_sub_pd(tg, g), h.f)));
                    b = RoundToFloat(_mm512_add_pd(b, _mm512_mul_pd(_mm512_sub_pd(tb, b), h.f)));
                }
                accR = Blend(accR, in, r, weight, keep);
                accG = Blend(accG, in, g, weight, keep);
                accB = Blend(accB, in, b, weight, keep);
            }
            // Narrows back to float and stores only the live lanes.
            _mm256_mask_storeu_ps(&scratch.red[i], live, _mm512_cvtpd_ps(accR));
            _mm256_mask_storeu_ps(&scratch.green[i], live, _mm512_cvtpd_ps(accG));
            _mm256_mask_storeu_ps(&scratch.blue[i], live, _mm512_cvtpd_ps(accB));
        }
    }
}

void BlendFramesVector(const CompositeJob& job, const TileRect& tile, TileScratch& scratch,
                       std::int32_t kHigh, std::int32_t kLow) {
    // A nonzero desaturate selects the variant with the treat step.
    if (job.values.desaturate != 0)
        BlendFrames<true>(job, tile, scratch, kHigh, kLow);
    else
        BlendFrames<false>(job, tile, scratch, kHigh, kLow);
}

}  // namespace

BlendFrameKernel BlendFrameAvx512() {
    // Checked once, on the first call; null is returned unless the processor has both AVX-512F and
    // AVX-512VL.
    static const bool supported = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    return supported ? BlendFramesVector : nullptr;
}

#else

// Builds that are not x86-64 with GCC or Clang have no AVX-512 kernel.
BlendFrameKernel BlendFrameAvx512() { return nullptr; }

#endif
