// The frames and contact sheet of fixed clips and parameters, pinned by a
// checksum of their pixels (not of the PNG bytes, which depend on how hard
// the writer compresses): the pipeline's workers, however many, change no
// pixel of what the host wrote before it had any.
#include <cstdint>
#include <filesystem>
#include <ostream>

#include "CliTest.h"

namespace fs = std::filesystem;

namespace {

// FNV-1a over each file's width, height and pixels, in the order given.
std::uint64_t PixelChecksum(const CliTest& test, const std::vector<std::string>& files) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    for (const std::string& file : files) {
        const ArgbFrame frame = test.ReadPng(file);
        mix(&frame.width, sizeof frame.width);
        mix(&frame.height, sizeof frame.height);
        mix(frame.pixels.data(), frame.pixels.size() * sizeof(PF_Pixel));
    }
    return hash;
}

struct PinnedCase {
    const char* name;
    bool inputs;  // nine 40 x 24 frames in in/, else the demo clip
    std::vector<std::string> args;
    int frames;
    std::uint64_t checksum;
};

std::ostream& operator<<(std::ostream& out, const PinnedCase& c) { return out << c.name; }

const PinnedCase kCases[] = {
    {"DemoAtTheDefaults", false, {"--frames", "7", "--size", "96x54"}, 7, 0x2f99df72283cbf09ull},
    {"DemoWithEveryParameter",
     false,
     {"--frames", "6", "--size", "80x48", "--vask-intensity", "0.8", "--trace-length", "1.5",
      "--zoom-intensity", "0.4", "--zoom-center", "6,4.5", "--randomize-zoom", "0.2",
      "--oscillate", "7", "--frequency", "0.8", "--phase", "-0.3", "--desaturate", "0.7",
      "--wind-intensity", "0.3", "--wind-direction", "120.5", "--color", "#c8403a",
      "--area-color", "0.3"},
     6,
     0x8394cfbbb3cf2b6cull},
    // A trail ahead of the frame, as long as it gets.
    {"FilesWithTheLongestTrailAhead",
     true,
     {"in", "--vask-intensity", "1", "--trace-length", "2"},
     9,
     0x213b361eef024507ull},
    // Steps that swing from frame to frame: no two renders ask alike.
    {"FilesWithAnOscillatingStep",
     true,
     {"in", "--oscillate", "30", "--frequency", "0.9", "--phase", "0.4", "--trace-length", "-3",
      "--vask-intensity", "0.7"},
     9,
     0x70cd25907bee7c9dull},
};

class CliSameFramesTest : public CliTest, public ::testing::WithParamInterface<PinnedCase> {};

TEST_P(CliSameFramesTest, AsBeforeForOneTwoAndEightWorkers) {
    const PinnedCase& c = GetParam();
    if (c.inputs) {
        for (int f = 0; f < 9; ++f) {
            WritePng("in/f0" + std::to_string(f) + ".png", InputFrame(f, 40, 24));
        }
    }
    for (const char* workers : {"1", "2", "8"}) {
        const std::string out = std::string("out") + workers;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--workers", workers, "-o", out});
        const CliRun run = Run(args);
        ASSERT_EQ(0, run.status) << run.err;
        std::vector<std::string> files;
        for (int k = 1; k <= c.frames; ++k) {
            files.push_back(out + "/frame_000" + std::to_string(k) + ".png");
        }
        files.push_back(out + "/contact-sheet.png");
        EXPECT_EQ(c.checksum, PixelChecksum(*this, files)) << workers << " workers";
        EXPECT_FALSE(fs::exists(At(out + "/frame_000" + std::to_string(c.frames + 1) + ".png")));
    }
}

INSTANTIATE_TEST_SUITE_P(Pinned, CliSameFramesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PinnedCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
