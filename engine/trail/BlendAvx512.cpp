// The AVX-512 kernels (tile set-up, blends, byte store): eight pixels of a
// tile row at a time, in double lanes, with the same operations in the same
// order as the portable kernels, so the bytes come out the same. A
// multiply-add is fused only where its product is exact, so that fusing
// rounds once where the plain form rounds once too:
// - x + dx k: dx k is 24 by 7 bits;
// - the treatment c + (t - c) f: t - c has at most 28 significant bits (the
//   target t is a byte, or the luma, which no channel exceeds sixteenfold),
//   f 24;
// - the blend s weight + a keep: s weight is float by float.
#include "VectorLanes.h"

#if defined(KV_VECTOR_KERNELS)

#include <algorithm>

#include "EngineState.h"

#define KV_AVX512 __attribute__((target("avx512f,avx512vl,avx512bw,avx512dq,avx512vbmi")))

namespace {

using namespace lanes;

KV_AVX512 inline __m512d RoundToFloat(__m512d v) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(v)); }

// Byte `channel` of each of eight 4-byte pixels, as doubles. The widened
// pixels' bytes 32 on are 0, and each lane's other seven bytes come from
// there: no byte mask, which a 32-bit build would assemble on the stack and
// load back only once the stores retire, every step.
KV_AVX512 inline __m512d Channel(__m256i pixels, int channel) {
    constexpr long long kZeros = 0x2020202020202000;
    const __m512i byteOfPixel =
        _mm512_add_epi64(_mm512_set_epi64(kZeros + 28, kZeros + 24, kZeros + 20, kZeros + 16, kZeros + 12,
                                          kZeros + 8, kZeros + 4, kZeros),
                         _mm512_set1_epi64(channel));
    return _mm512_cvtepi64_pd(_mm512_permutexvar_epi8(byteOfPixel, _mm512_zextsi256_si512(pixels)));
}

// What one trail frame's blend step needs, in lanes.
struct FrameLanes {
    __m512d k, f;
    __m256i width, height, stride;
    const std::uint8_t* pixels;
    std::int32_t rowStride;
};

// What every blend step of a frame needs, in lanes.
struct BlendLanes {
    KV_AVX512 explicit BlendLanes(const WorkingValues& v)
        : weight(_mm512_set1_pd(v.blendWeight)),
          keep(_mm512_set1_pd(1 - double{v.blendWeight})),
          keys(v),
          keyRedD(_mm512_set1_pd(v.keyRed)),
          keyGreenD(_mm512_set1_pd(v.keyGreen)),
          keyBlueD(_mm512_set1_pd(v.keyBlue)) {}

    __m512d weight, keep;
    KeyTest keys;
    __m512d keyRedD, keyGreenD, keyBlueD;
};

// Blends eight samples of one channel into the running values (floats) at
// `acc`, in the lanes of `in`.
KV_AVX512 inline void Blend(float* acc, __mmask8 in, __m512d sample, const BlendLanes& b) {
    // Lanes outside `in` read the row's other values or the scratch's spare
    // room, and are not stored.
    const __m512d kept = _mm512_mul_pd(_mm512_cvtps_pd(_mm256_loadu_ps(acc)), b.keep);
    _mm256_mask_storeu_ps(acc, in, _mm512_cvtpd_ps(_mm512_fmadd_pd(sample, b.weight, kept)));
}

// The channel c moved toward its target t by f: c + (t - c) f, rounded to float.
KV_AVX512 inline __m512d Treat(__m512d c, __m512d t, __m512d f) {
    return RoundToFloat(_mm512_fmadd_pd(_mm512_sub_pd(t, c), f, c));
}

