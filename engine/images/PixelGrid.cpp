#include "PixelGrid.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr GridPixel kWhite = {255, 255, 255, 0};

// Requests whose byte count exceeds 32 bits would wrap on the 32-bit build;
// refuse them alike on every build instead of taking a short block.
template <typename T>
T* NewArray(std::int32_t count) {
    if (static_cast<std::uint64_t>(count) * sizeof(T) > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    return new T[count];
}

void ReleaseColumns(GridPixel** columns, std::int32_t count) {
    for (std::int32_t x = 0; x < count; ++x) delete[] columns[x];
    delete[] columns;
}

}  // namespace

PixelGrid::PixelGrid()
    : bitsPerPixel(24),
      width(1),
      height(1),
      palette(nullptr),
      reserved1(0),
      reserved2(0),
      auxBlock1(nullptr),
      auxValue1(0),
      auxBlock2(nullptr),
      auxValue2(0),
      columns(nullptr) {
    // Take the column array first so a failing second allocation leaks nothing.
    std::unique_ptr<GridPixel*[]> array(new GridPixel*[1]);
    array[0] = new GridPixel[1]();
    columns = array.release();
}

PixelGrid::~PixelGrid() {
    ReleaseColumns(columns, width);
    delete[] palette;
    delete[] auxBlock1;
    delete[] auxBlock2;
}

bool PixelGrid::Allocate(std::int32_t w, std::int32_t h) {
    if (w <= 0 || h <= 0) return false;
    // Build the new columns completely before letting the old ones go, so a
    // failed allocation leaves a whole grid behind.
    GridPixel** fresh = NewArray<GridPixel*>(w);
    std::int32_t built = 0;
    try {
        for (; built < w; ++built) {
            fresh[built] = NewArray<GridPixel>(h);
            std::fill_n(fresh[built], h, kWhite);
        }
    } catch (...) {
        ReleaseColumns(fresh, built);
        throw;
    }
    ReleaseColumns(columns, width);
    columns = fresh;
    width = w;
    height = h;
    return true;
}
