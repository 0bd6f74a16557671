/*
 * Composes n generator steps into one map by binary exponentiation, taking about log n rounds.
 */
#include "Jitter.h"

thread_local std::uint32_t Jitter::state_ = 1;

LcgStep JitterSteps(std::uint64_t n) {
    // The identity map, so n = 0 leaves any state unchanged.
    LcgStep result{1, 0};
    LcgStep power = kJitterStep;
    for (; n; n >>= 1) {
        if (n & 1) result = {result.mul * power.mul, result.add * power.mul + power.add};
        power = {power.mul * power.mul, power.add * power.mul + power.add};
    }
    return result;
}
