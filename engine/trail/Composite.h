#pragma once

#include <cstdint>
#include <vector>

#include "EngineOptions.h"
#include "EngineState.h"
#include "Jitter.h"
#include "Window.h"

class WorkerPool;

// One trail frame as the composite reads it: rows `stride` bytes apart of
// 3-byte R, G, B pixels, with at least one readable byte past each row's last
// pixel. A black frame is a single zero row with stride 0.
struct TrailFrame {
    const std::uint8_t* pixels;
    std::int32_t stride;
    std::int32_t width;
    std::int32_t height;
};

// Pixels x0..x1 - 1 of rows y0..y1 - 1.
struct TileRect {
    std::int32_t x0, y0, x1, y1;
};

constexpr std::int32_t kTileWidth = 128, kTileHeight = 64;
// Trail frames blended in one pass over a tile.
constexpr std::int32_t kFramesPerPass = 8;

// Per-pixel working values of one tile.
struct TileScratch {
    TileScratch() : dx(kSize), dy(kSize), red(kSize), green(kSize), blue(kSize) {}
    // A tile, and room for the vector kernels to address a row's last lanes.
    static constexpr std::size_t kSize = std::size_t{kTileWidth} * kTileHeight + 16;
    std::vector<float> dx, dy;  // displacement per trail step
    std::vector<float> red, green, blue;  // the running blend
};

struct CompositeJob;

// Works out the displacements per trail step of pixels x0..x1 - 1 of row y
// into dx and dy, from the generator state before the row's first draw, and
// returns whether every one is 0. Every kernel gives the same floats.
using SetUpRowKernel = bool (*)(const CompositeJob& job, std::int32_t y, std::int32_t x0, std::int32_t x1,
                                std::uint32_t state, float* dx, float* dy);

// Stores `count` running values as output bytes R, G, B, each by ToByte.
using StoreRowKernel = void (*)(const float* red, const float* green, const float* blue, std::int32_t count,
                                std::uint8_t* out);

// Blends trail frames kHigh down to kLow into the running values of a tile's
// pixels (scratch index (y - y0) * (x1 - x0) + x - x0): sample, bounds test,
// colour treatment, blend, frame by frame for each pixel. Every kernel gives
// the same bytes.
using BlendFrameKernel = void (*)(const CompositeJob& job, const TileRect& tile,
                                  TileScratch& scratch, std::int32_t kHigh, std::int32_t kLow);

// The kernels of one instruction set.
struct CompositeKernels {
    SetUpRowKernel setUpRow;
    StoreRowKernel storeRow;
    BlendFrameKernel blendFrame;
    // The same for a tile whose every displacement is exactly 0 (the effect's
    // defaults): each trail frame is read at the pixels' own places, whole
    // rows at a time. May be null.
    BlendFrameKernel blendStill;
};

// Everything the per-pixel blend reads, fixed for one frame.
struct CompositeJob {
    WorkingValues values;
    std::vector<TrailFrame> frames;  // trail frames 0 (newest) to trailCount
    std::vector<float> treatFactor;  // per trail frame: desaturate * (1 - 2^-k)
    const SineWindow* window;
    std::int32_t width, height;
    std::uint8_t* out;  // 3-byte R, G, B rows
    std::int32_t outStride;
    std::uint32_t jitter;  // generator state before the frame's first draw
    // The draws from one pixel to the one j further along a row (2 j height),
    // j = 0..8.
    LcgStep pixelsAhead[9];
    float windX, windY;  // wind drift per trail step where the window is 1
    const CompositeKernels* kernels;
};

// Composites one tile of at most kTileWidth x kTileHeight pixels. Pixel
// (x, y) takes draws 2 (x height + y) + 1 and + 2 of the frame, as if the
// frame were drawn column by column.
void CompositeTile(const CompositeJob& job, const TileRect& tile, TileScratch& scratch);

bool SetUpRowScalar(const CompositeJob& job, std::int32_t y, std::int32_t x0, std::int32_t x1,
                    std::uint32_t state, float* dx, float* dy);
void StoreRowScalar(const float* red, const float* green, const float* blue, std::int32_t count,
                    std::uint8_t* out);
void BlendFrameScalar(const CompositeJob& job, const TileRect& tile, TileScratch& scratch,
                      std::int32_t kHigh, std::int32_t kLow);

// Each instruction set's kernels; null where the build has none. Whether the
// processor runs them is EngineLevel's to say.
const CompositeKernels* Avx2Kernels();
const CompositeKernels* Avx512Kernels();

// The kernels of the highest level up to `level` that the build has.
const CompositeKernels& KernelsFor(VectorLevel level);

// Blends trail frames trailCount..0 into every pixel of OutputImage and
// advances the calling thread's jitter generator by 2 * width * height draws.
void CompositeTrail(EngineState& engine, WorkerPool& pool);

struct Rgb {
    float red, green, blue;
};

// A sample's luma: kLumaGreen G + kLumaRed R, then + kLumaBlue B, in double
// and in this order, rounded to float.
constexpr double kLumaRed = 0.299, kLumaGreen = 0.587, kLumaBlue = 0.114;

// Pulls a sample of trail frame k toward grey of its own luma, or toward the
// key colour when its colour distance is within the tolerance, by
// treatFactor: frame 0 stays as it is.
Rgb TreatColour(const WorkingValues& v, int r, int g, int b, float treatFactor);

// The treat factor of trail frame k: desaturate * (1 - 2^-k), rounded.
float TreatFactor(float desaturate, std::int32_t k);

// An accumulator as an output byte: clamped to 0..255 (NaN: 255), truncated.
std::uint8_t ToByte(float accumulator);

// Writes 3-byte R, G, B rows into the caller's rows as opaque pixels; bytes
// past the width of each row are left alone.
void WriteOutput(const TIppiImage& image, PF_Pixel* dstPixels, std::int32_t dstScanline, WorkerPool& pool);
