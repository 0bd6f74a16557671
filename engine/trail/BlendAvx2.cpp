// The AVX2 kernels (tile set-up, blends, byte store), for processors without
// the AVX-512 ones: eight pixels of a tile row at a time, their doubles in
// two halves of four lanes, with the same operations in the same order as
// the portable kernels, so the bytes come out the same. A multiply-add is
// fused only where its product is exact, so that fusing rounds once where
// the plain form rounds once too:
// - x + dx k: dx k is 24 by 7 bits;
// - the drift w wind + e zoom: both products are float by float;
// - the treatment c + (t - c) f: t - c has at most 28 significant bits (the
//   target t is a byte, or the luma, which no channel exceeds sixteenfold),
//   f 24;
// - the blend s weight + a keep: s weight is float by float.
#include "VectorLanes.h"

#if defined(KV_VECTOR_KERNELS)

#include <algorithm>
#include <climits>
#include <cstring>

#define KV_AVX2 __attribute__((target("avx2,fma")))

namespace {

using namespace lanes;

KV_AVX2 inline __m256d RoundToFloat(__m256d v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }

// All ones in lanes 0..left - 1 of eight.
KV_AVX2 inline __m256i LiveLanes(std::int32_t left) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Lanes 0-3 (h = 0) or 4-7 (h = 1) of eight 32-bit lanes.
KV_AVX2 inline __m128i Half(__m256i v, int h) {
    return h ? _mm256_extracti128_si256(v, 1) : _mm256_castsi256_si128(v);
}

KV_AVX2 inline __m256i Join(__m128i low, __m128i high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Four 32-bit lane masks as masks of four double lanes.
KV_AVX2 inline __m256d Wide(__m128i mask) { return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(mask)); }

// (draw / 32767.0 - 0.5) * amplitude of four draws.
KV_AVX2 inline __m256d Jitter(__m128i draws, __m256d amplitude) {
    const __m256d unit = _mm256_div_pd(_mm256_cvtepi32_pd(draws), _mm256_set1_pd(32767.0));
    return _mm256_mul_pd(_mm256_sub_pd(unit, _mm256_set1_pd(0.5)), amplitude);
}

// jitter - (w * wind + offset * zoom), rounded to float.
KV_AVX2 inline __m128 Displacement(__m256d jitter, __m256d w, __m256d wind, __m256d offset, __m256d zoom) {
    return _mm256_cvtpd_ps(_mm256_sub_pd(jitter, _mm256_fmadd_pd(w, wind, _mm256_mul_pd(offset, zoom))));
}

// The set-up of a tile row, eight pixels at a time, in two halves.
KV_AVX2 bool SetUpRowVector(const CompositeJob& job, std::int32_t y, std::int32_t x0, std::int32_t x1,
                            std::uint32_t state, float* dx, float* dy) {
    const WorkingValues& v = job.values;
    RowDraws draws(job.pixelsAhead, state);
    const __m256d amplitude = _mm256_set1_pd(v.jitterAmplitude), zoom = _mm256_set1_pd(v.zoomFactor),
                  windX = _mm256_set1_pd(job.windX), windY = _mm256_set1_pd(job.windY),
                  centerX = _mm256_set1_pd(v.centerX), row = _mm256_set1_pd(job.window->Row(y)),
                  ey = _mm256_set1_pd(static_cast<float>(static_cast<double>(y) - v.centerY));
    const double* columns = job.window->Columns();
    __m256i moved = _mm256_setzero_si256();
    for (std::int32_t x = x0; x < x1; x += 8, dx += 8, dy += 8) {
        const __m256i live = LiveLanes(x1 - x);
        __m256i first, second;
        draws.Next(first, second);
        __m128 toX[2], toY[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i liveColumns = _mm256_castpd_si256(Wide(Half(live, h)));
            const __m256d w =
                RoundToFloat(_mm256_mul_pd(row, _mm256_maskload_pd(columns + x + 4 * h, liveColumns)));
            const __m256d xs = _mm256_add_pd(_mm256_set1_pd(x + 4 * h), _mm256_setr_pd(0, 1, 2, 3));
            const __m256d ex = RoundToFloat(_mm256_sub_pd(xs, centerX));
            toX[h] = Displacement(Jitter(Half(first, h), amplitude), w, windX, ex, zoom);
            toY[h] = Displacement(Jitter(Half(second, h), amplitude), w, windY, ey, zoom);
        }
        const __m256 allX = _mm256_set_m128(toX[1], toX[0]), allY = _mm256_set_m128(toY[1], toY[0]);
        _mm256_maskstore_ps(dx, live, allX);
        _mm256_maskstore_ps(dy, live, allY);
        const __m256 nonZero = _mm256_or_ps(_mm256_cmp_ps(allX, _mm256_setzero_ps(), _CMP_NEQ_UQ),
                                            _mm256_cmp_ps(allY, _mm256_setzero_ps(), _CMP_NEQ_UQ));
        moved = _mm256_or_si256(moved, _mm256_and_si256(live, _mm256_castps_si256(nonZero)));
    }
    return _mm256_testz_si256(moved, moved);
}

// Eight running values as bytes in 32-bit lanes: clamped to 0..255 (NaN:
// 255), truncated.
KV_AVX2 inline __m256i Bytes8(const float* values, __m256i live) {
    const __m256 v = _mm256_min_ps(_mm256_maskload_ps(values, live), _mm256_set1_ps(255));  // NaN: 255
    return _mm256_cvttps_epi32(_mm256_max_ps(v, _mm256_setzero_ps()));
}

KV_AVX2 void StoreRowVector(const float* red, const float* green, const float* blue, std::int32_t count,
                            std::uint8_t* out) {
    // Lanes R G B 0 into twelve bytes a half, then the two halves' together.
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5,
                                          6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    for (std::int32_t x = 0; x < count; x += 8) {
        const std::int32_t left = std::min(count - x, 8);
        const __m256i live = LiveLanes(left);
        const __m256i rgb = _mm256_or_si256(
            Bytes8(red + x, live), _mm256_or_si256(_mm256_slli_epi32(Bytes8(green + x, live), 8),
                                                   _mm256_slli_epi32(Bytes8(blue + x, live), 16)));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(rgb, pack), join);
        if (left == 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), _mm256_castsi256_si128(bytes));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 3 * x + 16), _mm256_extracti128_si256(bytes, 1));
        } else {
            alignas(32) std::uint8_t last[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(last), bytes);
            std::memcpy(out + 3 * x, last, static_cast<std::size_t>(3 * left));
        }
    }
}

