/*
 * Owns a column-major pixel store: construction makes a zeroed 1 x 1, 24-bit grid, and destruction
 * frees each of width columns, the column array, the palette and both aux blocks.
 */
#include "PixelGrid.h"

#include <memory>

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
    for (std::int32_t x = 0; x < width; ++x) delete[] columns[x];
    delete[] columns;
    delete[] palette;
    delete[] auxBlock1;
    delete[] auxBlock2;
}
