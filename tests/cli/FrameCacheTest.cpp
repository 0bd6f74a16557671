// The cache of input frames under the renders' patterns of asking: how often
// each frame is made, how many are held, and what a frame that cannot be
// made does. Renders are played by asking for frames as the engine's trail
// does; the workers make frames ahead meanwhile.
#include "FrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr int kFrames = 60;

// Frame k is a 3 x 2 frame whose first pixel tells k; frame `failing` throws.
struct Maker {
    explicit Maker(int failing = -1) : failing(failing), made(kFrames) {}

    kvhost::Frame operator()(int k) {
        ++made[static_cast<std::size_t>(k)];
        if (k == failing) throw std::runtime_error("frame " + std::to_string(k) + " is damaged");
        kvhost::Frame frame(3, 2);
        frame.At(0, 0).red = static_cast<std::uint8_t>(k);
        return frame;
    }

    int failing;
    std::vector<std::atomic<int>> made;
};

// The frames render k asks for: offsets 0, step, 2 step, ... clamped to the
// clip, as the engine's trail does.
std::vector<int> Trail(int k, int length, int step) {
    std::vector<int> frames;
    for (int i = 0; i <= length; ++i) frames.push_back(std::clamp(k + i * step, 0, kFrames - 1));
    return frames;
}

struct Pattern {
    const char* name;
    int length;
    int step;
    int capacity;
    int workers;
    int mostMade;  // times any one frame may be made
};

std::ostream& operator<<(std::ostream& out, const Pattern& p) { return out << p.name; }

class FrameCacheTest : public ::testing::TestWithParam<Pattern> {};

TEST_P(FrameCacheTest, ServesEveryRenderWithinItsCapacity) {
    const Pattern& p = GetParam();
    Maker maker;
    Workers workers(p.workers);
    FrameCache cache(kFrames, p.capacity, workers.threads(),
                     [&maker](int k) { return maker(k); }, workers);
    for (int k = 0; k < kFrames; ++k) {
        cache.Prepare(k);
        for (const int f : Trail(k, p.length, p.step)) {
            const std::shared_ptr<kvhost::Frame> frame = cache.Lend(f);
            ASSERT_EQ(f, frame->At(0, 0).red) << "render " << k;
        }
    }
    EXPECT_LE(cache.mostHeld(), p.capacity);
    for (int f = 0; f < kFrames; ++f) {
        EXPECT_GE(p.mostMade, maker.made[static_cast<std::size_t>(f)]) << "frame " << f;
    }
}

const Pattern kPatterns[] = {
    // Room for the trail and the frames made ahead: each frame made once.
    {"TrailBehind", 11, -1, 30, 4, 1},
    {"TrailAhead", 11, 1, 30, 4, 1},
    {"SparseTrailBehind", 5, -3, 30, 2, 1},
    {"OneWorker", 11, -1, 30, 1, 1},
    // No room for the whole trail: the nearest frames stay, the rest are made
    // again, never more often than the renders that ask for them.
    {"TrailLongerThanTheCapacity", 20, -1, 8, 4, 21},
};

INSTANTIATE_TEST_SUITE_P(Patterns, FrameCacheTest, ::testing::ValuesIn(kPatterns),
                         [](const ::testing::TestParamInfo<Pattern>& info) {
                             return std::string(info.param.name);
                         });

TEST(FrameCache, AFrameThatCannotBeMadeFailsEachLendOfItAlone) {
    Maker maker(3);
    Workers workers(2);
    FrameCache cache(kFrames, 10, 4, [&maker](int k) { return maker(k); }, workers);
    for (int k = 0; k < 6; ++k) {
        cache.Prepare(k);
        for (const int f : Trail(k, 2, -1)) {
            if (f == 3) {
                EXPECT_THROW(cache.Lend(f), std::runtime_error) << "render " << k;
            } else {
                EXPECT_EQ(f, cache.Lend(f)->At(0, 0).red);
            }
        }
    }
}

TEST(FrameCache, FramesLentOutliveTheirPlaceInTheCache) {
    Maker maker;
    Workers workers(1);
    FrameCache cache(kFrames, 1, 0, [&maker](int k) { return maker(k); }, workers);
    cache.Prepare(0);
    const std::shared_ptr<kvhost::Frame> first = cache.Lend(0);
    const std::shared_ptr<kvhost::Frame> second = cache.Lend(1);  // no room: lent only
    cache.Prepare(1);
    cache.Prepare(2);
    EXPECT_EQ(0, first->At(0, 0).red);
    EXPECT_EQ(1, second->At(0, 0).red);
    EXPECT_LE(cache.mostHeld(), 1);
}

// A render that waits for a frame a worker makes is called away by its
// checkpoint, the frame still on its way; a run that stops drops the rest.
TEST(FrameCache, AWaitForAWorkersFrameEndsByWhatTheCheckpointThrows) {
    std::atomic<bool> finish{false};
    int checks = 0;
    Workers workers(1);
    {
        FrameCache cache(
            kFrames, 10, 1,
            [&finish](int) {
                while (!finish) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return kvhost::Frame(3, 2);
            },
            workers,
            [&checks] {
                if (++checks == 3) throw std::runtime_error("called away");
            });
        cache.Prepare(0);  // frame 0 goes to the worker
        try {
            cache.Lend(0);
            ADD_FAILURE() << "the wait did not end";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("called away", e.what());
        }
        EXPECT_EQ(3, checks);
        cache.Drop();
        finish = true;
    }
}

}  // namespace
