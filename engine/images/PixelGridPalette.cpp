#include <cstdint>

#include "PixelGrid.h"

namespace {

constexpr GridPixel Rgb(int red, int green, int blue) {
    return {static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green),
            static_cast<std::uint8_t>(red), 0};
}

// The eight colours whose bits 0, 1, 2 switch red, green, blue to `level`.
constexpr GridPixel BitColour(int index, int level) {
    return Rgb(index & 1 ? level : 0, index & 2 ? level : 0, index & 4 ? level : 0);
}

bool HasStandardPalette(std::int32_t bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
}

void FillOneBit(GridPixel* palette) {
    palette[0] = Rgb(0, 0, 0);
    palette[1] = Rgb(255, 255, 255);
}

void FillFourBit(GridPixel* palette) {
    for (int i = 0; i < 8; ++i) {
        palette[i] = BitColour(i, 128);
        palette[8 + i] = BitColour(i, 255);
    }
    palette[8] = Rgb(192, 192, 192);
}

struct FixedEntry {
    int index;
    GridPixel colour;
};

constexpr FixedEntry kEightBitFixed[] = {
    {7, Rgb(192, 192, 192)},   {8, Rgb(192, 220, 192)}, {9, Rgb(166, 202, 240)},
    {246, Rgb(255, 251, 240)}, {247, Rgb(160, 160, 164)}, {248, Rgb(128, 128, 128)},
    {249, Rgb(255, 0, 0)},     {250, Rgb(0, 255, 0)},   {251, Rgb(255, 255, 0)},
    {252, Rgb(0, 0, 255)},     {253, Rgb(255, 0, 255)}, {254, Rgb(0, 255, 255)},
    {255, Rgb(255, 255, 255)},
};

// A 8 x 8 x 4 colour cube, red changing fastest, then the dark colours of
// the four-bit table and the fixed entries over it.
void FillEightBit(GridPixel* palette) {
    for (int i = 0; i < 256; ++i) palette[i] = Rgb(32 * (i % 8), 32 * (i / 8 % 8), 64 * (i / 64));
    for (int i = 0; i < 8; ++i) palette[i] = BitColour(i, 128);
    for (const FixedEntry& entry : kEightBitFixed) palette[entry.index] = entry.colour;
}

}  // namespace

int PowerOfTwo(int exponent) {
    if (exponent <= 0) return 1;
    if (exponent >= 31) return 0;
    return 1 << exponent;
}

bool PixelGrid::SetBitsPerPixel(std::int32_t depth) {
    // The new palette comes first: if new[] fails, the grid keeps its old depth and palette.
    GridPixel* fresh = HasStandardPalette(depth) ? new GridPixel[PowerOfTwo(depth)] : nullptr;
    delete[] palette;
    palette = fresh;
    bitsPerPixel = depth;
    if (palette) FillStandardPalette();
    return true;
}

bool PixelGrid::FillStandardPalette() {
    switch (bitsPerPixel) {
    case 1: FillOneBit(palette); return true;
    case 4: FillFourBit(palette); return true;
    case 8: FillEightBit(palette); return true;
    default: return false;
    }
}
