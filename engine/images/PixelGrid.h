#pragma once

#include <cstdint>

// One pixel of a PixelGrid, and one entry of its palette.
struct GridPixel {
    std::uint8_t blue;
    std::uint8_t green;
    std::uint8_t red;
    std::uint8_t alpha;
};
static_assert(sizeof(GridPixel) == 4, "GridPixel is four bytes");

// A pixel store held column by column: columns[x][y] is the pixel at
// column x, position y. Every column is an allocation of its own.
// Every image carries one; on the render path it stays as constructed
// (24 bits per pixel, 1 x 1, no palette).
//
// Invariants: width, height >= 1 with `columns` holding exactly that many
// pixels; `palette` is set exactly when bitsPerPixel is 1, 4 or 8. The
// pixels are always full GridPixels, whatever the depth.
//
// Memory comes from new[]; a failed allocation raises std::bad_alloc and
// leaves the grid as it was before the call.
class PixelGrid {
public:
    PixelGrid();
    ~PixelGrid();
    PixelGrid(const PixelGrid&) = delete;
    PixelGrid& operator=(const PixelGrid&) = delete;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

    // Replaces the pixels by width x height new ones, white with alpha 0,
    // even at the same size. Returns false, changing nothing, when either is
    // 0 or less. Raises std::bad_alloc also when one array's byte count would
    // not fit in 32 bits. Depth and palette stay.
    bool Allocate(std::int32_t width, std::int32_t height);
    // Stores any depth and replaces the palette: a new standard one for 1, 4
    // and 8 bits, none otherwise. Pixels and size stay. Always true.
    bool SetBitsPerPixel(std::int32_t bitsPerPixel);
    // Fills the 2, 16 or 256 entries of the palette with the standard table
    // of the depth (alpha 0 throughout); false, changing nothing, for other
    // depths.
    bool FillStandardPalette();

    std::int32_t bitsPerPixel;
    std::int32_t width;
    std::int32_t height;
    GridPixel* palette;  // 2^bitsPerPixel entries for 1, 4 and 8 bits; else null
    std::int32_t reserved1;
    std::int32_t reserved2;
    std::uint8_t* auxBlock1;  // owned; released by the destructor
    std::int32_t auxValue1;
    std::uint8_t* auxBlock2;  // owned; released by the destructor
    std::int32_t auxValue2;
    GridPixel** columns;  // `width` columns of `height` pixels
};

// 2^exponent for exponents 0 to 30, and 1 for an exponent of 0 or less.
// From 31 on the power does not fit in an int: the result is 0.
int PowerOfTwo(int exponent);
