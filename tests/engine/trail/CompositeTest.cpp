// The per-pixel blend: jitter, displacement, colour treatment, clamp.
#include "Composite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

#include "EngineCalls.h"
#include "EngineState.h"
#include "Jitter.h"
#include "KernelLevels.h"
#include "WorkerPool.h"

namespace {

// Reads the jitter state inside a newly started thread, so the test gets the state a thread begins
// with rather than whatever this test thread has already drawn; stepping it four times must give
// the fixed draws.
TEST(Jitter, FollowsTheClassicSequenceFromOneOnEveryNewThread) {
    std::uint32_t state = 0;
    std::thread([&] { state = Jitter::State(); }).join();
    std::vector<int> draws;
    // The state is stepped before each draw, so the first draw comes from the state one step past
    // the start, not from the start itself.
    for (int i = 0; i < 4; ++i) draws.push_back(JitterDraw(state = kJitterStep(state)));
    EXPECT_EQ((std::vector<int>{41, 18467, 6334, 26500}), draws);
}

// JitterSteps(n) gives a function from a state to the state n steps later. It is checked against n
// single steps for every n from 0 to 299, and n = 0 must leave 12345 unchanged.
TEST(Jitter, StepsJumpWhereSingleStepsLead) {
    std::uint32_t state = 12345;
    for (std::uint64_t n = 0; n < 300; ++n, state = kJitterStep(state))
        ASSERT_EQ(state, JitterSteps(n)(12345)) << n;
}

TEST(TreatColour, PullsTowardLumaHalfWayAtFrameOne) {
    WorkingValues v{};
    v.desaturate = 1;
    v.keyRed = v.keyGreen = v.keyBlue = 255;
    v.colorTolerance = 0;
    // TreatFactor(1, 1) moves each channel half way to the luma 0.299 * 200 + 0.587 * 100 + 0.114
    // * 50: red (200 + 124.2) / 2 = 162.1, green 112.1, blue 87.1. The white key with tolerance 0
    // keeps this sample off the key path.
    const Rgb t = TreatColour(v, 200, 100, 50, TreatFactor(v.desaturate, 1));
    EXPECT_FLOAT_EQ(162.1f, t.red);  // luma 124.2
    EXPECT_FLOAT_EQ(112.1f, t.green);
    EXPECT_FLOAT_EQ(87.1f, t.blue);
    // Frame 0 is the newest, and its factor leaves the sample untouched.
    const Rgb newest = TreatColour(v, 200, 100, 50, TreatFactor(v.desaturate, 0));
    EXPECT_EQ(200, newest.red);
    EXPECT_EQ(50, newest.blue);
}

// Only red differs from the key, so each case moves the sample's distance from the key one step
// across the truncated tolerance.
struct KeyCase {
    const char* name;
    float tolerance;
    int red;  // sample (red, 100, 100) against key (100, 100, 100)
    bool keyTarget;
};

class TreatColourKey : public testing::TestWithParam<KeyCase> {};

TEST_P(TreatColourKey, TintsTowardTheKeyWithinTheTruncatedTolerance) {
    WorkingValues v{};
    v.desaturate = 1;
    v.keyRed = v.keyGreen = v.keyBlue = 100;
    v.colorTolerance = GetParam().tolerance;
    const int r = GetParam().red;
    const Rgb t = TreatColour(v, r, 100, 100, TreatFactor(v.desaturate, 30));  // far back: moved all the way
    // Expected luma is computed in double with the same weights, then narrowed to float, so the
    // comparison with the kernel's result can be exact.
    const float luma = static_cast<float>(0.587 * 100 + 0.299 * r + 0.114 * 100);
    EXPECT_EQ(GetParam().keyTarget ? 100.0f : luma, t.red);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreatColourKey,
    testing::Values(KeyCase{"equal_to_key_at_zero_tolerance", 0, 100, true},
                    KeyCase{"below_one_truncates_to_zero", 0.9f, 101, false},
                    KeyCase{"distance_equal_to_tolerance", 5.7f, 105, true},
                    KeyCase{"distance_above_tolerance", 5.7f, 106, false},
                    KeyCase{"nan_tolerance", std::numeric_limits<float>::quiet_NaN(), 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Truncates rather than rounds (254.99 to 254, 0.999 to 0) and clamps to 0..255; NaN goes to 255
// and minus infinity to 0.
TEST(ToByte, ClampsAndTruncates) {
    const std::vector<std::pair<float, int>> cases = {
        {254.99f, 254}, {255.2f, 255}, {1e30f, 255}, {0.999f, 0}, {-3, 0},
        {std::numeric_limits<float>::quiet_NaN(), 255}, {-std::numeric_limits<float>::infinity(), 0}};
    for (const auto& [accumulator, byte] : cases) EXPECT_EQ(byte, ToByte(accumulator)) << accumulator;
}

// One kernel level's kernels, on a processor that runs them.
class Kernels : public testing::TestWithParam<NamedLevel> {
protected:
    // SkipWithout skips the test when this processor cannot run the level; kernels_ then points at
    // that level's kernel table.
    void SetUp() override {
        SkipWithout(GetParam());
        kernels_ = &KernelsFor(GetParam().level);
    }
    const CompositeKernels* kernels_ = nullptr;
};

// The vector levels, held to the portable kernels.
class VectorKernels : public Kernels {};

// Rows of every length up to a few vectors, the channels out of step, and
// nothing written past the row.
TEST_P(Kernels, StoreWhatToByteGives) {
    // Nine values covering truncation, clamping, negative zero, NaN and minus infinity.
    const float values[] = {254.99f, 255.2f, 1e30f, 0.999f, -3, -0.0f, 128.7f,
                            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()};
    const int n = static_cast<int>(std::size(values));
    for (int count = 1; count <= 40; ++count) {
        std::vector<float> red(count), green(count), blue(count);
        for (int x = 0; x < count; ++x) {
            red[x] = values[x % n];
            // The three channels read the table at offsets 0, 1 and 5, so each special value lands
            // in a different channel at a different x.
            green[x] = values[(x + 1) % n];
            blue[x] = values[(x + 5) % n];
        }
        // One byte more than the row needs, every byte preset to 7; the last byte must still be 7
        // after the store, which shows nothing was written past the row.
        std::vector<std::uint8_t> out(3 * count + 1, 7);
        kernels_->storeRow(red.data(), green.data(), blue.data(), count, out.data());
        for (int x = 0; x < count; ++x) {
            ASSERT_EQ(ToByte(red[x]), out[3 * x]) << count << " " << x;
            ASSERT_EQ(ToByte(green[x]), out[3 * x + 1]) << count << " " << x;
            ASSERT_EQ(ToByte(blue[x]), out[3 * x + 2]) << count << " " << x;
        }
        ASSERT_EQ(7, out.back()) << count;
    }
}

struct BlendCase {
    const char* name;
    float weight, desaturate, tolerance;
    // framesPerPass is how many frames one call to the blend kernel covers, as the loop further
    // down shows.
    float reach;  // displacements per trail step up to this many pixels; 0: none
    std::int32_t framesPerPass;
};

// Frames of 45 x 11 pixels with padded rows, some of them the key colour,
// and black frames among them, as the composite reads them.
struct BlendFrames {
    // kStride is 3 * 45 + 5 = 140 bytes per row against 135 used, so each row carries 5 bytes of
    // padding.
    static constexpr std::int32_t kW = 45, kH = 11, kCount = 12, kStride = 3 * kW + 5;

    // black is a single zero row of 3 * kW + 1 bytes; black frames below get stride 0, so every
    // row of such a frame reads this same row.
    explicit BlendFrames(std::uint32_t seed) : black(3 * kW + 1, 0) {
        std::uint32_t state = seed;
        // A linear congruential step that returns the top 8 bits of the new state.
        const auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 24; };
        for (std::int32_t k = 0; k < kCount; ++k) {
            // Each frame is filled with random bytes, padding included, plus one byte past the
            // last row.
            pixels.emplace_back(static_cast<std::size_t>(kStride) * kH + 1);
            for (std::uint8_t& byte : pixels.back()) byte = static_cast<std::uint8_t>(next());
            // Every 3rd to 7th pixel is set near the key colour, with red raised by 0, 1 or 2, so
            // some samples equal the key and some sit just off it.
            for (std::int32_t i = 0; i < kW * kH; i += 3 + static_cast<std::int32_t>(next() % 5)) {
                std::uint8_t* p = &pixels.back()[static_cast<std::size_t>(i / kW) * kStride + 3 * (i % kW)];
                p[0] = kKey[0] + static_cast<std::uint8_t>(next() % 3);
                p[1] = kKey[1];
                p[2] = kKey[2];
            }
        }
    }

    CompositeJob Job(const BlendCase& c) const {
        CompositeJob job{};
        job.values.blendWeight = c.weight;
        job.values.desaturate = c.desaturate;
        job.values.colorTolerance = c.tolerance;
        job.values.keyRed = kKey[0];
        job.values.keyGreen = kKey[1];
        job.values.keyBlue = kKey[2];
        for (std::int32_t k = 0; k < kCount; ++k) {
            // Frames 3 and 8 (k % 5 == 3) are black frames with stride 0; the rest use their own
            // buffers with the padded stride.
            job.frames.push_back(k % 5 == 3 ? TrailFrame{black.data(), 0, kW, kH}
                                            : TrailFrame{pixels[k].data(), kStride, kW, kH});
            // One treatment factor per frame index, with frame 0 the newest.
            job.treatFactor.push_back(TreatFactor(c.desaturate, k));
        }
        job.width = kW;
        job.height = kH;
        return job;
    }

    static constexpr std::uint8_t kKey[3] = {200, 40, 40};
    std::vector<std::vector<std::uint8_t>> pixels;
    std::vector<std::uint8_t> black;
};

// The level's blends leave the running values the portable kernel leaves,
// to the bit: tiles of every width up to a few vectors and a whole row,
// passes of one to eight frames, black frames, samples within, on and past
// the frames' edges, the colour treatment on and off, and weights and
// running values far outside the effect's range.
TEST_P(VectorKernels, BlendsLeaveThePortableRunningValues) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const BlendCase cases[] = {{"still", 0.3f, 0, 0, 0, 8},
                               {"still_treated", 0.05f, 0.7f, 60, 0, 3},
                               {"moving", 0.3f, 0, 0, 2.5f, 8},
                               {"moving_treated", 0.3f, 0.5f, 100, 2.5f, 8},
                               {"far_treated_one_a_pass", 0.6f, 1, 300, 9, 1},
                               {"nan_weight", kNaN, 0.5f, 50, 1.5f, 5},
                               {"weight_past_one", 1.7f, -0.4f, 30, 1.5f, 8}};
    const BlendFrames frames(12345);
    // Index 0 is the portable kernel and index 1 the level under test; each tile is blended by
    // both.
    const CompositeKernels* const levels[] = {&KernelsFor(VectorLevel::kPortable), kernels_};
    for (const BlendCase& c : cases) {
        const CompositeJob job = frames.Job(c);
        for (const std::int32_t x0 : {0, 3})
            for (std::int32_t width = 1; x0 + width <= BlendFrames::kW; width += width < 40 ? 1 : 5) {
                // Rows 2 to 6, five rows, so count is width * 5.
                const TileRect tile{x0, 2, x0 + width, 7};
                const std::size_t count = static_cast<std::size_t>(width) * (tile.y1 - tile.y0);
                TileScratch start;
                // Seeding from width and x0 gives each tile distinct start values that the same
                // width and x0 always reproduce.
                std::uint32_t state = 2654435761u * static_cast<std::uint32_t>(width + 100 * x0);
                const auto unit = [&state] {
                    state = state * 1664525u + 1013904223u;
                    // The top 24 bits of the state divided by 2^24 give a float in [0, 1).
                    return static_cast<float>(state >> 8) / 16777216.0f;
                };
                const float specials[] = {kNaN, kInf, -kInf, 1e30f, -7, 0};
                for (std::size_t i = 0; i < count; ++i) {
                    // Displacements land in [-reach, reach); with reach 0 they are all 0, the
                    // still case.
                    start.dx[i] = c.reach * (2 * unit() - 1);
                    start.dy[i] = c.reach * (2 * unit() - 1);
                    start.red[i] = 255 * unit();
                    start.green[i] = 255 * unit();
                    // Every seventh running blue value is a special value, cycling through NaN,
                    // both infinities, a huge value, a negative and zero.
                    start.blue[i] = i % 7 == 5 ? specials[i / 7 % std::size(specials)] : 255 * unit();
                    // In the moving cases, every eleventh x displacement is also a special value,
                    // so samples far off and non-finite are covered.
                    if (c.reach != 0 && i % 11 == 4) start.dx[i] = specials[i / 11 % std::size(specials)];
                }
                TileScratch results[2];
                for (int level = 0; level < 2; ++level) {
                    const CompositeKernels* kernels = levels[level];
                    // Both levels start from the same copy of the running values, so any
                    // difference comes from the kernels alone.
                    TileScratch s = start;
                    // As the composite chooses: the still kernel where a level has one.
                    const BlendFrameKernel blend =
                        c.reach == 0 && kernels->blendStill ? kernels->blendStill : kernels->blendFrame;
                    // Frames are blended from the oldest (11) toward the newest in passes of
                    // framesPerPass frames. With 5, the passes cover 11..7, 6..2 and 1..0, the
                    // last clamped at 0.
                    for (std::int32_t k = BlendFrames::kCount - 1; k >= 0; k -= c.framesPerPass)
                        blend(job, tile, s, k, std::max(k - c.framesPerPass + 1, 0));
                    results[level] = std::move(s);
                }
                // memcmp compares bit patterns, so NaN payloads and the sign of zero must match as
                // well as ordinary values.
                for (const auto channel : {&TileScratch::red, &TileScratch::green, &TileScratch::blue})
                    ASSERT_EQ(0, std::memcmp((results[0].*channel).data(), (results[1].*channel).data(),
                                             count * sizeof(float)))
                        << c.name << ", tile from " << x0 << ", width " << width;
            }
    }
}

struct SetUpCase {
    const char* name;
    float zoom, wind, jitter;
};

// The level's set-up gives the portable kernel's displacements to the bit
// and the same answer to whether all are 0, for rows of every length up to a
// few vectors, from anywhere in the frame; nothing is written past the row.
TEST_P(VectorKernels, SetUpGivesThePortableFloats) {
    // 61 columns gives rows up to 40 long from every start used below.
    constexpr int kW = 61, kH = 9;
    SineWindow window;
    window.Resize(kW, kH);
    const SetUpCase cases[] = {{"still", 0, 0, 0},           {"zoom", 0.3f, 0, 0},
                               {"wind", 0, 7.5f, 0},         {"jitter", 0, 0, 3},
                               {"everything", -0.7f, 40, 25}, {"wild", 3e30f, -1e-30f, 1e20f}};
    for (const SetUpCase& c : cases) {
        CompositeJob job{};
        job.values.zoomFactor = c.zoom;
        job.values.jitterAmplitude = c.jitter;
        job.values.centerX = 20.5f;
        job.values.centerY = 3;
        job.window = &window;
        job.width = kW;
        job.height = kH;
        // Entry j of pixelsAhead jumps 2 * j * kH draws, that is two draws for each of j * kH
        // pixels.
        for (std::uint64_t j = 0; j < std::size(job.pixelsAhead); ++j) job.pixelsAhead[j] = JitterSteps(2 * j * kH);
        // Wind along (0.6, -0.8), a unit direction scaled by the case's strength.
        job.windX = 0.6f * c.wind;
        job.windY = -0.8f * c.wind;
        // First, middle and last rows, each from three start columns.
        for (const int y : {0, 4, 8})
            for (const int x0 : {0, 5, 13})
                for (int length = 1; length <= 40 && x0 + length <= kW; ++length) {
                    const std::uint32_t state = 2654435761u * static_cast<std::uint32_t>(x0 + 7 * y + length);
                    // Both buffers are 8 floats longer than the row and preset to 42, so writes
                    // past the row show up in the full-length memcmp.
                    std::vector<float> dx(length + 8, 42), dy(length + 8, 42);
                    std::vector<float> expectX = dx, expectY = dy;
                    const bool still = kernels_->setUpRow(job, y, x0, x0 + length, state, dx.data(), dy.data());
                    const bool expectStill =
                        SetUpRowScalar(job, y, x0, x0 + length, state, expectX.data(), expectY.data());
                    // The bool returned by setUpRow must match the portable answer too, as well as
                    // the floats.
                    ASSERT_EQ(expectStill, still) << c.name << " " << y << " " << x0 << " " << length;
                    ASSERT_EQ(0, std::memcmp(expectX.data(), dx.data(), dx.size() * sizeof(float)))
                        << c.name << " " << y << " " << x0 << " " << length;
                    ASSERT_EQ(0, std::memcmp(expectY.data(), dy.data(), dy.size() * sizeof(float)))
                        << c.name << " " << y << " " << x0 << " " << length;
                }
    }
}

// Kernels covers the portable level and both vector levels; VectorKernels leaves the portable
// level out, since comparing it with itself would prove nothing.
INSTANTIATE_TEST_SUITE_P(Levels, Kernels,
                         testing::Values(kPortableLevel, kVectorLevels[0], kVectorLevels[1]), LevelTestName);
INSTANTIATE_TEST_SUITE_P(Levels, VectorKernels, testing::ValuesIn(kVectorLevels), LevelTestName);

// Rows apart are written by several threads, the bytes past each row left
// alone; rows that overlap (a scanline shorter than a row, down to 0) end as
// writing them one after another leaves them.
TEST(WriteOutput, MatchesRowAfterRowForEveryScanline) {
    constexpr int kW = 5, kH = 70;  // more rows than one task takes
    TIppiImage image(kFormatRgb8);
    ASSERT_TRUE(image.Allocate(kW, kH));
    for (int j = 0; j < kH; ++j)
        for (int b = 0; b < 3 * kW; ++b) image.data[j * image.stride + b] = static_cast<std::uint8_t>(j * 3 + b);
    WorkerPool pool(3);
    // Scanlines in bytes: 28 is 7 pixels, so rows have 2 pixels between them; 20 is exactly 5; 16
    // is 4, so each row overlaps the next by one pixel; 0 puts every row on the same pixels.
    for (const int scanline : {4 * kW + 8, 4 * kW, 4 * kW - 4, 0}) {
        // 70 * 7 pixels is enough for the widest scanline: the last row starts at 69 * 7 and needs
        // 5 pixels.
        const std::size_t size = static_cast<std::size_t>(kH) * (kW + 2);
        std::vector<PF_Pixel> expected(size, Output::kMarker), written(size, Output::kMarker);
        for (int j = 0; j < kH; ++j)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t* p = image.data + j * image.stride + 3 * x;
                // Rows are written to expected in order, so where rows overlap the later row's
                // pixels win; the first member, 255, is the opaque value.
                expected[j * scanline / 4 + x] = PF_Pixel{255, p[0], p[1], p[2]};
            }
        WriteOutput(image, written.data(), scanline, pool);
        EXPECT_EQ(expected, written) << scanline;
    }
}

// Composites straight from hand-made history frames.
class Compositing : public EngineTest {
protected:
    static constexpr int kW = 12, kH = 6;