// Colour treatment of eight samples (4-byte pixels: R, G, B and a byte that
// is not read) by the trail frame's factor f, then the blend of the lanes of
// `in` into the running values of pixel i on.
template <bool kTreat>
KV_AVX512 inline void TreatAndBlend(const BlendLanes& b, __m512d f, __mmask8 in, __m256i pixels,
                                    TileScratch& s, std::size_t i) {
    __m512d r = Channel(pixels, 0), g = Channel(pixels, 1), bl = Channel(pixels, 2);
    if constexpr (kTreat) {
        const __m512d luma = RoundToFloat(_mm512_add_pd(
            _mm512_add_pd(_mm512_mul_pd(_mm512_set1_pd(0.587), g), _mm512_mul_pd(_mm512_set1_pd(0.299), r)),
            _mm512_mul_pd(_mm512_set1_pd(0.114), bl)));
        const __mmask8 toGrey = _mm256_movepi32_mask(b.keys.Farther(pixels));
        r = Treat(r, _mm512_mask_blend_pd(toGrey, b.keyRedD, luma), f);
        g = Treat(g, _mm512_mask_blend_pd(toGrey, b.keyGreenD, luma), f);
        bl = Treat(bl, _mm512_mask_blend_pd(toGrey, b.keyBlueD, luma), f);
    }
    Blend(&s.red[i], in, r, b);
    Blend(&s.green[i], in, g, b);
    Blend(&s.blue[i], in, bl, b);
}

KV_AVX512 void LoadFrames(const CompositeJob& job, std::int32_t kHigh, std::int32_t kLow, FrameLanes* frames) {
    for (std::int32_t k = kLow; k <= kHigh; ++k) {
        const TrailFrame& h = job.frames[k];
        frames[k] = {_mm512_set1_pd(k), _mm512_set1_pd(job.treatFactor[k]), _mm256_set1_epi32(h.width),
                     _mm256_set1_epi32(h.height), _mm256_set1_epi32(h.stride), h.pixels, h.stride};
    }
}

// The lanes that hold pixels when `left` pixels of the row remain (none below 1).
inline __mmask8 LiveLanes(std::int32_t left) {
    return static_cast<__mmask8>((1u << std::clamp(left, 0, 8)) - 1);
}

// The bytes of the live lanes' pixels, three a lane.
inline __mmask32 Bytes(__mmask8 live) { return (1u << (3 * __builtin_popcount(live))) - 1; }

// (draw / 32767.0 - 0.5) * amplitude of eight draws.
KV_AVX512 inline __m512d Jitter(__m256i draws, __m512d amplitude) {
    const __m512d unit = _mm512_div_pd(_mm512_cvtepi32_pd(draws), _mm512_set1_pd(32767.0));
    return _mm512_mul_pd(_mm512_sub_pd(unit, _mm512_set1_pd(0.5)), amplitude);
}

// jitter - (w * wind + offset * zoom), rounded to float.
KV_AVX512 inline __m256 Displacement(__m512d jitter, __m512d w, __m512d wind, __m512d offset, __m512d zoom) {
    const __m512d drift = _mm512_add_pd(_mm512_mul_pd(w, wind), _mm512_mul_pd(offset, zoom));
    return _mm512_cvtpd_ps(_mm512_sub_pd(jitter, drift));
}

// The set-up of a tile row, eight pixels at a time.
KV_AVX512 bool SetUpRowVector(const CompositeJob& job, std::int32_t y, std::int32_t x0, std::int32_t x1,
                              std::uint32_t state, float* dx, float* dy) {
    const WorkingValues& v = job.values;
    RowDraws draws(job.pixelsAhead, state);
    const __m512d amplitude = _mm512_set1_pd(v.jitterAmplitude), zoom = _mm512_set1_pd(v.zoomFactor),
                  windX = _mm512_set1_pd(job.windX), windY = _mm512_set1_pd(job.windY),
                  centerX = _mm512_set1_pd(v.centerX), row = _mm512_set1_pd(job.window->Row(y)),
                  ey = _mm512_set1_pd(static_cast<float>(static_cast<double>(y) - v.centerY));
    const double* columns = job.window->Columns();
    __mmask8 moved = 0;
    for (std::int32_t x = x0; x < x1; x += 8, dx += 8, dy += 8) {
        const __mmask8 live = LiveLanes(x1 - x);
        __m256i first, second;
        draws.Next(first, second);
        const __m512d jx = Jitter(first, amplitude), jy = Jitter(second, amplitude);
        const __m512d w = RoundToFloat(_mm512_mul_pd(row, _mm512_maskz_loadu_pd(live, columns + x)));
        const __m512d xs = _mm512_add_pd(_mm512_set1_pd(x), _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0));
        const __m512d ex = RoundToFloat(_mm512_sub_pd(xs, centerX));
        const __m256 toX = Displacement(jx, w, windX, ex, zoom), toY = Displacement(jy, w, windY, ey, zoom);
        _mm256_mask_storeu_ps(dx, live, toX);
        _mm256_mask_storeu_ps(dy, live, toY);
        moved |= _mm256_mask_cmp_ps_mask(live, toX, _mm256_setzero_ps(), _CMP_NEQ_UQ) |
                 _mm256_mask_cmp_ps_mask(live, toY, _mm256_setzero_ps(), _CMP_NEQ_UQ);
    }
    return moved == 0;
}

