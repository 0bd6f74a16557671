#pragma once

// The frames the engine's timings render, shared by render_bench and
// level_times: one frame of the effect (1920 x 1080 unless level_times is
// told otherwise), fed from an in-memory clip of four distinct frames, at the
// effect's settings with every effect on or all of them off.

#include <cstdint>
#include <vector>

#include "EngineOptions.h"
#include "KestroVaskLib.h"

namespace bench {

constexpr int kWidth = 1920, kHeight = 1080, kDistinctFrames = 4, kClipFrames = 240;

struct Clip {
    explicit Clip(int w = kWidth, int h = kHeight) : width(w), height(h) {
        for (int f = 0; f < kDistinctFrames; ++f) {
            frames.emplace_back(Pixels());
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    frames[f][static_cast<std::size_t>(y) * width + x] =
                        PF_Pixel{255, static_cast<std::uint8_t>(x + 3 * f), static_cast<std::uint8_t>(y + 5 * f),
                                 static_cast<std::uint8_t>((x ^ y) + 7 * f)};
        }
    }
    std::size_t Pixels() const { return static_cast<std::size_t>(width) * height; }

    int width, height;
    std::vector<std::vector<PF_Pixel>> frames;
    int current = 120;
};

inline std::int32_t FILTER_CALL Fetch(void* context, std::int32_t offset, std::int32_t* w, std::int32_t* h,
                                      std::int32_t* scanline, PF_Pixel** pixels, void** handle) {
    Clip& clip = *static_cast<Clip*>(context);
    *w = clip.width;
    *h = clip.height;
    *scanline = 4 * clip.width;
    *pixels = clip.frames[(clip.current + offset) % kDistinctFrames].data();
    *handle = nullptr;
    return 0;
}

inline std::int32_t FILTER_CALL Release(void*, void*) { return 0; }

// The effect's parameters: every effect on (zoom, wind, jitter, oscillation,
// desaturation with a key colour) or all of them off.
struct Settings {
    float vaskIntensity;
    bool effects;

    Settings(std::int64_t vaskPercent, bool effectsOn)
        : vaskIntensity(static_cast<float>(vaskPercent) / 100.0f), effects(effectsOn) {}
    float On(float value) const { return effects ? value : 0.0f; }
};

inline const PF_Pixel kKey{255, 200, 40, 40};

// The zoom's centre is the frame's.
inline void SetEngine(const Settings& s, const Clip& clip) {
    Filter_SetParameters(clip.width, clip.height, 4 * clip.width, s.vaskIntensity, /*traceLength=*/-1, s.On(10),
                         /*frequency=*/0.5f, /*phase=*/0.2f, s.On(0.3f), s.On(0.5f), s.On(0.5f),
                         /*windDirection=*/30 * 65536.0f, s.On(0.3f), clip.width / 2 * 65536.0f,
                         clip.height / 2 * 65536.0f, &kKey, s.On(0.2f));
}

// `out` holds clip.Pixels() pixels.
inline std::int32_t RenderFrame(const Settings& s, Clip& clip, std::vector<PF_Pixel>& out) {
    SetEngine(s, clip);
    return Filter_ProcessFrame(nullptr, out.data(), 0, 4 * clip.width, clip.width, clip.height, Fetch, Release,
                               &clip, clip.current, kClipFrames);
}

// The composite's kernel levels, by their number (VectorLevel's value).
inline const VectorLevel kLevels[] = {VectorLevel::kPortable, VectorLevel::kAvx2, VectorLevel::kAvx512};
inline const char* const kLevelNames[] = {"portable", "AVX2", "AVX-512"};

}  // namespace bench