    void SetUp() override {
        EngineTest::SetUp();
        Params p;
        p.width = kW;
        p.height = kH;
        // Set sizes the engine; the values below are then overwritten directly, giving one trail
        // frame, full weight and no movement.
        p.vaskIntensity = 1;  // history buffers for the trail frames the tests paint
        ASSERT_EQ(0, Set(p));
        Engine.values.trailCount = 1;
        Engine.values.blendWeight = 1;
        Engine.values.desaturate = 0;
        Engine.values.zoomFactor = 0;
        Engine.values.windStrength = 0;
        Engine.values.jitterAmplitude = 0;
    }
    // Entry k, pixel (x, y) := (value, x, y).
    static void Paint(int k, std::uint8_t value) {
        // Clearing the black flag makes the composite read the entry's pixels instead of treating
        // the entry as black.
        Engine.historyBlack[k] = false;
        TIppiImage& h = *Engine.FrameHistory[k];
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                std::uint8_t* p = h.data + y * h.stride + 3 * x;
                p[0] = value;
                p[1] = static_cast<std::uint8_t>(x);
                p[2] = static_cast<std::uint8_t>(y);
            }
    }
    WorkerPool pool_{3};

    static const std::uint8_t* Out(int x, int y) {
        return Engine.OutputImage.data + y * Engine.OutputImage.stride + 3 * x;
    }
};

