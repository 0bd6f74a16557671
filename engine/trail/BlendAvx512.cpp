// The AVX-512 kernels: the vector kernels over lanes of eight doubles, one
// part to a group of eight pixels, and masks held in mask registers. No mask
// is wider than 32 bits: a 32-bit build assembles a 64-bit one on the stack
// and loads it back only once the stores retire, every step.
#define KV_KERNEL_TARGET "avx512f,avx512vl,avx512bw,avx512dq,avx512vbmi"
#include "VectorKernels.h"

#if defined(KV_VECTOR_KERNELS)

namespace {

struct Avx512Lanes {
    using Doubles = __m512d;
    using Ints = __m256i;   // the group's eight 32-bit lanes
    using Floats = __m256;  // the group's eight floats
    using Mask = __mmask8;
    using StoreMask = __mmask8;
    static constexpr int kParts = 1, kPartLanes = 8, kStoreLanes = 16;

    KV_LANES static Doubles Splat(double v) { return _mm512_set1_pd(v); }
    KV_LANES static Doubles Ramp() { return _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0); }
    KV_LANES static Doubles RoundToFloat(Doubles v) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(v)); }
    KV_LANES static Doubles MulAdd(Doubles a, Doubles b, Doubles c) { return _mm512_fmadd_pd(a, b, c); }
    KV_LANES static Doubles ToDoubles(Ints v) { return _mm512_cvtepi32_pd(v); }
    KV_LANES static Ints Truncate(Doubles v) { return _mm512_cvttpd_epi32(v); }
    KV_LANES static Floats ToFloats(Doubles v) { return _mm512_cvtpd_ps(v); }
    KV_LANES static Doubles Widen(__m256 v, int) { return _mm512_cvtps_pd(v); }

    KV_LANES static Ints Part(__m256i v, int) { return v; }
    KV_LANES static __m256i Join(const Ints (&parts)[kParts]) { return parts[0]; }
    KV_LANES static __m256 Join(const Floats (&parts)[kParts]) { return parts[0]; }

    // Lanes 0..left - 1 of eight (none below 1).
    KV_LANES static Mask Live(std::int32_t left) { return static_cast<Mask>((1u << std::clamp(left, 0, 8)) - 1); }
    KV_LANES static bool Any(Mask m) { return m != 0; }
    KV_LANES static Mask FromLanes(__m256i m) { return _mm256_movepi32_mask(m); }
    KV_LANES static Doubles Select(Mask m, int, Doubles where, Doubles elsewhere) {
        return _mm512_mask_blend_pd(m, elsewhere, where);
    }

    KV_LANES static Doubles LoadLive(const double* at, Mask live, int) { return _mm512_maskz_loadu_pd(live, at); }
    KV_LANES static void StoreLive(float* at, Mask live, __m256 v) { _mm256_mask_storeu_ps(at, live, v); }
    // The lanes of `live` where x or y is not 0.
    KV_LANES static Mask NonZero(Mask live, __m256 x, __m256 y) {
        return _mm256_mask_cmp_ps_mask(live, x, _mm256_setzero_ps(), _CMP_NEQ_UQ) |
               _mm256_mask_cmp_ps_mask(live, y, _mm256_setzero_ps(), _CMP_NEQ_UQ);
    }

    // Lanes outside the mask read the row's other values or the scratch's
    // spare room, and are not stored.
    KV_LANES static Doubles LoadPart(const float* at) { return _mm512_cvtps_pd(_mm256_loadu_ps(at)); }
    KV_LANES static StoreMask ForStores(Mask m) { return m; }
    KV_LANES static void StorePart(float* at, StoreMask m, int, Floats v) { _mm256_mask_storeu_ps(at, m, v); }

    // Byte `channel` of each of eight 4-byte pixels, as doubles. The widened
    // pixels' bytes 32 on are 0, and each lane's other seven bytes come from
    // there: no byte mask, which would be 64 bits wide.
    KV_LANES static Doubles Channel(__m256i pixels, int, int channel) {
        constexpr long long kZeros = 0x2020202020202000;
        const __m512i byteOfPixel =
            _mm512_add_epi64(_mm512_set_epi64(kZeros + 28, kZeros + 24, kZeros + 20, kZeros + 16, kZeros + 12,
                                              kZeros + 8, kZeros + 4, kZeros),
                             _mm512_set1_epi64(channel));
        return _mm512_cvtepi64_pd(_mm512_permutexvar_epi8(byteOfPixel, _mm512_zextsi256_si512(pixels)));
    }

    KV_LANES static __m256i Bound(std::int32_t size) { return _mm256_set1_epi32(size); }
    KV_LANES static Mask Within(Mask live, __m256i x, __m256i width, __m256i y, __m256i height) {
        return _mm256_mask_cmplt_epu32_mask(_mm256_mask_cmplt_epu32_mask(live, x, width), y, height);
    }
    KV_LANES static __m256i GatherSamples(const std::uint8_t* pixels, __m256i at, Mask in) {
        const __m256i gathered = _mm256_mmask_i32gather_epi32(_mm256_setzero_si256(), in, at, pixels, 1);
        // (gathered & R, G, B) | kInBounds in the lanes of `in`
        return _mm256_mask_ternarylogic_epi32(gathered, in, lanes::Splat(0xFFFFFF), lanes::Splat(kInBounds), 0xEA);
    }
    KV_LANES static Mask Sampled(__m256i samples) { return _mm256_cmpge_epu32_mask(samples, lanes::Splat(kInBounds)); }

    // The live lanes' pixels of a row as 4-byte pixels: bytes R0 G0 B0 R1 ...
    // into R0 G0 B0 0 R1 ...
    KV_LANES static __m256i LoadPixels(const std::uint8_t* at, std::int32_t, Mask live) {
        const __m256i fourBytes = _mm256_setr_epi8(0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11, 0, 12, 13, 14, 0, 15,
                                                   16, 17, 0, 18, 19, 20, 0, 21, 22, 23, 0);
        const __mmask32 bytes = (1u << (3 * __builtin_popcount(live))) - 1;
        return _mm256_maskz_permutexvar_epi8(0x77777777, fourBytes, _mm256_maskz_loadu_epi8(bytes, at));
    }

    // Sixteen running values as bytes: clamped to 0..255 (NaN: 255), truncated.
    KV_LANES static __m128i Bytes(const float* values, __mmask16 live) {
        const __m512 v = _mm512_min_ps(_mm512_maskz_loadu_ps(live, values), _mm512_set1_ps(255));  // NaN: 255
        return _mm512_cvtepi32_epi8(_mm512_cvttps_epi32(_mm512_max_ps(v, _mm512_setzero_ps())));
    }
    KV_LANES static void StoreBytes(const float* red, const float* green, const float* blue, std::int32_t left,
                                    std::uint8_t* out) {
        // R0..R15 G0..G15 B0..B15 into R0 G0 B0 R1 ...
        alignas(64) static const std::uint8_t kInterleave[64] = {
            0, 16, 32, 1, 17, 33, 2,  18, 34, 3,  19, 35, 4,  20, 36, 5,  21, 37, 6,  22, 38, 7,  23, 39,
            8, 24, 40, 9, 25, 41, 10, 26, 42, 11, 27, 43, 12, 28, 44, 13, 29, 45, 14, 30, 46, 15, 31, 47};
        const __mmask16 live = static_cast<__mmask16>((1u << left) - 1);
        __m512i planes = _mm512_castsi128_si512(Bytes(red, live));
        planes = _mm512_inserti32x4(planes, Bytes(green, live), 1);
        planes = _mm512_inserti32x4(planes, Bytes(blue, live), 2);
        const __m512i bytes = _mm512_permutexvar_epi8(_mm512_load_si512(kInterleave), planes);
        // The 3 * left bytes, as two stores with 32-bit masks.
        const std::int32_t n = 3 * left;
        _mm256_mask_storeu_epi8(out, static_cast<__mmask32>(n >= 32 ? ~0u : (1u << n) - 1),
                                _mm512_castsi512_si256(bytes));
        if (n > 32)
            _mm_mask_storeu_epi8(out + 32, static_cast<__mmask16>((1u << (n - 32)) - 1),
                                 _mm512_extracti32x4_epi32(bytes, 2));
    }
};

}  // namespace

const CompositeKernels* Avx512Kernels() { return &kVectorKernels<Avx512Lanes>; }

#else

const CompositeKernels* Avx512Kernels() { return nullptr; }

#endif
