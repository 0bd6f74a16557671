// The AVX2 kernels, for processors without the AVX-512 ones: the vector
// kernels over lanes of four doubles, two parts to a group of eight pixels,
// and masks held as lanes of all ones.
#define KV_KERNEL_TARGET "avx2,fma"
#include "VectorKernels.h"

#if defined(KV_VECTOR_KERNELS)

#include <climits>
#include <cstring>

namespace {

struct Avx2Lanes {
    using Doubles = __m256d;
    using Ints = __m128i;   // a part's four 32-bit lanes
    using Floats = __m128;  // a part's four floats
    using Mask = __m256i;   // all ones in the lanes it holds
    // A mask for the stores of the running values, and whether it holds every
    // lane: then they are stored whole, which is quicker.
    struct StoreMask {
        __m256i lanes;
        bool all;
    };
    static constexpr int kParts = 2, kPartLanes = 4, kStoreLanes = 8;

    KV_LANES static Doubles Splat(double v) { return _mm256_set1_pd(v); }
    KV_LANES static Doubles Ramp() { return _mm256_setr_pd(0, 1, 2, 3); }
    KV_LANES static Doubles RoundToFloat(Doubles v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
    KV_LANES static Doubles MulAdd(Doubles a, Doubles b, Doubles c) { return _mm256_fmadd_pd(a, b, c); }
    KV_LANES static Doubles ToDoubles(Ints v) { return _mm256_cvtepi32_pd(v); }
    KV_LANES static Ints Truncate(Doubles v) { return _mm256_cvttpd_epi32(v); }
    KV_LANES static Floats ToFloats(Doubles v) { return _mm256_cvtpd_ps(v); }
    // Part p of eight floats, as doubles.
    KV_LANES static Doubles Widen(__m256 v, int p) {
        return _mm256_cvtps_pd(p ? _mm256_extractf128_ps(v, 1) : _mm256_castps256_ps128(v));
    }

    KV_LANES static Ints Part(__m256i v, int p) {
        return p ? _mm256_extracti128_si256(v, 1) : _mm256_castsi256_si128(v);
    }
    KV_LANES static __m256i Join(const Ints (&parts)[kParts]) {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(parts[0]), parts[1], 1);
    }
    KV_LANES static __m256 Join(const Floats (&parts)[kParts]) { return _mm256_set_m128(parts[1], parts[0]); }

    // Lanes 0..left - 1 of eight.
    KV_LANES static Mask Live(std::int32_t left) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    KV_LANES static bool Any(Mask m) { return !_mm256_testz_si256(m, m); }
    KV_LANES static Mask FromLanes(__m256i m) { return m; }
    // Part p of a mask as masks of double lanes.
    KV_LANES static Doubles Wide(Mask m, int p) { return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(Part(m, p))); }
    KV_LANES static Doubles Select(Mask m, int p, Doubles where, Doubles elsewhere) {
        return _mm256_blendv_pd(elsewhere, where, Wide(m, p));
    }

