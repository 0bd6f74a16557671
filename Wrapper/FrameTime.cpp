/*
 * Converts host times into frame positions and offset times, computing in 64 bits and clamping
 * back to A_long.
 */
#include "FrameTime.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

A_long Saturated(std::int64_t value) {
    return static_cast<A_long>(std::clamp<std::int64_t>(value, std::numeric_limits<A_long>::min(),
                                                        std::numeric_limits<A_long>::max()));
}

}  // namespace

FramePosition FramePositionOf(const PF_InData& in_data) {
    const std::int64_t step = in_data.time_step;
    if (step == 0) {
        return {0, 1};
    }
    // 64-bit quotients truncate toward zero like the 32-bit ones, and cannot overflow.
    const std::int64_t count = std::int64_t{in_data.total_time} / step;
    // Example: current_time 250, total_time 1000 and time_step -100 give index -2 and count 10.
    return {Saturated(std::int64_t{in_data.current_time} / step),
            Saturated(count < 0 ? -count : count)};
}

A_long FrameOffsetTime(A_long currentTime, A_long frameOffset, A_long timeStep) {
    // Example: 2147483000 + 10 * 100 clamps to 2147483647 instead of wrapping negative.
    return Saturated(std::int64_t{currentTime} + std::int64_t{frameOffset} * timeStep);
}
