#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "imaging/Status.h"

// Helpers shared by the resampling primitives (private to the library).
namespace imaging {

// Row `row` of an image whose rows are `step` bytes apart.
template <typename T>
T* RowAt(T* base, int step, std::ptrdiff_t row) {
    using Byte = std::conditional_t<std::is_const_v<T>, const std::uint8_t, std::uint8_t>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + row * step);
}

// Whether `region` has a positive size and lies within an image of `size`.
inline bool RegionInside(Rect region, Size size) {
    return region.width > 0 && region.height > 0 && region.x >= 0 && region.y >= 0 &&
           std::int64_t{region.x} + region.width <= size.width &&
           std::int64_t{region.y} + region.height <= size.height;
}

// An accumulated value as a sample: 8 bits round half up and saturate,
// floats keep the value.
template <typename T>
T ToSample(double value);

template <>
inline std::uint8_t ToSample<std::uint8_t>(double value) {
    if (!(value > 0.0)) return 0;
    if (value >= 254.5) return 255;
    return static_cast<std::uint8_t>(value + 0.5);
}

template <>
inline float ToSample<float>(double value) {
    return static_cast<float>(value);
}

}  // namespace imaging
