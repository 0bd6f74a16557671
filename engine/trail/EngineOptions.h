#pragma once

#include <cstdint>

// How the engine spreads its work. None of these changes a single output
// byte; the tests and benchmarks use them to compare the ways.

// Threads for a frame of that many pixels: as set, or when not set (0) the
// machine's cores, fewer for small frames, which are not worth the threads.
int EngineThreads(std::int64_t pixels);
void SetEngineThreads(int threads);

// Whether the engine may use the processor's vector instructions at all.
bool EngineVectorized();
void SetEngineVectorized(bool vectorized);

// Vectorised, and the processor shuffles bytes (SSSE3).
bool EngineShuffles();

// The instruction sets the composite has kernels for, lowest first.
enum class VectorLevel : std::int32_t { kPortable = 0, kAvx2 = 1, kAvx512 = 2 };

// What the processor offers of what the kernels use, each only where the
// operating system also saves the registers it needs.
struct ProcessorFeatures {
    bool avx2, fma;
    bool avx512f, avx512vl, avx512bw, avx512dq, avx512vbmi;
};
ProcessorFeatures ThisProcessor();

// The highest level whose kernels run on a processor with these features.
VectorLevel HighestLevel(const ProcessorFeatures& features);

// The highest level the composite may use: AVX-512 unless a test or a
// benchmark sets it lower.
void SetEngineLevelCap(VectorLevel cap);

// The level the composite uses: this processor's highest within the cap,
// portable when not vectorised.
VectorLevel EngineLevel();
