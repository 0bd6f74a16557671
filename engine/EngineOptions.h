#pragma once

// How the engine spreads its work. Neither changes a single output byte; the
// tests and benchmarks use them to compare the ways.

// Threads per call: the machine's cores unless set (0: the machine's cores).
int EngineThreads();
void SetEngineThreads(int threads);

// Whether the composite may use the processor's vector instructions.
bool EngineVectorized();
void SetEngineVectorized(bool vectorized);
