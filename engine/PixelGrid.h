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
class PixelGrid {
public:
    PixelGrid();
    ~PixelGrid();
    PixelGrid(const PixelGrid&) = delete;
    PixelGrid& operator=(const PixelGrid&) = delete;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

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
