#pragma once

// Helpers shared by the 8-bit region primitives; not part of the public headers.
#include <cstddef>
#include <cstdint>

#include "imaging/Status.h"

namespace imaging::detail {

inline bool IsEmpty(Size size) { return size.width <= 0 || size.height <= 0; }

// Start of row `row` of a region whose rows are `step` bytes apart.
template <typename Byte>
Byte* RowOf(Byte* base, int step, int row) {
    return base + static_cast<std::ptrdiff_t>(row) * step;
}

}  // namespace imaging::detail
