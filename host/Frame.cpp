/*
 * A frame is rows of PF_Pixel, each rowPixels_ long (width plus padding), stored in one vector.
 * World exposes it to the effect as a PF_EffectWorld pointing into that vector.
 */
#include "kvhost/Frame.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace kvhost {

Frame::Frame(A_long width, A_long height, A_long padPixels, PF_Pixel fill)
    : width_(width), height_(height), rowPixels_(width + padPixels) {
    if (width < 0 || height < 0 || padPixels < 0 || rowPixels_ < width) {
        throw std::invalid_argument("a frame's size and padding cannot be negative");
    }
    // For example, width 4, padding 2 and height 3 make 18 pixels, of which only the first 4 of
    // each row belong to the image.
    pixels_.assign(static_cast<std::size_t>(rowPixels_) * static_cast<std::size_t>(height), fill);
}

Frame::Frame(A_long width, A_long height, std::vector<PF_Pixel> pixels)
    : width_(width), height_(height), rowPixels_(width), pixels_(std::move(pixels)) {
    if (width < 0 || height < 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("a frame's pixels must fill its size");
    }
}

PF_EffectWorld Frame::World() {
    PF_EffectWorld world;
    std::memset(&world, 0, sizeof world);
    // An empty frame gets a null data pointer rather than the data of an empty vector.
    world.data = pixels_.empty() ? nullptr : pixels_.data();
    world.rowbytes = rowbytes();
    world.width = width_;
    world.height = height_;
    return world;
}

}  // namespace kvhost
