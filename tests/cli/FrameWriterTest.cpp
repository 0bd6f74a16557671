// Frames on their way out: encoded on the workers, staged in order under
// temporary names, and in place only once the output folder commits.
#include "FrameWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CliError.h"
#include "CliTest.h"

namespace fs = std::filesystem;

namespace {

class FrameWriterTest : public CliTest {
protected:
    // Sorted so the comparisons do not depend on directory order; hidden temporaries are listed
    // too.
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(At(folder))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FrameWriterTest, FramesAreInPlaceInOrderOnlyOnceCommitted) {
    constexpr int kCount = 12;
    OutputFolder folder(At("out"), kCount, false, {});
    std::vector<int> staged;
    {
        Workers workers(4);
        // The callback records each frame number as it is staged, so the test can check staging
        // order.
        FrameWriter writer(folder, workers, 3, [&staged](int n) { staged.push_back(n); });
        // The widths run from 24 to 35, so every frame differs in size as well as in pixels.
        for (int k = 0; k < kCount; ++k) writer.Submit(k, InputFrame(k, 24 + k, 16));
        writer.Finish();
    }
    std::vector<int> expected(kCount);
    for (int k = 0; k < kCount; ++k) expected[static_cast<std::size_t>(k)] = k + 1;
    EXPECT_EQ(expected, staged);
    // Before Commit no frame has its final name, though all twelve already exist as hidden
    // temporaries.
    EXPECT_FALSE(fs::exists(At("out/frame_0001.png")));
    EXPECT_EQ(static_cast<std::size_t>(kCount), Names("out").size()) << "staged, hidden";

    folder.Commit();
    for (int k = 0; k < kCount; ++k) {
        // FramePath gives a path under the test folder; made relative so ReadPng can take it.
        const ArgbFrame written = ReadPng(fs::relative(folder.FramePath(k), At("")).string());
        EXPECT_TRUE(SamePixels(ToArgb(InputFrame(k, 24 + k, 16)), written)) << k;
    }
    // Committing left no temporaries beside the frames.
    EXPECT_EQ(static_cast<std::size_t>(kCount), Names("out").size()) << "nothing else";
}

// A frame beyond what PNG files may hold cannot be encoded.
TEST_F(FrameWriterTest, AFailureStopsTheWritingAndLeavesNothingBehind) {
    fs::create_directories(At("out"));
    // An earlier frame 1 that the failing run must leave as it was.
    std::ofstream(At("out/frame_0001.png")) << "old";
    {
        OutputFolder folder(At("out"), 6, true, {});
        Workers workers(2);
        FrameWriter writer(folder, workers, 2, [](int) {});
        const auto submitAll = [&] {
            for (int k = 0; k < 6; ++k) {
                // Frame 2, at 40000 x 1, is too wide to encode.
                writer.Submit(k, k == 2 ? kvhost::Frame(40000, 1) : InputFrame(k, 24, 16));
            }
            writer.Finish();
        };
        try {
            submitAll();
            ADD_FAILURE() << "no failure";
        } catch (const CliError& e) {
            EXPECT_EQ("cannot write " + folder.FramePath(2).string() + ": invalid frame to write",
                      std::string(e.what()));
        }
    }
    // After the writer and the folder are destroyed, only the earlier file remains, with its own
    // bytes.
    EXPECT_EQ(std::vector<std::string>{"frame_0001.png"}, Names("out"));
    EXPECT_EQ("old", ReadBytes("out/frame_0001.png"));
}

TEST_F(FrameWriterTest, AFolderItMadeGoesWithWhatItStaged) {
    {
        OutputFolder folder(At("new/out"), 1, false, {});
        folder.Stage(folder.FramePath(0), {1, 2, 3});
        EXPECT_EQ(1u, Names("new/out").size());
    }
    // Destroying an uncommitted folder that it created removes the folder along with what was
    // staged in it.
    EXPECT_FALSE(fs::exists(At("new/out")));
}

}  // namespace