TEST_F(Compositing, NewestFrameAloneIsCopiedWhateverTheDisplacement) {
    // Trail count 0 leaves only the newest frame, and the large zoom, wind and jitter must not
    // move it.
    Engine.values.trailCount = 0;
    Engine.values.zoomFactor = 0.7f;
    Engine.values.windStrength = 30;
    Engine.values.jitterAmplitude = 50;
    Paint(0, 99);
    CompositeTrail(Engine, pool_);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            EXPECT_EQ(99, Out(x, y)[0]);
            EXPECT_EQ(x, Out(x, y)[1]);
            EXPECT_EQ(y, Out(x, y)[2]);
        }
}

TEST_F(Compositing, ZoomSamplesOlderFramesNearerTheCentre) {
    Engine.values.trailCount = 3;
    Engine.values.blendWeight = 0.5f;
    Engine.values.zoomFactor = 0.1f;  // -1 pixel per step at 10 pixels from the centre
    Engine.values.centerX = 0;
    Engine.values.centerY = 2;
    // All four entries have red 0; only the pixels pixel (10, 2) reads in entries 1 to 3 get red
    // 200.
    for (int k = 0; k < 4; ++k) Paint(k, 0);
    // Pixel (10, 2): entry k is read at column 10 - k; mark those only.
    for (int k = 1; k < 4; ++k) Engine.FrameHistory[k]->data[2 * Engine.FrameHistory[k]->stride + 3 * (10 - k)] = 200;
    CompositeTrail(Engine, pool_);
    // 200 blended at k = 3, 2, 1, then 0 from entry 0: 200 * (1/2 + 1/4 + 1/8 + 1/16) * ... halves
    const double expected = (((200 * 0.5) * 0.5 + 200 * 0.5) * 0.5 + 200 * 0.5) * 0.5;
    EXPECT_EQ(static_cast<int>(expected), Out(10, 2)[0]);
}

