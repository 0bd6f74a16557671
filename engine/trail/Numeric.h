#pragma once

#include <cstdint>
#include <limits>

// Conversions with the results the engine defines for every input, free of
// undefined behaviour.

// Truncates toward zero; NaN and values outside the int32 range give -2^31,
// as the x86 conversion instruction does.
inline std::int32_t TruncateToInt32(double v) {
    if (v > -2147483649.0 && v < 2147483648.0) return static_cast<std::int32_t>(v);
    return std::numeric_limits<std::int32_t>::min();
}

// Two's-complement wrap of 32-bit signed integer arithmetic.
inline std::int32_t WrapToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}
