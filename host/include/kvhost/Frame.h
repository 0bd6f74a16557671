#pragma once

// One frame as the host holds it: `height` rows of `width` 8-bit ARGB
// PF_Pixels, rows `rowbytes` bytes apart. Rows may carry spare pixels past the
// width, as host worlds often do; they are part of the frame's storage and
// start with the fill value. Owns its pixels; copies are deep.

#include <cstddef>
#include <vector>

#include "hostsdk/LayerDef.h"

namespace kvhost {

class Frame {
public:
    Frame() = default;  // 0 x 0, no pixels
    // Throws std::invalid_argument for a negative size or padding.
    Frame(A_long width, A_long height, A_long padPixels = 0, PF_Pixel fill = {0, 0, 0, 0});
    // Takes over `pixels`, rows packed; throws std::invalid_argument unless
    // they are width * height.
    Frame(A_long width, A_long height, std::vector<PF_Pixel> pixels);

    A_long width() const { return width_; }
    A_long height() const { return height_; }
    A_long rowbytes() const { return rowPixels_ * static_cast<A_long>(sizeof(PF_Pixel)); }

    PF_Pixel* Row(A_long y) { return pixels_.data() + static_cast<std::size_t>(y) * rowPixels_; }
    const PF_Pixel* Row(A_long y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * rowPixels_;
    }
    PF_Pixel& At(A_long x, A_long y) { return Row(y)[x]; }
    const PF_Pixel& At(A_long x, A_long y) const { return Row(y)[x]; }

    // Every row in full, spare pixels included.
    const std::vector<PF_Pixel>& storage() const { return pixels_; }

    // The frame as a host world, pointing at this frame's pixels: valid while
    // the frame lives and keeps its size. Output worlds are written through it.
    PF_EffectWorld World();

private:
    A_long width_ = 0;
    A_long height_ = 0;
    A_long rowPixels_ = 0;
    std::vector<PF_Pixel> pixels_;
};

}  // namespace kvhost
