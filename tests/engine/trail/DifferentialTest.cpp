// The engine against the literal reference model, byte for byte, over
// random scenarios: sizes, padded rows, every parameter across its range and
// beyond, refused and empty fetches, several frames in a row on one thread.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "EngineOptions.h"
#include "KernelLevels.h"
#include "KestroVaskLib.h"
#include "ReferenceEngine.h"

namespace {

// A clip of padded frames in memory, served through the plug-in's fetch and release callbacks.
// refused and empty name frames that fail or come back as 0 x 0, and outstanding counts fetches
// not yet released.
struct RandomClip {
    int width, height, rowPixels, frames;
    std::vector<std::vector<PF_Pixel>> pixels;
    std::set<std::int32_t> refused, empty;  // absolute frame numbers
    int current = 0;
    int outstanding = 0;

    static std::int32_t FILTER_CALL Fetch(void* context, std::int32_t offset, std::int32_t* w,
                                          std::int32_t* h, std::int32_t* scanline,
                                          PF_Pixel** out, void** handle) {
        RandomClip& clip = *static_cast<RandomClip*>(context);
        // The frame number is summed in 64 bits, so a large offset cannot wrap before the range
        // check.
        const std::int64_t frame = std::int64_t{clip.current} + offset;
        // A refused frame returns -1 before outstanding is counted, so it needs no release.
        if (clip.refused.count(static_cast<std::int32_t>(frame))) return -1;
        ++clip.outstanding;
        *handle = &clip;
        // Frames before 0, past the end or marked empty succeed as a 0 x 0 fetch with no pixels;
        // these are counted and must still be released.
        if (frame < 0 || frame >= clip.frames || clip.empty.count(static_cast<std::int32_t>(frame))) {
            *w = *h = 0;
            *out = nullptr;
            return 0;
        }
        *w = clip.width;
        *h = clip.height;
        *scanline = 4 * clip.rowPixels;
        *out = clip.pixels[frame].data();
        return 0;
    }
    // Balances Fetch; after each frame outstanding must be back to 0.
    static std::int32_t FILTER_CALL Release(void* context, void*) {
        --static_cast<RandomClip*>(context)->outstanding;
        return 0;
    }
};

struct Scenario {
    std::int32_t width, height;
    float vask, trace, oscillate, frequency, phase, zoom, desaturate, wind, windDir, randomize;
    float centerX, centerY, area;
    PF_Pixel color;
};

float Uniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// Sides run 1 to maxSide. One scenario in 8 is wild, beyond the plug-in's ranges, and several
// effects are switched off one time in two, three or four.
Scenario RandomScenario(std::mt19937& rng, int maxSide) {
    Scenario s{};
    std::uniform_int_distribution<int> side(1, maxSide);
    s.width = side(rng);
    s.height = side(rng);
    const bool wild = rng() % 8 == 0;  // beyond the plug-in's ranges
    s.vask = wild ? Uniform(rng, -0.2f, 1.2f) : Uniform(rng, 0, 1);
    s.trace = wild ? Uniform(rng, -40, 40) : Uniform(rng, -10, 10);
    s.oscillate = rng() % 3 ? Uniform(rng, 0, 50) : 0;
    s.frequency = Uniform(rng, 0, 1);
    s.phase = Uniform(rng, -1, 1);
    s.zoom = rng() % 4 ? Uniform(rng, wild ? -1.0f : 0.0f, 1) : 0;
    s.desaturate = rng() % 3 ? Uniform(rng, 0, 1) : 0;
    s.wind = rng() % 3 ? Uniform(rng, 0, 1) : 0;
    // Wind direction and the centres are handed over multiplied by 65536, as the engine takes
    // them.
    s.windDir = Uniform(rng, -720, 720) * 65536.0f;
    s.randomize = rng() % 3 ? Uniform(rng, 0, 1) : 0;
    s.centerX = Uniform(rng, -0.5f * s.width, 1.5f * s.width) * 65536.0f;
    s.centerY = Uniform(rng, -0.5f * s.height, 1.5f * s.height) * 65536.0f;
    s.area = rng() % 2 ? Uniform(rng, 0, 1) : 0;
    if (rng() % 6 == 0) s.zoom = s.wind = s.randomize = 0;  // the effect's default: nothing moves
    s.color = PF_Pixel{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                       static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
    return s;
}

RandomClip MakeClip(std::mt19937& rng, const Scenario& s) {
    // Rows are padded by 0 to 2 pixels and clips last 20 to 219 frames; current and outstanding
    // keep their defaults.
    RandomClip clip{s.width, s.height, s.width + static_cast<int>(rng() % 3), static_cast<int>(20 + rng() % 200), {}, {}, {}};
    std::uniform_int_distribution<int> value(0, 255);
    // Few distinct colours, so that some samples hit the key colour.
    const PF_Pixel palette[4] = {s.color, {0, 10, 200, 30}, {0, 255, 255, 255}, {0, 0, 0, 0}};
    for (int f = 0; f < clip.frames; ++f) {
        std::vector<PF_Pixel> frame(static_cast<std::size_t>(clip.rowPixels) * s.height);
        for (PF_Pixel& p : frame) {
            const int pick = value(rng);
            // About 40 pixels in 256 come from the palette, which includes the scenario's key
            // colour.
            p = pick < 40 ? palette[pick % 4]
                          : PF_Pixel{0, static_cast<std::uint8_t>(value(rng)), static_cast<std::uint8_t>(value(rng)),
                                     static_cast<std::uint8_t>(value(rng))};
        }
        clip.pixels.push_back(std::move(frame));
        // A frame can be both refused and empty; Fetch checks refused first.
        if (rng() % 17 == 0) clip.refused.insert(f);
        if (rng() % 19 == 0) clip.empty.insert(f);
    }
    return clip;
}

// Renders `frames` frames of one scenario with both, on one fresh thread.
void Compare(unsigned seed, int maxSide, int frames) {
    // A fresh thread for each scenario, so the per-thread jitter starts from the same state for
    // every seed.
    std::thread([=] {
        std::mt19937 rng(seed);
        const Scenario s = RandomScenario(rng, maxSide);
        RandomClip clip = MakeClip(rng, s);
        ReferenceEngine reference;
        ASSERT_EQ(0, Filter_InitPlugin(0));
        // Output rows get their own padding of 0 to 2 pixels, independent of the clip's.
        const int pad = static_cast<int>(rng() % 3);
        const int rowPixels = s.width + pad;
        // Starting up to two frames before a random frame, which can put the first frames before
        // the clip's start; later frames advance by 1 to 3.
        std::int32_t frameIndex = static_cast<std::int32_t>(rng() % clip.frames) - 2;
        for (int n = 0; n < frames; ++n, frameIndex += 1 + static_cast<std::int32_t>(rng() % 3)) {
            // One frame in 10 gets a frame count of -1 to 3 instead of the clip's length.
            const std::int32_t frameCount = rng() % 10 == 0 ? static_cast<std::int32_t>(rng() % 5) - 1 : clip.frames;
            if (n == 0 || rng() % 4) {  // now and then a frame without new parameters
                ASSERT_EQ(0, Filter_SetParameters(s.width, s.height, 4 * rowPixels, s.vask, s.trace, s.oscillate,
                                                  s.frequency, s.phase, s.zoom, s.desaturate, s.wind, s.windDir,
                                                  s.randomize, s.centerX, s.centerY, &s.color, s.area));
                reference.SetParameters(s.width, s.height, s.vask, s.trace, s.oscillate, s.frequency, s.phase,
                                        s.zoom, s.desaturate, s.wind, s.windDir, s.randomize, s.centerX,
                                        s.centerY, s.color, s.area);
            }
            // Both outputs start filled with the same marker, so the whole-buffer compare also
            // checks that the padding is left alone.
            const PF_Pixel marker{1, 2, 3, 4};
            std::vector<PF_Pixel> engineOut(static_cast<std::size_t>(rowPixels) * s.height, marker);
            std::vector<PF_Pixel> referenceOut = engineOut;
            clip.current = frameIndex;
            ASSERT_EQ(0, Filter_ProcessFrame(nullptr, engineOut.data(), 0, 4 * rowPixels, s.width, s.height,
                                             RandomClip::Fetch, RandomClip::Release, &clip, frameIndex,
                                             frameCount));
            ASSERT_EQ(0, reference.ProcessFrame(referenceOut.data(), 4 * rowPixels, s.width, s.height,
                                                RandomClip::Fetch, RandomClip::Release, &clip, frameIndex,
                                                frameCount));
            // Every fetch either renderer made must have been released.
            ASSERT_EQ(0, clip.outstanding);
            if (std::memcmp(engineOut.data(), referenceOut.data(), engineOut.size() * sizeof(PF_Pixel)) != 0) {
                // On a mismatch, counts the differing pixels and reports the first one as x and y
                // in padded rows.
                int differing = 0, first = -1;
                for (std::size_t i = 0; i < engineOut.size(); ++i)
                    if (std::memcmp(&engineOut[i], &referenceOut[i], sizeof(PF_Pixel)) != 0) {
                        ++differing;
                        if (first < 0) first = static_cast<int>(i);
                    }
                FAIL() << "seed " << seed << " frame " << n << " (" << s.width << " x " << s.height << "): "
                       << differing << " pixels differ, first at x " << first % rowPixels << " y "
                       << first / rowPixels;
            }
        }
        Filter_FinalizePlugin();
    }).join();
}

// Every way the engine can work must give the same bytes: each kernel level
// this processor has, on one thread and on several. Portable is the engine
// with no vector instruction at all.
struct Way {
    NamedLevel level;
    int threads;
};

void PrintTo(const Way& way, std::ostream* os) { *os << way.level.name << " on " << way.threads; }

// Three levels times 1, 3 and 8 threads gives nine ways.
std::vector<Way> Ways() {
    std::vector<Way> ways;
    for (const NamedLevel& level : {kPortableLevel, kVectorLevels[0], kVectorLevels[1]})
        for (const int threads : {1, 3, 8}) ways.push_back({level, threads});
    return ways;
}

// Sharded so that ctest runs the shards side by side. Small frames catch the
// edge cases; larger ones give enough bytes for a one-ulp slip to show.
class Differential : public testing::TestWithParam<std::tuple<Way, unsigned>> {
protected:
    void SetUp() override {
        const Way& way = std::get<0>(GetParam());
        SkipWithout(way.level);
        // SkipWithout only marks the test as skipped, so SetUp returns here before configuring a
        // level the processor lacks.
        if (IsSkipped()) return;
        SetEngineThreads(way.threads);
        // Vector instructions are off only for the portable way; the cap pins the level, and the
        // engine must report exactly that level.
        SetEngineVectorized(way.level.level != VectorLevel::kPortable);
        SetEngineLevelCap(way.level.level);
        ASSERT_EQ(way.level.level, EngineLevel());
    }
    void TearDown() override {
        // Resets thread count, vectorization and level cap to 0, on and kAvx512 after each way, so
        // later tests do not run under this way's settings.
        SetEngineThreads(0);
        SetEngineVectorized(true);
        SetEngineLevelCap(VectorLevel::kAvx512);
    }
    unsigned Shard() const { return std::get<1>(GetParam()); }
};

TEST_P(Differential, SmallFramesMatchTheReference) {
    // Shard s takes seeds 40s + 1 to 40s + 40, so the four shards cover seeds 1 to 160, three
    // frames each.
    for (unsigned seed = 1 + 40 * Shard(); seed <= 40 * (Shard() + 1); ++seed) Compare(seed, 24, 3);
}

TEST_P(Differential, LargerFramesMatchTheReference) {
    // Shard s takes seeds 1001 + 10s to 1010 + 10s, covering 1001 to 1040 with sides up to 300.
    for (unsigned seed = 1001 + 10 * Shard(); seed <= 1000 + 10 * (Shard() + 1); ++seed) Compare(seed, 300, 2);
}

// Nine ways times four shards; names read, for example, level_3_threads_2.
INSTANTIATE_TEST_SUITE_P(Shards, Differential, testing::Combine(testing::ValuesIn(Ways()), testing::Range(0u, 4u)),
                         [](const auto& info) {
                             const Way& way = std::get<0>(info.param);
                             return std::string(way.level.name) + "_" + std::to_string(way.threads) +
                                    (way.threads == 1 ? "_thread_" : "_threads_") +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