// Sixteen running values as bytes: clamped to 0..255 (NaN: 255), truncated.
KV_AVX512 inline __m128i Bytes16(const float* values, __mmask16 live) {
    const __m512 v = _mm512_min_ps(_mm512_maskz_loadu_ps(live, values), _mm512_set1_ps(255));  // NaN: 255
    return _mm512_cvtepi32_epi8(_mm512_cvttps_epi32(_mm512_max_ps(v, _mm512_setzero_ps())));
}

KV_AVX512 void StoreRowVector(const float* red, const float* green, const float* blue, std::int32_t count,
                              std::uint8_t* out) {
    // R0..R15 G0..G15 B0..B15 into R0 G0 B0 R1 ...
    alignas(64) static const std::uint8_t kInterleave[64] = {
        0, 16, 32, 1, 17, 33, 2,  18, 34, 3,  19, 35, 4,  20, 36, 5,  21, 37, 6,  22, 38, 7,
        23, 39, 8, 24, 40, 9, 25, 41, 10, 26, 42, 11, 27, 43, 12, 28, 44, 13, 29, 45, 14, 30,
        46, 15, 31, 47};
    const __m512i interleave = _mm512_load_si512(kInterleave);
    for (std::int32_t x = 0; x < count; x += 16) {
        const std::int32_t left = std::min(count - x, 16);
        const __mmask16 live = static_cast<__mmask16>((1u << left) - 1);
        __m512i planes = _mm512_castsi128_si512(Bytes16(red + x, live));
        planes = _mm512_inserti32x4(planes, Bytes16(green + x, live), 1);
        planes = _mm512_inserti32x4(planes, Bytes16(blue + x, live), 2);
        const __m512i bytes = _mm512_permutexvar_epi8(interleave, planes);
        // The 3 * left bytes, as two stores with 32-bit masks (a 64-bit one would
        // go through the stack in a 32-bit build).
        const std::int32_t n = 3 * left;
        _mm256_mask_storeu_epi8(out + 3 * x, static_cast<__mmask32>(n >= 32 ? ~0u : (1u << n) - 1),
                                _mm512_castsi512_si256(bytes));
        if (n > 32)
            _mm_mask_storeu_epi8(out + 3 * x + 32, static_cast<__mmask16>((1u << (n - 32)) - 1),
                                 _mm512_extracti32x4_epi32(bytes, 2));
    }
}

// Gathers the samples of trail frame h for the eight pixels at column x (in
// lanes) of row y, the lanes of `live` only: the pixel's R, G, B and
// kInBounds, or 0 when the sample falls outside the frame.
KV_AVX512 inline void GatherSamples(const FrameLanes& h, __m512d dx, __m512d dy, __m512d x, __m512d y,
                                    __mmask8 live, std::uint32_t* samples) {
    const __m256i sx = _mm512_cvttpd_epi32(_mm512_fmadd_pd(dx, h.k, x));
    const __m256i sy = _mm512_cvttpd_epi32(_mm512_fmadd_pd(dy, h.k, y));
    const __mmask8 in =
        _mm256_mask_cmplt_epu32_mask(_mm256_mask_cmplt_epu32_mask(live, sx, h.width), sy, h.height);
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(sy, h.stride),
                                        _mm256_add_epi32(sx, _mm256_add_epi32(sx, sx)));
    const __m256i pixels = _mm256_mmask_i32gather_epi32(_mm256_setzero_si256(), in, at, h.pixels, 1);
    // (pixels & R, G, B) | kInBounds in the lanes of `in`
    _mm256_store_si256(reinterpret_cast<__m256i*>(samples),
                       _mm256_mask_ternarylogic_epi32(pixels, in, _mm256_set1_epi32(0xFFFFFF),
                                                      _mm256_set1_epi32(kInBounds), 0xEA));
}

