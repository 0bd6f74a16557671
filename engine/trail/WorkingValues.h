#pragma once

#include "EngineState.h"

// The working values of a parameter set (key colour excepted), with every
// rounding to float where the engine stores one.
WorkingValues DeriveWorkingValues(const FilterParameters& p);

// N such that (1 - blendWeight)^N = 1/128, at most 100, truncated; -2^31 for NaN.
std::int32_t TrailCount(float blendWeight);
