/*
 * Two process-wide settings kept in plain statics: a thread count, where 0 means the machine's
 * cores clamped to 1..64, and whether vector instructions may be used.
 */
#include "EngineOptions.h"

#include <algorithm>
#include <thread>

namespace {

int configuredThreads = 0;
bool vectorized = true;

}  // namespace

int EngineThreads() {
    if (configuredThreads > 0) return configuredThreads;
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 64);
}

void SetEngineThreads(int threads) { configuredThreads = std::max(threads, 0); }

bool EngineVectorized() { return vectorized; }

void SetEngineVectorized(bool on) { vectorized = on; }
