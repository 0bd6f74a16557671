/*
 * Writes one value into every fourth byte along each row, changing one channel of four-channel
 * pixels and leaving the other three alone.
 */
#include "imaging/SetChannel.h"

#include <cstddef>

namespace imaging {

Status SetChannel8uC4(std::uint8_t value, std::uint8_t* channel, int step, Size size) {
    if (!channel) return kNullPtrErr;
    if (size.width <= 0 || size.height <= 0) return kSizeErr;
    for (int y = 0; y < size.height; ++y) {
        // The ptrdiff_t product keeps large offsets from overflowing int.
        std::uint8_t* row = channel + static_cast<std::ptrdiff_t>(y) * step;
        for (int x = 0; x < size.width; ++x) row[4 * x] = value;
    }
    return kOk;
}

}  // namespace imaging
