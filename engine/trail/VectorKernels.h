#pragma once

// The vector kernels (tile set-up, blends, byte store), written once over a
// lane type that each instruction set's file supplies: eight pixels of a
// tile row at a time, their 32-bit lanes in one 256-bit vector and their
// doubles in L::kParts parts of L::kPartLanes lanes, with the same operations
// in the same order as the portable kernels, so the bytes come out the same.
// A multiply-add is fused only where its product is exact, so that fusing
// rounds once where the plain form rounds once too:
// - x + dx k: dx k is 24 by 7 bits;
// - the drift w wind + e zoom: both products are float by float;
// - the treatment c + (t - c) f: t - c has at most 28 significant bits (the
//   target t is a byte, or the luma, which no channel exceeds sixteenfold),
//   f 24;
// - the blend s weight + a keep: s weight is float by float.
//
// A kernel file defines KV_KERNEL_TARGET, its instruction set as the target
// attribute names it, includes this header, and defines its lane type with
// KV_LANES on every function. Everything here has internal linkage, so that
// each file's copy is compiled for its own instruction set alone. A lane
// type L supplies, all static:
// - types: Doubles, a part's doubles, which the arithmetic operators take;
//   Ints and Floats, a part's 32-bit lanes and floats; Mask, lanes of a
//   group; StoreMask, a mask as StorePart takes it;
// - arithmetic: Splat, Ramp (0, 1, ...), MulAdd, RoundToFloat, and between
//   the forms ToDoubles, Truncate, ToFloats, Widen, Part and Join;
// - masks: Live, Any, FromLanes (all-ones lanes), Select, ForStores;
// - memory: LoadLive, StoreLive, LoadPart, StorePart, LoadPixels, and
//   StoreBytes of up to kStoreLanes running values;
// - samples: Channel, Bound, Within, GatherSamples, Sampled, NonZero.

#include "VectorLanes.h"

#if defined(KV_VECTOR_KERNELS)

#if !defined(KV_KERNEL_TARGET)
#error "define KV_KERNEL_TARGET before including VectorKernels.h"
#endif

#define KV_LANES __attribute__((target(KV_KERNEL_TARGET)))

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using namespace lanes;

// What one trail frame's blend step needs, in lanes.
template <class L>
struct FrameLanes {
    typename L::Doubles k, f;
    __m256i width, height;  // as L::Bound gives them
    __m256i stride;
    const std::uint8_t* pixels;
    std::int32_t rowStride;
};

template <class L>
KV_LANES void LoadFrames(const CompositeJob& job, std::int32_t kHigh, std::int32_t kLow, FrameLanes<L>* frames) {
    for (std::int32_t k = kLow; k <= kHigh; ++k) {
        const TrailFrame& h = job.frames[k];
        frames[k] = {L::Splat(k),
                     L::Splat(job.treatFactor[k]),
                     L::Bound(h.width),
                     L::Bound(h.height),
                     _mm256_set1_epi32(h.stride),
                     h.pixels,
                     h.stride};
    }
}

// What every blend step of a frame needs, in lanes.
template <class L>
struct BlendLanes {
    KV_LANES explicit BlendLanes(const WorkingValues& v)
        : weight(L::Splat(v.blendWeight)),
          keep(L::Splat(1 - double{v.blendWeight})),
          keys(v),
          keyRed(L::Splat(v.keyRed)),
          keyGreen(L::Splat(v.keyGreen)),
          keyBlue(L::Splat(v.keyBlue)) {}

    typename L::Doubles weight, keep;
    KeyTest keys;
    typename L::Doubles keyRed, keyGreen, keyBlue;
};

// (draw / 32767.0 - 0.5) * amplitude of a part's draws.
template <class L>
KV_LANES inline typename L::Doubles Jitter(typename L::Ints draws, typename L::Doubles amplitude) {
    return (L::ToDoubles(draws) / L::Splat(kDrawMax) - L::Splat(kDrawCentre)) * amplitude;
}

