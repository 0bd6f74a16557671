#pragma once

#include <cstdint>

#include "imaging/Status.h"

namespace imaging {

// Sets one channel of a four-channel 8-bit region: `channel` points at that
// channel's byte in the region's first pixel. Refuses a null pointer
// (kNullPtrErr) and a size of 0 or less (kSizeErr) without writing.
Status SetChannel8uC4(std::uint8_t value, std::uint8_t* channel, int step, Size size);

}  // namespace imaging
