/*
 * Composites the trail effect into the output image. CompositeTrail builds one CompositeJob per
 * frame from the engine state: trail frame views, per-frame treat factors, wind drift, jitter
 * generator steps and the kernel set for the processor. It then splits the output into kTileWidth
 * x kTileHeight tiles, which the pool runs with one TileScratch per worker slot. Each tile works
 * out its per-pixel displacements, blends the trail frames oldest first in groups of
 * kFramesPerPass, and stores the running values as bytes. Finally the calling thread's jitter
 * generator is moved past every draw the frame took, as if the pixels had been drawn one after
 * another.
 */
#include "Composite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "EngineOptions.h"
#include "WorkerPool.h"

namespace {

float F32(double v) { return static_cast<float>(v); }

}  // namespace

bool SetUpRowScalar(const CompositeJob& job, std::int32_t y, std::int32_t x0, std::int32_t x1,
                    std::uint32_t state, float* dx, float* dy) {
    const WorkingValues& v = job.values;
    const float ey = F32(static_cast<double>(y) - v.centerY);
    bool still = true;
    // Moving to the next pixel of the row skips 2 * height draws (pixelsAhead[1]), because draws
    // run column by column: the pixel to the right is a whole column of two-draw pixels further
    // on.
    for (std::int32_t x = x0; x < x1; ++x, ++dx, ++dy, state = job.pixelsAhead[1](state)) {
        // Each pixel takes two consecutive draws, the first for x and the second for y.
        const std::uint32_t first = kJitterStep(state);
        const double jx = DrawJitter(JitterDraw(first), v.jitterAmplitude);
        const double jy = DrawJitter(JitterDraw(kJitterStep(first)), v.jitterAmplitude);
        const float w = job.window->At(x, y);
        const float ex = F32(static_cast<double>(x) - v.centerX);
        *dx = F32(jx - (double{w} * job.windX + double{ex} * v.zoomFactor));
        *dy = F32(jy - (double{w} * job.windY + double{ey} * v.zoomFactor));
        // Stays true only while every displacement in the row is exactly zero, which lets
        // CompositeTile use the blendStill kernel.
        still = still && *dx == 0 && *dy == 0;
    }
    return still;
}

void StoreRowScalar(const float* red, const float* green, const float* blue, std::int32_t count,
                    std::uint8_t* out) {
    for (std::int32_t x = 0; x < count; ++x) {
        out[3 * x + 0] = ToByte(red[x]);
        out[3 * x + 1] = ToByte(green[x]);
        out[3 * x + 2] = ToByte(blue[x]);
    }
}

const CompositeKernels& KernelsFor(VectorLevel level) {
    // The portable set has no blendStill, so tiles using it always take the general blendFrame
    // path.
    static const CompositeKernels portable{SetUpRowScalar, StoreRowScalar, BlendFrameScalar, nullptr};
    // Highest first.
    if (level >= VectorLevel::kAvx512 && Avx512Kernels()) return *Avx512Kernels();
    // When neither vector set is both allowed by the level and built, the portable set is
    // returned.
    if (level >= VectorLevel::kAvx2 && Avx2Kernels()) return *Avx2Kernels();
    return portable;
}

