#pragma once

#include <cstdint>

#include "EngineState.h"

struct Rgb {
    float red, green, blue;
};

// Pulls a sample of trail frame k toward grey of its own luma, or toward the
// key colour when its colour distance is within the tolerance, by
// desaturate * (1 - 2^-k): frame 0 stays as it is.
Rgb TreatColour(const WorkingValues& v, int r, int g, int b, int k);

// An accumulator as an output byte: clamped to 0..255 (NaN: 255), truncated.
std::uint8_t ToByte(float accumulator);

// Blends trail frames trailCount..0 into every pixel of OutputImage, column
// by column (x outer, y inner), drawing two jitter values per pixel.
void CompositeTrail(EngineState& engine);

// Writes OutputImage into the caller's rows as opaque pixels; bytes past the
// width of each row are left alone.
void WriteOutput(const TIppiImage& image, PF_Pixel* dstPixels, std::int32_t dstScanline);
