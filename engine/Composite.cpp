/*
 * Builds each output frame from the trail of earlier frames: frame k is sampled at the pixel moved
 * k times by an offset of jitter, window-scaled wind and zoom about the centre, and the samples
 * are blended oldest first into 8-bit RGB. CompositeTrail sets up one job and spreads its rows
 * over the worker pool, and WriteOutput copies the result to the host.
 */
#include "Composite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "Numeric.h"
#include "WorkerPool.h"

namespace {

float F32(double v) { return static_cast<float>(v); }

// Moves acc toward sample by weight: weight 0.5, acc 0 and sample 200 give 100.
float Blend(float sample, float acc, float weight) {
    return F32(sample * double{weight} + acc * (1 - double{weight}));
}

// Rows per pool task: a height of 10 gives 3 tasks, rows 0-3, 4-7 and 8-9.
constexpr std::int32_t kRowsPerTask = 4;

}  // namespace

float TreatFactor(float desaturate, std::int32_t k) {
    // q = 1 - 2^-k is 0, 0.5 and 0.75 for k = 0, 1 and 2, so frame 0 is never recoloured.
    const float q = F32(1 - 1 / std::ldexp(1.0, k));
    return F32(double{desaturate} * q);
}

Rgb TreatColour(const WorkingValues& v, int r, int g, int b, float f) {
    const float luma = F32(0.587 * g + 0.299 * r + 0.114 * b);
    const int dist = std::abs(r - v.keyRed) + std::abs(g - v.keyGreen) + std::abs(b - v.keyBlue);
    // Within the tolerance the sample moves toward the key colour, otherwise toward its own grey.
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

void CompositeRows(const CompositeJob& job, std::int32_t y0, std::int32_t y1) {
    const WorkingValues& v = job.values;
    const std::int32_t last = static_cast<std::int32_t>(job.frames.size()) - 1;
    for (std::int32_t y = y0; y < y1; ++y) {
        // If JitterSteps(n) advances the generator n steps, pixel (x, y) starts 2 * (x * height +
        // y) steps past job.jitter, as in a column-by-column pass, whichever band a task holds.
        std::uint32_t state = JitterSteps(2 * static_cast<std::uint64_t>(y))(job.jitter);
        const float ey = F32(static_cast<double>(y) - v.centerY);
        std::uint8_t* out = job.out + std::ptrdiff_t{y} * job.outStride;
        for (std::int32_t x = 0; x < job.width; ++x, state = job.pixelStep(state)) {
            const std::uint32_t first = kJitterStep(state);
            const double jx = (JitterDraw(first) / 32767.0 - 0.5) * v.jitterAmplitude;
            const double jy = (JitterDraw(kJitterStep(first)) / 32767.0 - 0.5) * v.jitterAmplitude;
            const float w = job.window->At(x, y);
            const float ex = F32(static_cast<double>(x) - v.centerX);
            const float dx = F32(jx - (double{w} * job.windX + double{ex} * v.zoomFactor));
            const float dy = F32(jy - (double{w} * job.windY + double{ey} * v.zoomFactor));

            float accRed = 0, accGreen = 0, accBlue = 0;
            // Oldest first, so each later blend scales the sum by 1 - blendWeight: weight 0.5 and
            // frames 2, 1, 0 read as a, b, c give 0.125a + 0.25b + 0.5c; an out-of-bounds frame is
            // skipped and fades nothing.
            for (std::int32_t k = last; k >= 0; --k) {
                const TrailFrame& h = job.frames[k];
                const std::int32_t sx = TruncateToInt32(x + double{dx} * k);
                // Negative coordinates wrap to large unsigned values and fail this test too.
                if (static_cast<std::uint32_t>(sx) >= static_cast<std::uint32_t>(h.width)) continue;
                const std::int32_t sy = TruncateToInt32(y + double{dy} * k);
                if (static_cast<std::uint32_t>(sy) >= static_cast<std::uint32_t>(h.height)) continue;
                const std::uint8_t* p = h.pixels + std::ptrdiff_t{sy} * h.stride + 3 * sx;
                Rgb sample{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
                if (v.desaturate != 0) sample = TreatColour(v, p[0], p[1], p[2], job.treatFactor[k]);
                accRed = Blend(sample.red, accRed, v.blendWeight);
                accGreen = Blend(sample.green, accGreen, v.blendWeight);
                accBlue = Blend(sample.blue, accBlue, v.blendWeight);
            }
            out[3 * x + 0] = ToByte(accRed);
            out[3 * x + 1] = ToByte(accGreen);
            out[3 * x + 2] = ToByte(accBlue);
        }
    }
}

void CompositeTrail(EngineState& engine, WorkerPool& pool) {
    CompositeJob job;
    job.values = engine.values;
    const WorkingValues& v = job.values;
    // A trailCount of 3 gives frames 0..3; -1 or below gives none, and every pixel comes out
    // black.
    const std::int32_t count = std::max(v.trailCount, -1) + 1;
    for (std::int32_t k = 0; k < count; ++k) {
        const TIppiImage& h = *engine.FrameHistory[k];
        // A black frame reads blackRow with stride 0, so every row reads the same bytes.
        job.frames.push_back(engine.historyBlack[k]
                                 ? TrailFrame{engine.blackRow.data(), 0, h.width, h.height}
                                 : TrailFrame{h.data, h.stride, h.width, h.height});
        job.treatFactor.push_back(TreatFactor(v.desaturate, k));
    }
    TIppiImage& out = engine.OutputImage;
    job.window = &engine.window;
    job.width = out.width;
    job.height = out.height;
    job.out = out.data;
    job.outStride = out.stride;
    job.jitter = Jitter::State();
    job.pixelStep = JitterSteps(2 * static_cast<std::uint64_t>(out.height));
    const float c = F32(std::cos(double{v.windAngle}));
    const float s = F32(std::sin(double{v.windAngle}));
    job.windX = F32(double{c} * v.windStrength);
    job.windY = F32(double{s} * v.windStrength);

    const std::int32_t tasks = (job.height + kRowsPerTask - 1) / kRowsPerTask;
    // Run returns only after every task, so capturing job by reference holds.
    pool.Run(tasks, [&](std::int32_t t) {
        CompositeRows(job, t * kRowsPerTask, std::min(job.height, (t + 1) * kRowsPerTask));
    });
    Jitter::SetState(JitterSteps(2 * static_cast<std::uint64_t>(job.width) * job.height)(job.jitter));
}

void WriteOutput(const TIppiImage& image, PF_Pixel* dstPixels, std::int32_t dstScanline) {
    for (std::int32_t j = 0; j < image.height; ++j) {
        PF_Pixel* row = dstPixels + std::int64_t{j} * dstScanline / 4;
        const std::uint8_t* in = image.data + std::ptrdiff_t{j} * image.stride;
        for (std::int32_t x = 0; x < image.width; ++x)
            row[x] = PF_Pixel{255, in[3 * x], in[3 * x + 1], in[3 * x + 2]};
    }
}
