// The portable kernel: one pixel at a time, as plainly as the rules read.
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "Composite.h"
#include "Numeric.h"

namespace {

float F32(double v) { return static_cast<float>(v); }

// Blends in double and rounds once to float: weight 0.25, sample 200 and running value 100 give
// 125.
float Blend(float sample, float acc, float weight) {
    return F32(sample * double{weight} + acc * (1 - double{weight}));
}

}  // namespace

float TreatFactor(float desaturate, std::int32_t k) {
    // Factor 0 for frame 0, half of desaturate for frame 1, seven eighths for frame 3.
    const float q = F32(1 - 1 / std::ldexp(1.0, k));
    return F32(double{desaturate} * q);
}

Rgb TreatColour(const WorkingValues& v, int r, int g, int b, float f) {
    const float luma = F32(kLumaGreen * g + kLumaRed * r + kLumaBlue * b);
    // The key-colour distance is the sum of absolute channel differences: (10, 20, 30) against key
    // (0, 0, 0) is 60.
    const int dist = std::abs(r - v.keyRed) + std::abs(g - v.keyGreen) + std::abs(b - v.keyBlue);
    // The tolerance is truncated first, so 30.9 admits a distance of 30 but not 31.
    const bool key = dist <= TruncateToInt32(v.colorTolerance);
    const double tr = key ? v.keyRed : luma, tg = key ? v.keyGreen : luma,
                 tb = key ? v.keyBlue : luma;
    return {F32(r + (tr - r) * f), F32(g + (tg - g) * f), F32(b + (tb - b) * f)};
}

std::uint8_t ToByte(float a) {
    float v = a < 255 ? a : 255;  // NaN gives 255
    if (v < 0) v = 0;
    return static_cast<std::uint8_t>(v);
}

void BlendFrameScalar(const CompositeJob& job, const TileRect& tile, TileScratch& scratch,
                      std::int32_t kHigh, std::int32_t kLow) {
    const WorkingValues& v = job.values;
    std::size_t i = 0;
    for (std::int32_t y = tile.y0; y < tile.y1; ++y) {
        for (std::int32_t x = tile.x0; x < tile.x1; ++x, ++i) {
            Rgb acc{scratch.red[i], scratch.green[i], scratch.blue[i]};
            for (std::int32_t k = kHigh; k >= kLow; --k) {
                const TrailFrame& h = job.frames[k];
                // The source lies k displacement steps from the pixel, truncated toward zero.
                const std::int32_t sx = TruncateToInt32(x + double{scratch.dx[i]} * k);
                // The unsigned cast turns a negative sx into a large value, so one compare rejects
                // both sides; a skipped frame leaves the running value untouched.
                if (static_cast<std::uint32_t>(sx) >= static_cast<std::uint32_t>(h.width)) continue;
                const std::int32_t sy = TruncateToInt32(y + double{scratch.dy[i]} * k);
                if (static_cast<std::uint32_t>(sy) >= static_cast<std::uint32_t>(h.height)) continue;
                const std::uint8_t* p = h.pixels + std::ptrdiff_t{sy} * h.stride + 3 * sx;
                Rgb sample{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
                // Treatment works from the raw bytes, and the factor for frame 0 is 0.
                if (v.desaturate != 0) sample = TreatColour(v, p[0], p[1], p[2], job.treatFactor[k]);
                acc.red = Blend(sample.red, acc.red, v.blendWeight);
                acc.green = Blend(sample.green, acc.green, v.blendWeight);
                acc.blue = Blend(sample.blue, acc.blue, v.blendWeight);
            }
            scratch.red[i] = acc.red;
            scratch.green[i] = acc.green;
            scratch.blue[i] = acc.blue;
        }
    }
}