// What one trail frame's blend step needs, in lanes.
struct FrameLanes {
    __m256d k, f;
    __m256i width, height;  // sign bit flipped, for unsigned comparisons
    __m256i stride;
    const std::uint8_t* pixels;
    std::int32_t rowStride;
};

// Flips the sign bit: a signed comparison of flipped values is the unsigned
// comparison of the values.
KV_AVX2 inline __m256i Flip(__m256i v) { return _mm256_xor_si256(v, _mm256_set1_epi32(INT_MIN)); }

KV_AVX2 void LoadFrames(const CompositeJob& job, std::int32_t kHigh, std::int32_t kLow, FrameLanes* frames) {
    for (std::int32_t k = kLow; k <= kHigh; ++k) {
        const TrailFrame& h = job.frames[k];
        frames[k] = {_mm256_set1_pd(k),
                     _mm256_set1_pd(job.treatFactor[k]),
                     Flip(_mm256_set1_epi32(h.width)),
                     Flip(_mm256_set1_epi32(h.height)),
                     _mm256_set1_epi32(h.stride),
                     h.pixels,
                     h.stride};
    }
}

// What every blend step of a frame needs, in lanes.
struct BlendLanes {
    KV_AVX2 explicit BlendLanes(const WorkingValues& v)
        : weight(_mm256_set1_pd(v.blendWeight)),
          keep(_mm256_set1_pd(1 - double{v.blendWeight})),
          keys(v),
          keyRed(_mm256_set1_pd(v.keyRed)),
          keyGreen(_mm256_set1_pd(v.keyGreen)),
          keyBlue(_mm256_set1_pd(v.keyBlue)) {}

    __m256d weight, keep;
    KeyTest keys;
    __m256d keyRed, keyGreen, keyBlue;
};

// Blends four samples of one channel into the running values (floats) at
// `acc`, in the lanes of `in`.
KV_AVX2 inline void Blend(float* acc, __m128i in, bool whole, __m256d sample, const BlendLanes& b) {
    const __m256d kept = _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(acc)), b.keep);
    const __m256d blended = _mm256_fmadd_pd(sample, b.weight, kept);
    if (whole)
        _mm_storeu_ps(acc, _mm256_cvtpd_ps(blended));
    else
        _mm_maskstore_ps(acc, in, _mm256_cvtpd_ps(blended));
}