void CompositeTile(const CompositeJob& job, const TileRect& tile, TileScratch& scratch) {
    const std::int32_t tileWidth = tile.x1 - tile.x0;
    const std::size_t pixels = static_cast<std::size_t>(tileWidth) * (tile.y1 - tile.y0);
    const CompositeKernels& kernels = *job.kernels;
    bool still = true;  // every pixel samples every trail frame at its own place
    for (std::int32_t y = tile.y0; y < tile.y1; ++y) {
        // The generator is stepped straight to pixel (tile.x0, y): for height 1080, x0 128 and y 5
        // that is 2 * (128 * 1080 + 5) = 276490 draws from job.jitter.
        const std::size_t row = static_cast<std::size_t>(y - tile.y0) * tileWidth;
        // Pixel (x, y) is drawn for after the 2 (x height + y) draws before it.
        const std::uint32_t state =
            JitterSteps(2 * (std::uint64_t{static_cast<std::uint32_t>(tile.x0)} * job.height + y))(job.jitter);
        // The kernel call comes before `&& still` so that it runs for every row; the other order
        // would stop filling dx and dy once a row had moved.
        still = kernels.setUpRow(job, y, tile.x0, tile.x1, state, &scratch.dx[row], &scratch.dy[row]) && still;
    }
    // The blend starts from zero, so with no trail frames the tile comes out black.
    std::fill_n(scratch.red.begin(), pixels, 0.0f);
    std::fill_n(scratch.green.begin(), pixels, 0.0f);
    std::fill_n(scratch.blue.begin(), pixels, 0.0f);

    // A few trail frames per pass, oldest first: the running values stay in
    // registers or the first-level cache between them, and the scattered
    // loads of several frames can be in flight at once.
    const BlendFrameKernel blend = still && kernels.blendStill ? kernels.blendStill : kernels.blendFrame;
    // With 20 frames the passes cover frames 19..12, 11..4 and 3..0; the last pass is shortened by
    // the max with 0.
    for (std::int32_t k = static_cast<std::int32_t>(job.frames.size()) - 1; k >= 0; k -= kFramesPerPass) {
        blend(job, tile, scratch, k, std::max(k - kFramesPerPass + 1, 0));
    }

    for (std::int32_t y = tile.y0; y < tile.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y - tile.y0) * tileWidth;
        kernels.storeRow(&scratch.red[row], &scratch.green[row], &scratch.blue[row], tileWidth,
                         job.out + std::ptrdiff_t{y} * job.outStride + 3 * tile.x0);
    }
}

void CompositeTrail(EngineState& engine, WorkerPool& pool) {
    CompositeJob job;
    job.values = engine.values;
    const WorkingValues& v = job.values;
    // A trailCount of -1 or below gives no frames; 0 gives frame 0 alone.
    const std::int32_t count = std::max(v.trailCount, -1) + 1;
    for (std::int32_t k = 0; k < count; ++k) {
        // A black entry is read through blackRow with stride 0, so every row reads the same zero
        // row, whatever the entry's buffer holds.
        const TIppiImage& h = *engine.FrameHistory[k];
        job.frames.push_back(engine.historyBlack[k]
                                 ? TrailFrame{engine.blackRow.data(), 0, h.width, h.height}
                                 : TrailFrame{h.data, h.stride, h.width, h.height});
        // Worked out once per trail frame here, instead of once per pixel in the blend kernels.
        job.treatFactor.push_back(TreatFactor(v.desaturate, k));
    }
    TIppiImage& out = engine.OutputImage;
    job.window = &engine.window;
    job.width = out.width;
    job.height = out.height;
    job.out = out.data;
    job.outStride = out.stride;
    job.jitter = Jitter::State();
    // Entry j skips the draws of j whole columns, 2 * j * height, for kernels that step several
    // pixels along a row at once.
    for (std::uint64_t j = 0; j < std::size(job.pixelsAhead); ++j)
        job.pixelsAhead[j] = JitterSteps(2 * j * static_cast<std::uint64_t>(out.height));
    // Cosine and sine are rounded to float before they are scaled, in double, by the wind
    // strength.
    const float c = F32(std::cos(double{v.windAngle}));
    const float s = F32(std::sin(double{v.windAngle}));
    job.windX = F32(double{c} * v.windStrength);
    job.windY = F32(double{s} * v.windStrength);
    job.kernels = &KernelsFor(EngineLevel());

    std::vector<TileScratch> scratch(static_cast<std::size_t>(pool.Threads()));
    // Rounded up so edge tiles cover the remainder: width 1920 gives 15 columns, height 1080 gives
    // 17 rows, with the last row of tiles 56 pixels high.
    const std::int32_t columns = (job.width + kTileWidth - 1) / kTileWidth;
    const std::int32_t rows = (job.height + kTileHeight - 1) / kTileHeight;
    pool.Run(columns * rows, [&](std::int32_t t, int slot) {
        // Tiles are numbered row by row: tile t sits in column t % columns and tile row t /
        // columns, and the min with width and height clips edge tiles.
        const std::int32_t x0 = t % columns * kTileWidth, y0 = t / columns * kTileHeight;
        CompositeTile(job, {x0, y0, std::min(job.width, x0 + kTileWidth), std::min(job.height, y0 + kTileHeight)},
                      scratch[slot]);
    });
    // Skips every draw of the frame, 2 per pixel, so the next frame's draws follow on from this
    // one's.
    Jitter::SetState(JitterSteps(2 * static_cast<std::uint64_t>(job.width) * job.height)(job.jitter));
}
