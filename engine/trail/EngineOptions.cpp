#include "EngineOptions.h"

#include <algorithm>
#include <thread>

namespace {

int configuredThreads = 0;
bool vectorized = true;
VectorLevel levelCap = VectorLevel::kAvx512;

}  // namespace

constexpr std::int64_t kPixelsPerThread = 4096;

int EngineThreads(std::int64_t pixels) {
    if (configuredThreads > 0) return configuredThreads;
    const std::int64_t cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 64);
    return static_cast<int>(std::clamp<std::int64_t>(pixels / kPixelsPerThread, 1, cores));
}

void SetEngineThreads(int threads) { configuredThreads = std::max(threads, 0); }

bool EngineVectorized() { return vectorized; }

void SetEngineVectorized(bool on) { vectorized = on; }

bool EngineShuffles() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    return vectorized && ssse3;
#else
    return false;
#endif
}

ProcessorFeatures ThisProcessor() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    // libgcc (native and MinGW alike) reports the AVX features only when the
    // system has enabled the AVX state in XCR0 (OSXSAVE, then XGETBV), and
    // the AVX-512 ones only when it saves the opmask and upper ZMM state too;
    // so no XGETBV of our own.
    static const ProcessorFeatures features{
        __builtin_cpu_supports("avx2") != 0,     __builtin_cpu_supports("fma") != 0,
        __builtin_cpu_supports("avx512f") != 0,  __builtin_cpu_supports("avx512vl") != 0,
        __builtin_cpu_supports("avx512bw") != 0, __builtin_cpu_supports("avx512dq") != 0,
        __builtin_cpu_supports("avx512vbmi") != 0};
    return features;
#else
    return {};
#endif
}

VectorLevel HighestLevel(const ProcessorFeatures& f) {
    // The highest level is the fastest in the 32-bit build as in the 64-bit
    // one (bench/level_times times them side by side, under Wine too), so
    // both builds choose alike. The AVX-512 kernels take some steps in AVX2
    // too.
    const bool avx2 = f.avx2 && f.fma;
    if (avx2 && f.avx512f && f.avx512vl && f.avx512bw && f.avx512dq && f.avx512vbmi) return VectorLevel::kAvx512;
    return avx2 ? VectorLevel::kAvx2 : VectorLevel::kPortable;
}

void SetEngineLevelCap(VectorLevel cap) { levelCap = cap; }

VectorLevel EngineLevel() {
    if (!vectorized) return VectorLevel::kPortable;
    return std::min(levelCap, HighestLevel(ThisProcessor()));
}
