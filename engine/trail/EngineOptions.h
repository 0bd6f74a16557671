#pragma once

#include <cstdint>

// How the engine spreads its work. Neither changes a single output byte; the
// tests and benchmarks use them to compare the ways.

// Threads for a frame of that many pixels: as set, or when not set (0) the
// machine's cores, fewer for small frames, which are not worth the threads.
int EngineThreads(std::int64_t pixels);
void SetEngineThreads(int threads);

// Whether the composite may use the processor's vector instructions.
bool EngineVectorized();
void SetEngineVectorized(bool vectorized);

// Vectorised, and the processor shuffles bytes (SSSE3).
bool EngineShuffles();
