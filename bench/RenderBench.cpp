// One frame of the effect at 1920 x 1080, fed from an in-memory clip:
// Filter_SetParameters + Filter_ProcessFrame, by the engine on one thread and
// on all cores with each kernel level, and by the literal reference model of
// tests/reference. Ends with the levels side by side and the engine's
// speed-up over the reference; each engine case also reports the peak memory
// of the process so far.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchFrames.h"
#include "EngineOptions.h"
#include "KestroVaskLib.h"
#include "ReferenceEngine.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

using namespace bench;

bool OnTerminal() {
#if defined(__linux__)
    return isatty(fileno(stdout)) != 0;
#else
    return true;
#endif
}

double PeakMegabytes() {
#if defined(__linux__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
#else
    return 0;
#endif
}

// Arguments: vaskIntensity in percent, effects on, worker threads (0: all
// cores), kernel level (0 portable, 1 AVX2, 2 AVX-512).
void BM_Engine(benchmark::State& state) {
    const Settings settings(state.range(0), state.range(1) != 0);
    const VectorLevel level = kLevels[state.range(3)];
    if (HighestLevel(ThisProcessor()) < level) {
        state.SkipWithError((std::string("the processor has no ") + kLevelNames[state.range(3)]).c_str());
        return;
    }
    SetEngineLevelCap(level);
    SetEngineThreads(static_cast<int>(state.range(2)));
    Clip clip;
    std::vector<PF_Pixel> out(clip.Pixels());
    Filter_InitPlugin(0);
    // Untimed: the first frame after a new size also takes the history's fresh
    // pages from the system; the frames after it are what scrubbing costs.
    RenderFrame(settings, clip, out);
    for (auto _ : state) benchmark::DoNotOptimize(RenderFrame(settings, clip, out));
    Filter_FinalizePlugin();
    SetEngineThreads(0);
    SetEngineLevelCap(VectorLevel::kAvx512);
    state.counters["peak_MB"] = PeakMegabytes();
}

// Filter_SetParameters alone, at an unchanged size after a frame.
void BM_SetParameters(benchmark::State& state) {
    const Settings settings(state.range(0), state.range(1) != 0);
    Clip clip;
    std::vector<PF_Pixel> out(clip.Pixels());
    Filter_InitPlugin(0);
    RenderFrame(settings, clip, out);
    for (auto _ : state) SetEngine(settings, clip);
    Filter_FinalizePlugin();
}

void BM_Reference(benchmark::State& state) {
    const Settings s(state.range(0), state.range(1) != 0);
    Clip clip;
    std::vector<PF_Pixel> out(clip.Pixels());
    ReferenceEngine reference;
    for (auto _ : state) {
        reference.SetParameters(kWidth, kHeight, s.vaskIntensity, -1, s.On(10), 0.5f, 0.2f, s.On(0.3f), s.On(0.5f),
                                s.On(0.5f), 30 * 65536.0f, s.On(0.3f), 960 * 65536.0f, 540 * 65536.0f, kKey,
                                s.On(0.2f));
        benchmark::DoNotOptimize(reference.ProcessFrame(out.data(), 4 * kWidth, kWidth, kHeight, Fetch, Release,
                                                        &clip, clip.current, kClipFrames));
    }
}

BENCHMARK(BM_Engine)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgNames({"vask", "effects", "threads", "isa"})
    // The levels of one case one after another, so that they meet the same
    // machine.
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const int threads : {1, 0})
            for (const int effects : {1, 0})
                for (const int vask : {30, 100})
                    for (const int isa : {2, 1, 0}) b->Args({vask, effects, threads, isa});
    })
    ->Iterations(6);
BENCHMARK(BM_SetParameters)->Unit(benchmark::kMillisecond)->ArgNames({"vask", "effects"})->Args({100, 1});
BENCHMARK(BM_Reference)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgNames({"vask", "effects"})
    ->ArgsProduct({{30, 100}, {1, 0}})
    ->Iterations(1);

// Keeps every run's time per iteration, to print the levels side by side
// and the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only, as Google Benchmark's own reporter: not
    // into a log.
    RatioReporter() : ConsoleReporter(OnTerminal() ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const {
        std::printf("\nKernel levels (ms), and AVX2 against the others:\n");
        for (const char* vask : {"30", "100"})
            for (const char* effects : {"1", "0"})
                for (const char* threads : {"1", "0"}) {
                    double ms[3];
                    for (int isa = 0; isa < 3; ++isa) ms[isa] = Find(Engine(vask, effects, threads, isa));
                    if (ms[0] == 0 && ms[1] == 0 && ms[2] == 0) continue;
                    std::printf("  vask %3s%%, effects %-3s, %-9s:", vask, *effects == '1' ? "on" : "off",
                                *threads == '1' ? "1 thread" : "all cores");
                    for (int isa = 2; isa >= 0; --isa)
                        if (ms[isa] > 0) std::printf("  %s %.1f", kLevelNames[isa], ms[isa]);
                    if (ms[1] > 0 && ms[2] > 0) std::printf("  | AVX2 / AVX-512 %.2fx", ms[1] / ms[2]);
                    if (ms[1] > 0 && ms[0] > 0) std::printf("  | portable / AVX2 %.2fx", ms[0] / ms[1]);
                    std::printf("\n");
                }
        std::printf("\nSpeed-up over the reference, highest level (%u cores):\n", std::thread::hardware_concurrency());
        for (const char* vask : {"30", "100"})
            for (const char* effects : {"1", "0"}) {
                const double reference = Find(std::string("BM_Reference/vask:") + vask + "/effects:" + effects +
                                              "/iterations:1/real_time");
                const double one = Highest(vask, effects, "1"), all = Highest(vask, effects, "0");
                if (reference == 0 || one == 0 || all == 0) continue;
                std::printf("  vask %s%%, effects %s: one thread %.1fx, all cores %.1fx\n", vask,
                            *effects == '1' ? "on" : "off", reference / one, reference / all);
            }
    }

private:
    static std::string Engine(const char* vask, const char* effects, const char* threads, int isa) {
        return std::string("BM_Engine/vask:") + vask + "/effects:" + effects + "/threads:" + threads +
               "/isa:" + std::to_string(isa) + "/iterations:6/real_time";
    }
    // The time at the highest level that ran.
    double Highest(const char* vask, const char* effects, const char* threads) const {
        for (int isa = 2; isa >= 0; --isa)
            if (const double ms = Find(Engine(vask, effects, threads, isa)); ms > 0) return ms;
        return 0;
    }
    // Milliseconds, or 0 when the run is missing or was skipped.
    double Find(const std::string& name) const {
        const auto run = seconds_.find(name);
        return run == seconds_.end() ? 0 : run->second;
    }
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
}
