#include "EngineOptions.h"

#include <algorithm>
#include <thread>

namespace {

int configuredThreads = 0;
bool vectorized = true;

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