// The byte `shift` bits up in four 4-byte pixels, as doubles.
KV_AVX2 inline __m256d Channel(__m128i pixels, int shift) {
    return _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(pixels, shift), _mm_set1_epi32(0xFF)));
}

// The channel c moved toward its target t by f: c + (t - c) f, rounded to float.
KV_AVX2 inline __m256d Treat(__m256d c, __m256d t, __m256d f) {
    return RoundToFloat(_mm256_fmadd_pd(_mm256_sub_pd(t, c), f, c));
}

// Colour treatment of four samples (4-byte pixels: R, G, B and a byte that
// is not read) by the trail frame's factor f, toward grey in the lanes of
// `toGrey` and toward the key colour in the others; then the blend of the
// lanes of `in` into the running values of pixel i on.
template <bool kTreat>
KV_AVX2 inline void TreatAndBlend(const BlendLanes& b, __m256d f, __m128i pixels, __m128i toGrey, __m128i in,
                                  bool whole, TileScratch& s, std::size_t i) {
    __m256d r = Channel(pixels, 0), g = Channel(pixels, 8), bl = Channel(pixels, 16);
    if constexpr (kTreat) {
        const __m256d luma = RoundToFloat(_mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(0.587), g), _mm256_mul_pd(_mm256_set1_pd(0.299), r)),
            _mm256_mul_pd(_mm256_set1_pd(0.114), bl)));
        const __m256d grey = Wide(toGrey);
        r = Treat(r, _mm256_blendv_pd(b.keyRed, luma, grey), f);
        g = Treat(g, _mm256_blendv_pd(b.keyGreen, luma, grey), f);
        bl = Treat(bl, _mm256_blendv_pd(b.keyBlue, luma, grey), f);
    }
    Blend(&s.red[i], in, whole, r, b);
    Blend(&s.green[i], in, whole, g, b);
    Blend(&s.blue[i], in, whole, bl, b);
}

// Treats and blends eight samples of frame h into the running values of
// pixel i on, the lanes of `in` only.
template <bool kTreat>
KV_AVX2 inline void TreatAndBlend8(const BlendLanes& b, const FrameLanes& h, __m256i in, __m256i pixels,
                                   TileScratch& s, std::size_t i) {
    __m256i toGrey = _mm256_setzero_si256();
    if constexpr (kTreat) toGrey = b.keys.Farther(pixels);
    const bool whole = _mm256_testc_si256(in, _mm256_set1_epi32(-1));
    for (int half = 0; half < 2; ++half)
        TreatAndBlend<kTreat>(b, h.f, Half(pixels, half), Half(toGrey, half), Half(in, half), whole, s,
                              i + 4 * half);
}

