// The engine's kernel levels timed side by side, for builds without Google
// Benchmark (the 32-bit Windows one, run under Wine):
//   level_times [vask=100] [effects=1] [runs=7] [levels=210] [size=1920x1080]
// One frame of render_bench's at a time, or of another size: every level this
// processor has, on all cores and on one thread, in turn within each run, so
// that a busy machine weighs on them alike; then the median of each and the
// range.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "EngineOptions.h"

namespace {

using namespace bench;

// Levels are indices into kLevels and kLevelNames, so only 0, 1 and 2 are meaningful; the defaults
// match the usage line.
struct Options {
    int vask = 100;
    bool effects = true;
    int runs = 7;
    std::vector<int> levels{2, 1, 0};  // highest first
    int width = kWidth, height = kHeight;
};

// Every argument must be key=value; a missing '=' or an unknown key returns false, which prints
// the usage. A non-numeric vask reads as 0 through atoi, and runs is held to at least 1.
bool Parse(int argc, char** argv, Options& o) {
    for (int a = 1; a < argc; ++a) {
        const char* arg = argv[a];
        const char* eq = std::strchr(arg, '=');
        if (!eq) return false;
        const std::string key(arg, eq), value(eq + 1);
        if (key == "vask") {
            o.vask = std::atoi(value.c_str());
        } else if (key == "effects") {
            o.effects = value != "0";
        } else if (key == "runs") {
            o.runs = std::max(std::atoi(value.c_str()), 1);
        } else if (key == "size") {
            int end = 0;
            // %4d reads at most four digits per side, and %n records how many characters were
            // consumed, so trailing text is rejected: "640x480" consumes 7 characters, equal to
            // its length, while "640x480p" does not.
            if (std::sscanf(value.c_str(), "%4dx%4d%n", &o.width, &o.height, &end) != 2 ||
                static_cast<std::size_t>(end) != value.size() || o.width < 1 || o.height < 1)
                return false;
        } else if (key == "levels") {
            o.levels.clear();
            for (const char c : value) {
                if (c < '0' || c > '2') return false;
                o.levels.push_back(c - '0');
            }
        } else {
            return false;
        }
    }
    // An empty levels= value leaves nothing to time and is refused.
    return !o.levels.empty();
}

// Takes the vector by value so sorting leaves the caller's order alone; an even count averages the
// two middle values: {3,1,4,2} sorts to 1,2,3,4 and gives (2+3)/2 = 2.5.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: level_times [vask=PERCENT] [effects=0|1] [runs=N] [levels=DIGITS, 2 AVX-512, "
                             "1 AVX2, 0 portable] [size=WIDTHxHEIGHT]\n");
        return 2;
    }
    // Requested levels above the processor's highest are dropped, and the rest keep the order they
    // were given in.
    const VectorLevel processor = HighestLevel(ThisProcessor());
    std::vector<int> levels;
    for (const int level : o.levels)
        if (kLevels[level] <= processor) levels.push_back(level);
    const int threadCases[] = {0, 1};  // all cores, one thread

    const Settings settings(o.vask, o.effects);
    Clip clip(o.width, o.height);
    std::vector<PF_Pixel> out(clip.Pixels());
    Filter_InitPlugin(0);
    // Untimed: the first frame takes the history's fresh pages from the system.
    RenderFrame(settings, clip, out);
    // Read before the loop sets any cap; used for the closing line and the ratio column.
    const VectorLevel dispatched = EngineLevel();

    // ms[threads case][level]
    std::vector<std::vector<std::vector<double>>> ms(2, std::vector<std::vector<double>>(3));
    // Runs are the outer loop, so each run times every case once, and a slowdown during one run
    // falls on all of them.
    for (int run = 0; run < o.runs; ++run) {
        for (int t = 0; t < 2; ++t) {
            SetEngineThreads(threadCases[t]);
            for (const int level : levels) {
                SetEngineLevelCap(kLevels[level]);
                const auto start = std::chrono::steady_clock::now();
                if (RenderFrame(settings, clip, out) != 0) {
                    std::fprintf(stderr, "level_times: the render failed\n");
                    return 1;
                }
                ms[t][level].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
        }
        std::fprintf(stderr, "run %d of %d\n", run + 1, o.runs);
    }
    // Afterwards puts the engine back on all cores with the cap at AVX-512.
    Filter_FinalizePlugin();
    SetEngineThreads(0);
    SetEngineLevelCap(VectorLevel::kAvx512);

    std::printf("%d x %d, vask %d%%, effects %s, %d-bit build: median ms of %d alternating runs (min-max)\n",
                clip.width, clip.height, o.vask, o.effects ? "on" : "off", static_cast<int>(8 * sizeof(void*)),
                o.runs);
    std::printf("%-11s", "");
    for (const int level : levels) std::printf("  %-22s", kLevelNames[level]);
    std::printf("\n");
    for (int t = 0; t < 2; ++t) {
        std::printf("%-11s", t == 0 ? "all cores" : "one thread");
        // Zero means no median yet, so the first level's median is taken as it is.
        double fastest = 0;
        for (const int level : levels) {
            const std::vector<double>& v = ms[t][level];
            const double median = Median(v);
            fastest = fastest == 0 ? median : std::min(fastest, median);
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.1f (%.1f-%.1f)", median, *std::min_element(v.begin(), v.end()),
                          *std::max_element(v.begin(), v.end()));
            std::printf("  %-22s", cell);
        }
        const int d = static_cast<int>(dispatched);
        // Only when the dispatched level was timed: medians of 10 ms for it and 8 ms for the
        // fastest print 1.25x.
        if (!ms[t][d].empty())
            std::printf("  %s / fastest %.2fx", kLevelNames[d], Median(ms[t][d]) / fastest);
        std::printf("\n");
    }
    std::printf("The engine dispatches to %s (the processor's highest level: %s).\n",
                kLevelNames[static_cast<int>(dispatched)], kLevelNames[static_cast<int>(processor)]);
    return 0;
}