// At the centre pixel (6, 3) the window is exactly 1, so with a wind along x
// of strength s every trail step moves the sample by -s columns.
constexpr int kCx = 6, kCy = 3;

TEST_F(Compositing, SampleOutsideItsFrameNeitherAddsNorDecays) {
    Engine.values.blendWeight = 0.75f;
    // Wind 100 along x puts entry 1's sample at column 6 - 100, far outside the frame, so entry 1
    // is skipped.
    Engine.values.windStrength = 100;
    Engine.values.windAngle = 0;
    Paint(0, 201);
    Paint(1, 50);
    CompositeTrail(Engine, pool_);
    // Only entry 0 blends: 0 * 0.25 + 201 * 0.75 = 150.75, truncated to 150.
    EXPECT_EQ(150, Out(kCx, kCy)[0]);  // 201 * 0.75, not decayed by entry 1
}

struct EdgeCase {
    const char* name;
    float windStrength;
    int readsColumn;  // -1: skipped
};

class SampleEdge : public Compositing, public testing::WithParamInterface<EdgeCase> {};

TEST_P(SampleEdge, TruncatesTowardZeroAndTestsBounds) {
    Engine.values.blendWeight = 0.5f;
    Engine.values.windAngle = 0;
    Engine.values.windStrength = GetParam().windStrength;
    Paint(0, 0);
    Paint(1, 0);
    TIppiImage& older = *Engine.FrameHistory[1];
    // Only row kCy of entry 1 is marked, with red 100 + x; entry 0 stays 0.
    for (int x = 0; x < kW; ++x) older.data[kCy * older.stride + 3 * x] = static_cast<std::uint8_t>(100 + x);
    CompositeTrail(Engine, pool_);
    const int column = GetParam().readsColumn;
    // Entry 1 blends to (100 + c) / 2 and entry 0's 0 then halves it, giving (100 + c) / 4; for c
    // = 11 that is 27.75, stored as 27.
    EXPECT_EQ(column < 0 ? 0 : (100 + column) / 4, Out(kCx, kCy)[0]);
}