// jitter - (w * wind + offset * zoom), rounded to float.
template <class L, class D>
KV_LANES inline typename L::Floats Displacement(D jitter, D w, D wind, D offset, D zoom) {
    return L::ToFloats(jitter - L::MulAdd(w, wind, offset * zoom));
}

// The set-up of a tile row, eight pixels at a time.
template <class L>
KV_LANES bool SetUpRow(const CompositeJob& job, std::int32_t y, std::int32_t x0, std::int32_t x1, std::uint32_t state,
                       float* dx, float* dy) {
    using D = typename L::Doubles;
    const WorkingValues& v = job.values;
    RowDraws draws(job.pixelsAhead, state);
    const D amplitude = L::Splat(v.jitterAmplitude), zoom = L::Splat(v.zoomFactor), windX = L::Splat(job.windX),
            windY = L::Splat(job.windY), centerX = L::Splat(v.centerX), row = L::Splat(job.window->Row(y)),
            ey = L::Splat(static_cast<float>(static_cast<double>(y) - v.centerY));
    const double* columns = job.window->Columns();
    typename L::Mask moved{};
    for (std::int32_t x = x0; x < x1; x += 8, dx += 8, dy += 8) {
        const typename L::Mask live = L::Live(x1 - x);
        __m256i first, second;
        draws.Next(first, second);
        typename L::Floats toX[L::kParts], toY[L::kParts];
        for (int p = 0; p < L::kParts; ++p) {
            const std::int32_t at = x + p * L::kPartLanes;
            const D w = L::RoundToFloat(row * L::LoadLive(columns + at, live, p));
            const D ex = L::RoundToFloat(L::Splat(at) + L::Ramp() - centerX);
            toX[p] = Displacement<L>(Jitter<L>(L::Part(first, p), amplitude), w, windX, ex, zoom);
            toY[p] = Displacement<L>(Jitter<L>(L::Part(second, p), amplitude), w, windY, ey, zoom);
        }
        const __m256 allX = L::Join(toX), allY = L::Join(toY);
        L::StoreLive(dx, live, allX);
        L::StoreLive(dy, live, allY);
        moved = moved | L::NonZero(live, allX, allY);
    }
    return !L::Any(moved);
}

template <class L>
KV_LANES void StoreRow(const float* red, const float* green, const float* blue, std::int32_t count, std::uint8_t* out) {
    for (std::int32_t x = 0; x < count; x += L::kStoreLanes)
        L::StoreBytes(red + x, green + x, blue + x, std::min(count - x, L::kStoreLanes), out + 3 * x);
}

// The channel c moved toward its target t by f: c + (t - c) f, rounded to float.
template <class L, class D>
KV_LANES inline D Treat(D c, D t, D f) {
    return L::RoundToFloat(L::MulAdd(t - c, f, c));
}

// Blends part p of a group's samples of one channel into the running values
// (floats) at `acc`, in the lanes of `in`.
template <class L, class D>
KV_LANES inline void Blend(float* acc, const typename L::StoreMask& in, int p, D sample, const BlendLanes<L>& b) {
    const D kept = L::LoadPart(acc) * b.keep;
    L::StorePart(acc, in, p, L::ToFloats(L::MulAdd(sample, b.weight, kept)));
}