// Any displacement. A tile row's samples of every frame of the pass are
// gathered first, as independent loads that can all be in flight at once,
// and only then treated and blended, frame by frame along the row: the
// running values wait in the scratch, so that no pixel's chain of blends
// holds up the next pixel's, and a 32-bit build's eight vector registers
// need not hold them.
template <bool kTreat>
KV_AVX512 void BlendFrames(const CompositeJob& job, const TileRect& tile, TileScratch& scratch,
                           std::int32_t kHigh, std::int32_t kLow) {
    FrameLanes frames[kHistorySize];
    LoadFrames(job, kHigh, kLow, frames);
    const BlendLanes b(job.values);
    const std::int32_t tileWidth = tile.x1 - tile.x0;
    alignas(32) std::uint32_t samples[kFramesPerPass][kTileWidth];

    for (std::int32_t y = tile.y0; y < tile.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y - tile.y0) * tileWidth;
        for (std::int32_t c = 0; c < tileWidth; c += 8) {
            // Lanes past the tile's width read the scratch's spare room; the
            // gathers leave them out.
            const __m512d dx = _mm512_cvtps_pd(_mm256_loadu_ps(&scratch.dx[row + c]));
            const __m512d dy = _mm512_cvtps_pd(_mm256_loadu_ps(&scratch.dy[row + c]));
            const __m512d x = _mm512_add_pd(_mm512_set1_pd(tile.x0 + c), _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0));
            const __mmask8 live = LiveLanes(tileWidth - c);
            for (std::int32_t k = kHigh; k >= kLow; --k)
                GatherSamples(frames[k], dx, dy, x, _mm512_set1_pd(y), live, &samples[kHigh - k][c]);
        }
        for (std::int32_t k = kHigh; k >= kLow; --k) {
            for (std::int32_t c = 0; c < tileWidth; c += 8) {
                const __m256i pixels = _mm256_load_si256(reinterpret_cast<const __m256i*>(&samples[kHigh - k][c]));
                const __mmask8 in = _mm256_cmpge_epu32_mask(pixels, _mm256_set1_epi32(kInBounds));
                if (in) TreatAndBlend<kTreat>(b, frames[k].f, in, pixels, scratch, row + c);
            }
        }
    }
}

// No displacement: the eight samples are the eight pixels themselves, read
// as 24 bytes and split into channels. Frame by frame along the row, as
// above.
template <bool kTreat>
KV_AVX512 void BlendStill(const CompositeJob& job, const TileRect& tile, TileScratch& scratch,
                          std::int32_t kHigh, std::int32_t kLow) {
    FrameLanes frames[kHistorySize];
    LoadFrames(job, kHigh, kLow, frames);
    const BlendLanes b(job.values);
    // Bytes R0 G0 B0 R1 ... into R0 G0 B0 0 R1 ...
    const __m256i fourBytes = _mm256_setr_epi8(0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11, 0, 12, 13, 14, 0,
                                               15, 16, 17, 0, 18, 19, 20, 0, 21, 22, 23, 0);
    const std::int32_t tileWidth = tile.x1 - tile.x0;

    for (std::int32_t y = tile.y0; y < tile.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y - tile.y0) * tileWidth;
        FetchRowsAhead(job, tile, y, kHigh, kLow);
        for (std::int32_t k = kHigh; k >= kLow; --k) {
            const FrameLanes& h = frames[k];
            const std::uint8_t* rowAt = h.pixels + std::ptrdiff_t{y} * h.rowStride + 3 * tile.x0;
            for (std::int32_t c = 0; c < tileWidth; c += 8) {
                const __mmask8 live = LiveLanes(tileWidth - c);
                const __m256i pixels = _mm256_maskz_permutexvar_epi8(
                    0x77777777, fourBytes, _mm256_maskz_loadu_epi8(Bytes(live), rowAt + 3 * c));
                TreatAndBlend<kTreat>(b, h.f, live, pixels, scratch, row + c);
            }
        }
    }
}

const CompositeKernels kAvx512{SetUpRowVector, StoreRowVector,
                               Treated<BlendFrames<true>, BlendFrames<false>>,
                               Treated<BlendStill<true>, BlendStill<false>>};

}  // namespace

const CompositeKernels* Avx512Kernels() { return &kAvx512; }

#else

const CompositeKernels* Avx512Kernels() { return nullptr; }

#endif