// Column 6 minus the wind: 6 - 6.5 = -0.5 truncates to 0 and is read; 6 + 5.5 = 11.5 gives 11; 6 +
// 6 = 12 equals the width and is skipped; 6 - 7.5 = -1.5 truncates to -1 and is skipped.
INSTANTIATE_TEST_SUITE_P(Positions, SampleEdge,
                         testing::Values(EdgeCase{"minus_half_reads_column_0", 6.5f, 0},
                                         EdgeCase{"width_minus_half_reads_last", -5.5f, 11},
                                         EdgeCase{"width_is_skipped", -6.0f, -1},
                                         EdgeCase{"minus_one_and_a_half_is_skipped", 7.5f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Compositing, DrawsTwoJitterValuesPerPixel) {
    // Run on a new thread so the jitter state starts fresh and only this composite's draws move
    // it.
    std::thread([this] {
        CompositeTrail(Engine, pool_);
        // A fresh sequence, 2 * w * h draws in.
        std::uint32_t state = 1;
        // Two draws for each of the 12 * 6 pixels, 144 steps of state * 214013 + 2531011, even
        // though the jitter amplitude set in SetUp is 0.
        for (int i = 0; i < 2 * kW * kH; ++i) state = state * 214013u + 2531011u;
        EXPECT_EQ(state, Jitter::State());
    }).join();
}

TEST_F(Compositing, NoTrailFramesGiveOpaqueBlack) {
    FakeClip clip(4, kW, kH);
    Output out(kW, kH);
    Params p;
    p.width = kW;
    p.height = kH;
    // A negative vask intensity leaves no trail frames; every output pixel must be opaque black
    // and the clip's event list stays empty.
    p.vaskIntensity = -0.5f;
    ASSERT_EQ(0, Set(p));
    ASSERT_EQ(0, Process(clip, out, 1, 4));
    EXPECT_TRUE(clip.events.empty());
    for (const PF_Pixel& px : out.pixels) EXPECT_EQ((PF_Pixel{255, 0, 0, 0}), px);
}

}  // namespace
