#include "Composite.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "Jitter.h"
#include "Numeric.h"

namespace {

float F32(double v) { return static_cast<float>(v); }

float Blend(float sample, float acc, float weight) {
    return F32(sample * double{weight} + acc * (1 - double{weight}));
}

}  // namespace

Rgb TreatColour(const WorkingValues& v, int r, int g, int b, int k) {
    const float luma = F32(0.587 * g + 0.299 * r + 0.114 * b);
    const float q = F32(1 - 1 / std::ldexp(1.0, k));
    const float f = F32(double{v.desaturate} * q);
    const int dist = std::abs(r - v.keyRed) + std::abs(g - v.keyGreen) + std::abs(b - v.keyBlue);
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

void CompositeTrail(EngineState& engine) {
    const WorkingValues& v = engine.values;
    const TIppiImage& window = engine.WindowTable;
    TIppiImage& out = engine.OutputImage;
    const float c = F32(std::cos(double{v.windAngle}));
    const float s = F32(std::sin(double{v.windAngle}));
    const float cw = F32(double{c} * v.windStrength);
    const float sw = F32(double{s} * v.windStrength);
    float accRed = 0, accGreen = 0, accBlue = 0;

    for (std::int32_t x = 0; x < out.width; ++x) {
        for (std::int32_t y = 0; y < out.height; ++y) {
            accRed = accGreen = accBlue = 0;
            const double jx = (Jitter::Next() / 32767.0 - 0.5) * v.jitterAmplitude;
            const float w = window.dataView[std::ptrdiff_t{window.stride} * y / 4 + x];
            const float ex = F32(static_cast<double>(x) - v.centerX);
            const float dx = F32(jx - (double{w} * cw + double{ex} * v.zoomFactor));
            const double jy = (Jitter::Next() / 32767.0 - 0.5) * v.jitterAmplitude;
            const float ey = F32(static_cast<double>(y) - v.centerY);
            const float dy = F32(jy - (double{w} * sw + double{ey} * v.zoomFactor));

            for (std::int32_t k = v.trailCount; k >= 0; --k) {
                const TIppiImage& h = *engine.FrameHistory[k];
                const std::int32_t sx = TruncateToInt32(x + double{dx} * k);
                if (sx < 0 || sx > h.width - 1) continue;
                const std::int32_t sy = TruncateToInt32(y + double{dy} * k);
                if (sy < 0 || sy > h.height - 1) continue;
                const std::uint8_t* p = h.data + std::ptrdiff_t{sy} * h.stride + 3 * sx;
                Rgb sample{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
                if (v.desaturate != 0) sample = TreatColour(v, p[0], p[1], p[2], k);
                accRed = Blend(sample.red, accRed, v.blendWeight);
                accGreen = Blend(sample.green, accGreen, v.blendWeight);
                accBlue = Blend(sample.blue, accBlue, v.blendWeight);
            }

            std::uint8_t* o = out.data + std::ptrdiff_t{y} * out.stride + 3 * x;
            o[0] = ToByte(accRed);
            o[1] = ToByte(accGreen);
            o[2] = ToByte(accBlue);
        }
    }
    engine.accRed = accRed;
    engine.accGreen = accGreen;
    engine.accBlue = accBlue;
}

void WriteOutput(const TIppiImage& image, PF_Pixel* dstPixels, std::int32_t dstScanline) {
    for (std::int32_t j = 0; j < image.height; ++j) {
        PF_Pixel* row = dstPixels + std::int64_t{j} * dstScanline / 4;
        const std::uint8_t* in = image.data + std::ptrdiff_t{j} * image.stride;
        for (std::int32_t x = 0; x < image.width; ++x)
            row[x] = PF_Pixel{255, in[3 * x], in[3 * x + 1], in[3 * x + 2]};
    }
}
