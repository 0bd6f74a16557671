// One frame of the effect at 1920 x 1080 with every effect on, fed from an
// in-memory clip: Filter_SetParameters + Filter_ProcessFrame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "KestroVaskLib.h"
#include "EngineOptions.h"
#include "reference/ReferenceEngine.h"

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kDistinctFrames = 8, kClipFrames = 240;

struct Clip {
    Clip() {
        for (int f = 0; f < kDistinctFrames; ++f) {
            frames.emplace_back(static_cast<std::size_t>(kWidth) * kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    frames[f][static_cast<std::size_t>(y) * kWidth + x] =
                        PF_Pixel{255, static_cast<std::uint8_t>(x + 3 * f),
                                 static_cast<std::uint8_t>(y + 5 * f),
                                 static_cast<std::uint8_t>((x ^ y) + 7 * f)};
        }
    }
    std::vector<std::vector<PF_Pixel>> frames;
    int current = 0;
};

std::int32_t FILTER_CALL Fetch(void* context, std::int32_t offset, std::int32_t* w,
                               std::int32_t* h, std::int32_t* scanline, PF_Pixel** pixels,
                               void** handle) {
    Clip& clip = *static_cast<Clip*>(context);
    *w = kWidth;
    *h = kHeight;
    *scanline = 4 * kWidth;
    *pixels = clip.frames[(clip.current + offset) % kDistinctFrames].data();
    *handle = nullptr;
    return 0;
}

std::int32_t FILTER_CALL Release(void*, void*) { return 0; }

double PeakMegabytes() {
#if defined(__linux__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
#else
    return 0;
#endif
}

struct Settings {
    float vaskIntensity;
    bool effects;  // zoom, wind, jitter, oscillation and desaturation on
};

void RenderWithEngine(Clip& clip, std::vector<PF_Pixel>& out, const Settings& s) {
    const PF_Pixel key{255, 200, 40, 40};
    const float on = s.effects ? 1.0f : 0.0f;
    clip.current = 120;
    Filter_SetParameters(kWidth, kHeight, 4 * kWidth, s.vaskIntensity, /*traceLength=*/-1,
                         /*oscillate=*/10 * on, /*frequency=*/0.5f, /*phase=*/0.2f,
                         /*zoomIntensity=*/0.3f * on, /*desaturate=*/0.5f * on,
                         /*windIntensity=*/0.5f * on, /*windDirection=*/30 * 65536.0f,
                         /*randomizeZoom=*/0.3f * on, /*zoomCenterX=*/960 * 65536.0f,
                         /*zoomCenterY=*/540 * 65536.0f, &key, /*areaColor=*/0.2f * on);
    const std::int32_t result = Filter_ProcessFrame(nullptr, out.data(), 0, 4 * kWidth, kWidth, kHeight,
                                                    Fetch, Release, &clip, clip.current, kClipFrames);
    benchmark::DoNotOptimize(result);
}

// Arguments: worker threads (0: all cores), vaskIntensity in percent, effects on.
void BM_RenderFrame(benchmark::State& state) {
    SetEngineThreads(static_cast<int>(state.range(0)));
    const Settings settings{state.range(1) / 100.0f, state.range(2) != 0};
    Clip clip;
    std::vector<PF_Pixel> out(static_cast<std::size_t>(kWidth) * kHeight);
    Filter_InitPlugin(0);
    for (auto _ : state) RenderWithEngine(clip, out, settings);
    Filter_FinalizePlugin();
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_RenderFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgNames({"threads", "vask", "effects"})
    ->ArgsProduct({{1, 0}, {100, 30}, {1, 0}})
    ->Iterations(3);

void BM_ReferenceFrame(benchmark::State& state) {
    Clip clip;
    std::vector<PF_Pixel> out(static_cast<std::size_t>(kWidth) * kHeight);
    const PF_Pixel key{255, 200, 40, 40};
    ReferenceEngine reference;
    for (auto _ : state) {
        clip.current = 120;
        reference.SetParameters(kWidth, kHeight, 1, -1, 10, 0.5f, 0.2f, 0.3f, 0.5f, 0.5f, 30 * 65536.0f, 0.3f,
                                960 * 65536.0f, 540 * 65536.0f, key, 0.2f);
        const int result = reference.ProcessFrame(out.data(), 4 * kWidth, kWidth, kHeight, Fetch, Release,
                                                  &clip, clip.current, kClipFrames);
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
