#pragma once

#include <cstdint>

#include "EngineState.h"

// Blends trail frames trailCount..0 into every pixel of OutputImage, column
// by column (x outer, y inner), drawing two jitter values per pixel.
void CompositeTrail(EngineState& engine);

// Writes OutputImage into the caller's rows as opaque pixels; bytes past the
// width of each row are left alone.
void WriteOutput(const TIppiImage& image, PF_Pixel* dstPixels, std::int32_t dstScanline);