    KV_LANES static Doubles LoadLive(const double* at, Mask live, int p) {
        return _mm256_maskload_pd(at, _mm256_castpd_si256(Wide(live, p)));
    }
    KV_LANES static void StoreLive(float* at, Mask live, __m256 v) { _mm256_maskstore_ps(at, live, v); }
    // The lanes of `live` where x or y is not 0.
    KV_LANES static Mask NonZero(Mask live, __m256 x, __m256 y) {
        const __m256 nonZero = _mm256_or_ps(_mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_NEQ_UQ),
                                            _mm256_cmp_ps(y, _mm256_setzero_ps(), _CMP_NEQ_UQ));
        return _mm256_and_si256(live, _mm256_castps_si256(nonZero));
    }

    KV_LANES static Doubles LoadPart(const float* at) { return _mm256_cvtps_pd(_mm_loadu_ps(at)); }
    KV_LANES static StoreMask ForStores(Mask m) { return {m, _mm256_testc_si256(m, _mm256_set1_epi32(-1)) != 0}; }
    KV_LANES static void StorePart(float* at, const StoreMask& m, int p, Floats v) {
        if (m.all)
            _mm_storeu_ps(at, v);
        else
            _mm_maskstore_ps(at, Part(m.lanes, p), v);
    }

    // The byte of `channel` in part p of eight 4-byte pixels, as doubles.
    KV_LANES static Doubles Channel(__m256i pixels, int p, int channel) {
        return _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(Part(pixels, p), 8 * channel), _mm_set1_epi32(0xFF)));
    }

    // Sizes with the sign bit flipped: a signed comparison of flipped values
    // is the unsigned comparison of the values.
    KV_LANES static __m256i Flip(__m256i v) { return _mm256_xor_si256(v, _mm256_set1_epi32(INT_MIN)); }
    KV_LANES static __m256i Bound(std::int32_t size) { return Flip(_mm256_set1_epi32(size)); }
    KV_LANES static Mask Within(Mask live, __m256i x, __m256i width, __m256i y, __m256i height) {
        return _mm256_and_si256(
            live, _mm256_and_si256(_mm256_cmpgt_epi32(width, Flip(x)), _mm256_cmpgt_epi32(height, Flip(y))));
    }
    KV_LANES static __m256i GatherSamples(const std::uint8_t* pixels, __m256i at, Mask in) {
        const __m256i gathered =
            _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(pixels), at, in, 1);
        return _mm256_or_si256(_mm256_and_si256(gathered, lanes::Splat(0xFFFFFF)),
                               _mm256_and_si256(in, lanes::Splat(kInBounds)));
    }
    KV_LANES static Mask Sampled(__m256i samples) { return _mm256_cmpgt_epi32(samples, _mm256_setzero_si256()); }

    // Eight pixels of a row as 4-byte pixels: pixels 0-3 from the first
    // twelve bytes of one load, 4-7 from the last twelve of another eight
    // bytes on. A row's last pixels are copied out first: a load of 24 bytes
    // would reach past the row.
    KV_LANES static __m256i LoadPixels(const std::uint8_t* at, std::int32_t left, Mask) {
        if (left >= 8) return FourBytes(at);
        std::uint8_t part[24] = {};
        std::memcpy(part, at, static_cast<std::size_t>(3 * left));
        return FourBytes(part);
    }
    // Bytes R0 G0 B0 R1 ... into R0 G0 B0 0 R1 ...
    KV_LANES static __m256i FourBytes(const std::uint8_t* at) {
        const __m256i bytes =
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8)), 1);
        const __m256i fourBytes = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 4, 5, 6, -1, 7,
                                                   8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
        return _mm256_shuffle_epi8(bytes, fourBytes);
    }

    // Eight running values as bytes in 32-bit lanes: clamped to 0..255 (NaN:
    // 255), truncated.
    KV_LANES static __m256i Bytes(const float* values, Mask live) {
        const __m256 v = _mm256_min_ps(_mm256_maskload_ps(values, live), _mm256_set1_ps(255));  // NaN: 255
        return _mm256_cvttps_epi32(_mm256_max_ps(v, _mm256_setzero_ps()));
    }
    KV_LANES static void StoreBytes(const float* red, const float* green, const float* blue, std::int32_t left,
                                    std::uint8_t* out) {
        // Lanes R G B 0 into twelve bytes a half, then the two halves' together.
        const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6,
                                              8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
        const Mask live = Live(left);
        const __m256i rgb = _mm256_or_si256(
            Bytes(red, live),
            _mm256_or_si256(_mm256_slli_epi32(Bytes(green, live), 8), _mm256_slli_epi32(Bytes(blue, live), 16)));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(rgb, pack), join);
        if (left == 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(bytes, 1));
        } else {
            alignas(32) std::uint8_t last[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(last), bytes);
            std::memcpy(out, last, static_cast<std::size_t>(3 * left));
        }
    }
};

}  // namespace

const CompositeKernels* Avx2Kernels() { return &kVectorKernels<Avx2Lanes>; }

#else

const CompositeKernels* Avx2Kernels() { return nullptr; }

#endif