// Colour treatment of eight samples (4-byte pixels: R, G, B and a byte that
// is not read) by the trail frame's factor f, toward grey where they lie
// farther from the key colour than the tolerance and toward the key colour
// elsewhere; then the blend of the lanes of `in` into the running values of
// pixel i on. Part by part, each through to its stores, so that a 32-bit
// build's eight vector registers hold one part's channels.
template <class L, bool kTreat>
KV_LANES inline void TreatAndBlend(const BlendLanes<L>& b, typename L::Doubles f, typename L::Mask in, __m256i pixels,
                                   TileScratch& s, std::size_t i) {
    using D = typename L::Doubles;
    typename L::Mask toGrey{};
    if constexpr (kTreat) toGrey = L::FromLanes(b.keys.Farther(pixels));
    const typename L::StoreMask where = L::ForStores(in);
    for (int p = 0; p < L::kParts; ++p) {
        D r = L::Channel(pixels, p, 0), g = L::Channel(pixels, p, 1), bl = L::Channel(pixels, p, 2);
        if constexpr (kTreat) {
            const D luma =
                L::RoundToFloat(L::Splat(kLumaGreen) * g + L::Splat(kLumaRed) * r + L::Splat(kLumaBlue) * bl);
            r = Treat<L>(r, L::Select(toGrey, p, luma, b.keyRed), f);
            g = Treat<L>(g, L::Select(toGrey, p, luma, b.keyGreen), f);
            bl = Treat<L>(bl, L::Select(toGrey, p, luma, b.keyBlue), f);
        }
        const std::size_t at = i + static_cast<std::size_t>(p * L::kPartLanes);
        Blend<L>(&s.red[at], where, p, r, b);
        Blend<L>(&s.green[at], where, p, g, b);
        Blend<L>(&s.blue[at], where, p, bl, b);
    }
}

// Any displacement. A tile row's samples of every frame of the pass are
// gathered first, as independent loads that can all be in flight at once,
// and only then treated and blended, frame by frame along the row: the
// running values wait in the scratch, so that no pixel's chain of blends
// holds up the next pixel's, and a 32-bit build's eight vector registers
// need not hold them.
template <class L, bool kTreat>
KV_LANES void BlendFrames(const CompositeJob& job, const TileRect& tile, TileScratch& scratch, std::int32_t kHigh,
                          std::int32_t kLow) {
    using D = typename L::Doubles;
    FrameLanes<L> frames[kHistorySize];
    LoadFrames<L>(job, kHigh, kLow, frames);
    const BlendLanes<L> b(job.values);
    const std::int32_t tileWidth = tile.x1 - tile.x0;
    // A pixel's R, G, B and kInBounds, or 0 where the sample fell outside its frame.
    alignas(32) std::uint32_t samples[kFramesPerPass][kTileWidth];

    for (std::int32_t y = tile.y0; y < tile.y1; ++y) {
        const D yd = L::Splat(y);
        const std::size_t row = static_cast<std::size_t>(y - tile.y0) * tileWidth;
        for (std::int32_t c = 0; c < tileWidth; c += 8) {
            const typename L::Mask live = L::Live(tileWidth - c);
            // Lanes past the tile's width read the scratch's spare room; `live`
            // keeps them out.
            const __m256 dx8 = _mm256_loadu_ps(&scratch.dx[row + c]), dy8 = _mm256_loadu_ps(&scratch.dy[row + c]);
            D dx[L::kParts], dy[L::kParts], x[L::kParts];
            for (int p = 0; p < L::kParts; ++p) {
                dx[p] = L::Widen(dx8, p);
                dy[p] = L::Widen(dy8, p);
                x[p] = L::Splat(tile.x0 + c + p * L::kPartLanes) + L::Ramp();
            }
            for (std::int32_t k = kHigh; k >= kLow; --k) {
                const FrameLanes<L>& h = frames[k];
                typename L::Ints sxs[L::kParts], sys[L::kParts];
                for (int p = 0; p < L::kParts; ++p) {
                    sxs[p] = L::Truncate(L::MulAdd(dx[p], h.k, x[p]));
                    sys[p] = L::Truncate(L::MulAdd(dy[p], h.k, yd));
                }
                const __m256i sx = L::Join(sxs), sy = L::Join(sys);
                const typename L::Mask in = L::Within(live, sx, h.width, sy, h.height);
                const __m256i at =
                    _mm256_add_epi32(_mm256_mullo_epi32(sy, h.stride), _mm256_add_epi32(sx, _mm256_add_epi32(sx, sx)));
                _mm256_store_si256(reinterpret_cast<__m256i*>(&samples[kHigh - k][c]),
                                   L::GatherSamples(h.pixels, at, in));
            }
        }
        for (std::int32_t k = kHigh; k >= kLow; --k) {
            for (std::int32_t c = 0; c < tileWidth; c += 8) {
                const __m256i pixels = _mm256_load_si256(reinterpret_cast<const __m256i*>(&samples[kHigh - k][c]));
                const typename L::Mask in = L::Sampled(pixels);
                if (L::Any(in)) TreatAndBlend<L, kTreat>(b, frames[k].f, in, pixels, scratch, row + c);
            }
        }
    }
}

