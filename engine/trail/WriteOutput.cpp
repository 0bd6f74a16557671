#include <algorithm>
#include <cstdlib>

#include "Composite.h"
#include "EngineOptions.h"
#include "WorkerPool.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

using OpaqueRowFn = void (*)(const std::uint8_t* in, PF_Pixel* out, std::int32_t width);

void OpaqueRowPortable(const std::uint8_t* in, PF_Pixel* out, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x) out[x] = PF_Pixel{255, in[3 * x], in[3 * x + 1], in[3 * x + 2]};
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
// Four pixels at a time: 12 bytes used of the 16 read (a history row has room
// past its width), 16 written, alpha first.
__attribute__((target("ssse3"))) void OpaqueRowShuffled(const std::uint8_t* in, PF_Pixel* out,
                                                       std::int32_t width) {
    const __m128i spread = _mm_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
    const __m128i alpha = _mm_set1_epi32(0xFF);
    std::int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i rgb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_shuffle_epi8(rgb, spread), alpha));
    }
    OpaqueRowPortable(in + 3 * x, out + x, width - x);
}
#endif

OpaqueRowFn ChooseOpaqueRow() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    if (EngineShuffles()) return OpaqueRowShuffled;
#endif
    return OpaqueRowPortable;
}

}  // namespace

void WriteOutput(const TIppiImage& image, PF_Pixel* dstPixels, std::int32_t dstScanline, WorkerPool& pool) {
    const OpaqueRowFn write = ChooseOpaqueRow();
    const auto rows = [&](std::int32_t j0, std::int32_t j1) {
        for (std::int32_t j = j0; j < j1; ++j)
            write(image.data + std::ptrdiff_t{j} * image.stride, dstPixels + std::int64_t{j} * dstScanline / 4,
                  image.width);
    };
    // Rows closer together than a row's pixels overlap: later rows must win,
    // as they do one after another.
    if (std::abs(std::int64_t{dstScanline}) < 4 * std::int64_t{image.width}) return rows(0, image.height);
    pool.RunRows(image.height, rows);
}
