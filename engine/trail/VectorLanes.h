#pragma once

// The lanes that the AVX2 and AVX-512 kernels (VectorKernels.h) share as
// they are: both work on eight pixels of a tile row at a time, whose 32-bit
// lanes fill one 256-bit vector. AVX-512F implies AVX2, so the AVX-512
// kernels take these inline too.

#include "Composite.h"
#include "Numeric.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define KV_VECTOR_KERNELS 1

// GCC 12's intrinsics headers trip this warning on their own placeholders
// for lanes that are left undefined, wherever they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif

#include <cstddef>

#define KV_AVX2_LANES __attribute__((target("avx2")))

namespace lanes {

// A gathered sample: the pixel's R, G, B in the low three bytes and
// kInBounds set, or 0 when the sample fell outside its trail frame.
constexpr std::uint32_t kInBounds = 1u << 24;

KV_AVX2_LANES inline __m256i Splat(std::uint32_t value) { return _mm256_set1_epi32(static_cast<int>(value)); }

// Generator states, lane by lane: state * mul + add (mod 2^32).
KV_AVX2_LANES inline __m256i Step(__m256i states, __m256i mul, __m256i add) {
    return _mm256_add_epi32(_mm256_mullo_epi32(states, mul), add);
}

// The jitter generator for eight pixels of a row at a time: lane j starts j
// pixels' worth of steps on from the row's first state, and each group of
// eight is eight pixels on from the last.
class RowDraws {
public:
    KV_AVX2_LANES RowDraws(const LcgStep* ahead, std::uint32_t state)
        : states_(Step(Splat(state),
                       _mm256_setr_epi32(ahead[0].mul, ahead[1].mul, ahead[2].mul, ahead[3].mul, ahead[4].mul,
                                         ahead[5].mul, ahead[6].mul, ahead[7].mul),
                       _mm256_setr_epi32(ahead[0].add, ahead[1].add, ahead[2].add, ahead[3].add, ahead[4].add,
                                         ahead[5].add, ahead[6].add, ahead[7].add))),
          eightMul_(Splat(ahead[8].mul)),
          eightAdd_(Splat(ahead[8].add)),
          drawMul_(Splat(kJitterStep.mul)),
          drawAdd_(Splat(kJitterStep.add)) {}

    // The eight pixels' first and second draws (0..32767), then on to the
    // next eight.
    KV_AVX2_LANES void Next(__m256i& first, __m256i& second) {
        const __m256i one = Step(states_, drawMul_, drawAdd_);
        first = Draw(one);
        second = Draw(Step(one, drawMul_, drawAdd_));
        states_ = Step(states_, eightMul_, eightAdd_);
    }

private:
    KV_AVX2_LANES static __m256i Draw(__m256i states) {
        return _mm256_and_si256(_mm256_srli_epi32(states, kDrawShift), Splat(kDrawMask));
    }
    __m256i states_, eightMul_, eightAdd_, drawMul_, drawAdd_;
};

// Which of eight 4-byte pixels (R, G, B and a byte that weighs nothing) lie
// farther from the key colour than the tolerance: the distance |R - key
// red| + |G - key green| + |B - key blue| is worked out on the bytes.
class KeyTest {
public:
    KV_AVX2_LANES explicit KeyTest(const WorkingValues& v)
        : key_(Splat(static_cast<std::uint32_t>(v.keyRed | v.keyGreen << 8 | v.keyBlue << 16))),
          tolerance_(_mm256_set1_epi32(TruncateToInt32(v.colorTolerance))) {}

    // All ones in the lanes of the pixels that are farther.
    KV_AVX2_LANES __m256i Farther(__m256i pixels) const {
        const __m256i difference =
            _mm256_or_si256(_mm256_subs_epu8(pixels, key_), _mm256_subs_epu8(key_, pixels));
        const __m256i sums = _mm256_maddubs_epi16(difference, _mm256_set1_epi32(0x00010101));
        return _mm256_cmpgt_epi32(_mm256_madd_epi16(sums, _mm256_set1_epi16(1)), tolerance_);
    }

private:
    __m256i key_, tolerance_;
};

}  // namespace lanes

#endif