constexpr std::int32_t kRowsAhead = 2;

// Brings row y + kRowsAhead of trail frames kHigh..kLow, within the tile, into
// the first-level cache: each frame's rows are too short a stream for the
// processor to foresee.
inline void FetchRowsAhead(const CompositeJob& job, const TileRect& tile, std::int32_t y, std::int32_t kHigh,
                           std::int32_t kLow) {
    if (y + kRowsAhead >= tile.y1) return;
    for (std::int32_t k = kHigh; k >= kLow; --k) {
        const TrailFrame& h = job.frames[k];
        const std::uint8_t* ahead = h.pixels + std::ptrdiff_t{y + kRowsAhead} * h.stride + 3 * tile.x0;
        for (std::int32_t b = 0; b < 3 * (tile.x1 - tile.x0); b += 64)
            _mm_prefetch(reinterpret_cast<const char*>(ahead + b), _MM_HINT_T0);
    }
}

// No displacement: the eight samples are the eight pixels themselves, read
// as 24 bytes and split into channels. Frame by frame along the row, as
// above.
template <class L, bool kTreat>
KV_LANES void BlendStill(const CompositeJob& job, const TileRect& tile, TileScratch& scratch, std::int32_t kHigh,
                         std::int32_t kLow) {
    FrameLanes<L> frames[kHistorySize];
    LoadFrames<L>(job, kHigh, kLow, frames);
    const BlendLanes<L> b(job.values);
    const std::int32_t tileWidth = tile.x1 - tile.x0;

    for (std::int32_t y = tile.y0; y < tile.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y - tile.y0) * tileWidth;
        FetchRowsAhead(job, tile, y, kHigh, kLow);
        for (std::int32_t k = kHigh; k >= kLow; --k) {
            const FrameLanes<L>& h = frames[k];
            const std::uint8_t* rowAt = h.pixels + std::ptrdiff_t{y} * h.rowStride + 3 * tile.x0;
            for (std::int32_t c = 0; c < tileWidth; c += 8) {
                const std::int32_t left = tileWidth - c;
                const typename L::Mask live = L::Live(left);
                TreatAndBlend<L, kTreat>(b, h.f, live, L::LoadPixels(rowAt + 3 * c, left, live), scratch, row + c);
            }
        }
    }
}

// A blend kernel with the colour treatment or without, chosen once a pass.
template <void (*kTreated)(const CompositeJob&, const TileRect&, TileScratch&, std::int32_t, std::int32_t),
          void (*kPlain)(const CompositeJob&, const TileRect&, TileScratch&, std::int32_t, std::int32_t)>
void Treated(const CompositeJob& job, const TileRect& tile, TileScratch& scratch, std::int32_t kHigh,
             std::int32_t kLow) {
    (job.values.desaturate != 0 ? kTreated : kPlain)(job, tile, scratch, kHigh, kLow);
}

// Each level's kernels, from its lane type.
template <class L>
const CompositeKernels kVectorKernels{SetUpRow<L>, StoreRow<L>, Treated<BlendFrames<L, true>, BlendFrames<L, false>>,
                                      Treated<BlendStill<L, true>, BlendStill<L, false>>};

}  // namespace

#endif