// Any displacement. A tile row's samples of every frame of the pass are
// gathered first, as independent loads that can all be in flight at once,
// and only then treated and blended, frame by frame along the row: the
// running values wait in the scratch, so that no pixel's chain of blends
// holds up the next pixel's.
template <bool kTreat>
KV_AVX2 void BlendFrames(const CompositeJob& job, const TileRect& tile, TileScratch& scratch, std::int32_t kHigh,
                         std::int32_t kLow) {
    FrameLanes frames[kHistorySize];
    LoadFrames(job, kHigh, kLow, frames);
    const BlendLanes b(job.values);
    const __m256d lanes = _mm256_setr_pd(0, 1, 2, 3);
    const __m256i rgb = _mm256_set1_epi32(0xFFFFFF), inBounds = Splat(kInBounds);
    const std::int32_t tileWidth = tile.x1 - tile.x0;
    alignas(32) std::uint32_t samples[kFramesPerPass][kTileWidth];

    for (std::int32_t y = tile.y0; y < tile.y1; ++y) {
        const __m256d yd = _mm256_set1_pd(y);
        const std::size_t row = static_cast<std::size_t>(y - tile.y0) * tileWidth;
        for (std::int32_t c = 0; c < tileWidth; c += 8) {
            const __m256i live = LiveLanes(tileWidth - c);
            // Lanes past the tile's width read the scratch's spare room; `live`
            // keeps them out.
            const __m256 dx = _mm256_loadu_ps(&scratch.dx[row + c]), dy = _mm256_loadu_ps(&scratch.dy[row + c]);
            const __m256d dx0 = _mm256_cvtps_pd(_mm256_castps256_ps128(dx));
            const __m256d dx1 = _mm256_cvtps_pd(_mm256_extractf128_ps(dx, 1));
            const __m256d dy0 = _mm256_cvtps_pd(_mm256_castps256_ps128(dy));
            const __m256d dy1 = _mm256_cvtps_pd(_mm256_extractf128_ps(dy, 1));
            const __m256d x0 = _mm256_add_pd(_mm256_set1_pd(tile.x0 + c), lanes);
            const __m256d x1 = _mm256_add_pd(x0, _mm256_set1_pd(4));
            for (std::int32_t k = kHigh; k >= kLow; --k) {
                const FrameLanes& h = frames[k];
                const __m256i sx = Join(_mm256_cvttpd_epi32(_mm256_fmadd_pd(dx0, h.k, x0)),
                                        _mm256_cvttpd_epi32(_mm256_fmadd_pd(dx1, h.k, x1)));
                const __m256i sy = Join(_mm256_cvttpd_epi32(_mm256_fmadd_pd(dy0, h.k, yd)),
                                        _mm256_cvttpd_epi32(_mm256_fmadd_pd(dy1, h.k, yd)));
                const __m256i in = _mm256_and_si256(
                    live, _mm256_and_si256(_mm256_cmpgt_epi32(h.width, Flip(sx)),
                                           _mm256_cmpgt_epi32(h.height, Flip(sy))));
                const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(sy, h.stride),
                                                    _mm256_add_epi32(sx, _mm256_add_epi32(sx, sx)));
                const __m256i pixels = _mm256_mask_i32gather_epi32(
                    _mm256_setzero_si256(), reinterpret_cast<const int*>(h.pixels), at, in, 1);
                _mm256_store_si256(reinterpret_cast<__m256i*>(&samples[kHigh - k][c]),
                                   _mm256_or_si256(_mm256_and_si256(pixels, rgb), _mm256_and_si256(in, inBounds)));
            }
        }
        for (std::int32_t k = kHigh; k >= kLow; --k) {
            for (std::int32_t c = 0; c < tileWidth; c += 8) {
                const __m256i pixels = _mm256_load_si256(reinterpret_cast<const __m256i*>(&samples[kHigh - k][c]));
                const __m256i in = _mm256_cmpgt_epi32(pixels, _mm256_setzero_si256());
                if (_mm256_testz_si256(in, in)) continue;
                TreatAndBlend8<kTreat>(b, frames[k], in, pixels, scratch, row + c);
            }
        }
    }
}

// No displacement: the eight samples are the eight pixels themselves, read
// as 24 bytes and split into channels. Frame by frame along the row, as
// above.
template <bool kTreat>
KV_AVX2 void BlendStill(const CompositeJob& job, const TileRect& tile, TileScratch& scratch, std::int32_t kHigh,
                        std::int32_t kLow) {
    FrameLanes frames[kHistorySize];
    LoadFrames(job, kHigh, kLow, frames);
    const BlendLanes b(job.values);
    // Bytes R0 G0 B0 R1 ... into R0 G0 B0 0 R1 ...: pixels 0-3 from the
    // first twelve bytes of one load, 4-7 from the last twelve of another
    // eight bytes on.
    const __m256i fourBytes = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 4, 5, 6, -1,
                                               7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    const std::int32_t tileWidth = tile.x1 - tile.x0;
    // A row's last pixels are copied out first: a load of 24 bytes would
    // reach past the row.
    std::uint8_t part[24] = {};

    for (std::int32_t y = tile.y0; y < tile.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y - tile.y0) * tileWidth;
        FetchRowsAhead(job, tile, y, kHigh, kLow);
        for (std::int32_t k = kHigh; k >= kLow; --k) {
            const FrameLanes& h = frames[k];
            const std::uint8_t* rowAt = h.pixels + std::ptrdiff_t{y} * h.rowStride + 3 * tile.x0;
            for (std::int32_t c = 0; c < tileWidth; c += 8) {
                const std::int32_t left = tileWidth - c;
                const std::uint8_t* at = rowAt + 3 * c;
                if (left < 8) {
                    std::memcpy(part, at, static_cast<std::size_t>(3 * left));
                    at = part;
                }
                const __m256i bytes = Join(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8)));
                TreatAndBlend8<kTreat>(b, h, LiveLanes(left), _mm256_shuffle_epi8(bytes, fourBytes), scratch,
                                       row + c);
            }
        }
    }
}

const CompositeKernels kAvx2{SetUpRowVector, StoreRowVector, Treated<BlendFrames<true>, BlendFrames<false>>,
                             Treated<BlendStill<true>, BlendStill<false>>};

}  // namespace

const CompositeKernels* Avx2Kernels() { return &kAvx2; }

#else

const CompositeKernels* Avx2Kernels() { return nullptr; }

#endif
