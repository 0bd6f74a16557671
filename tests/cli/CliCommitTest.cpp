// The end of a run, where its files are put in place: every one or none, and
// without --overwrite never over a file, whatever happens in the folder
// while the run renders.
#include <filesystem>
#include <fstream>
#include <ostream>

#include "CliTest.h"

namespace fs = std::filesystem;

namespace {

// The tail that ends every refused run's message, after the case's own words and before the
// newline.
const std::string kUndone = "; nothing was written, and the files already there are as they were";

// What happens in out/ while the run renders.
void AFileAppears(const CliTest& test) {
    // Takes the name the run will later write frame 5 to, in a folder without earlier frames.
    std::ofstream(test.At("out/frame_0005.png")) << "my own file";
}

// Replaces frame 30 left by an earlier run with a folder, which blocks the commit even with
// --overwrite.
void AFrameBecomesAFolder(const CliTest& test) {
    fs::remove(test.At("out/frame_0030.png"));
    fs::create_directory(test.At("out/frame_0030.png"));
}

// Replaces frame 30 with a link to another frame, which is refused even with --overwrite.
void AFrameBecomesALink(const CliTest& test) {
    fs::remove(test.At("out/frame_0030.png"));
    fs::create_symlink("frame_0001.png", test.At("out/frame_0030.png"));
}

struct MidRunCase {
    const char* name;
    int oldFrames;  // frames an earlier run left in out/
    bool overwrite;
    // Called once the run has staged and before it finishes.
    void (*change)(const CliTest&);
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const MidRunCase& c) { return out << c.name; }

class CliMidRunTest : public CliTest, public ::testing::WithParamInterface<MidRunCase> {};

TEST_P(CliMidRunTest, RefusedAndTheFolderKeptAsItWas) {
    const MidRunCase& c = GetParam();
    // The earlier run supplies the frames that the change then replaces.
    if (c.oldFrames > 0) {
        ASSERT_EQ(0, Run({"--frames", std::to_string(c.oldFrames), "--size", "64x36", "-o", "out"})
                         .status);
    }
    // Long enough to change the folder before the end, even under a sanitizer.
    std::vector<std::string> args = {"--frames", "200", "--size", "160x90",
                                     "--vask-intensity", "1", "-o", "out"};
    if (c.overwrite) args.push_back("--overwrite");
    const Process process = Start(args);
    ASSERT_TRUE(HasStaged(process));
    c.change(*this);
    // The expected content is taken after the change, so the refused run must leave the changed
    // folder exactly as it stands.
    auto expected = Files("out");
    // Entries carrying the staging marker are dropped from the expectation, so the run must remove
    // them; erase returns the next entry, so the loop moves forward either way.
    for (auto file = expected.begin(); file != expected.end();) {
        file = file->first.find(".kestrovask-") == std::string::npos ? std::next(file)
                                                                     : expected.erase(file);
    }
    const CliRun run = Wait(process);

    EXPECT_EQ(1, run.status);
    EXPECT_EQ("kestrovask: " + c.message + kUndone + "\n", run.err);
    EXPECT_EQ(expected, Files("out")) << "byte for byte, and nothing else";
}

const MidRunCase kMidRun[] = {
    {"AFileAppears", 0, false, AFileAppears, "out/frame_0005.png appeared during the run"},
    {"AFrameBecomesAFolder", 60, true, AFrameBecomesAFolder, "out/frame_0030.png is now a folder"},
    {"AFrameBecomesALink", 60, true, AFrameBecomesALink, "out/frame_0030.png is now a link"},
};

// Cases are named after their name field; operator<< prints the same name in failure messages.
INSTANTIATE_TEST_SUITE_P(Changes, CliMidRunTest, ::testing::ValuesIn(kMidRun),
                         [](const ::testing::TestParamInfo<MidRunCase>& info) {
                             return std::string(info.param.name);
                         });

using CliCommitTest = CliTest;

// Both runs start before either is waited on, so they render into out at the same time.
TEST_F(CliCommitTest, OfTwoRunsIntoOneFolderOneWinsWhole) {
    const Process small = Start(
        {"--frames", "400", "--size", "64x64", "--vask-intensity", "0.1", "-o", "out"});
    const Process large = Start(
        {"--frames", "400", "--size", "96x96", "--vask-intensity", "0.9", "-o", "out"});
    const CliRun first = Wait(small);
    const CliRun second = Wait(large);

    // Adding the bools counts the successes; exactly one run must win.
    ASSERT_EQ(1, (first.status == 0) + (second.status == 0)) << first.err << second.err;
    const CliRun& lost = first.status == 0 ? second : first;
    EXPECT_EQ(1, lost.status);
    // The loser's message is one line: its only newline is the last character.
    EXPECT_EQ(lost.err.size() - 1, lost.err.find('\n')) << lost.err;
    // The frame size tells the winner apart, and every frame must have it, so no file comes from
    // the losing run.
    const int side = first.status == 0 ? 64 : 96;
    const auto files = Files("out");
    EXPECT_EQ(401u, files.size()) << "400 frames and the contact sheet";
    for (const auto& file : files) {
        if (file.first == "contact-sheet.png") continue;
        EXPECT_EQ(side, ReadPng("out/" + file.first).width) << file.first;
    }
}

// A file-size limit fails the first write, after the folders are made.
TEST_F(CliCommitTest, AFailedRunRemovesTheFoldersItMade) {
    // The run itself has to make a, a/b and a/b/c.
    const std::vector<std::string> args = {"--frames", "4", "--size", "64x36", "-o", "a/b/c"};
    EXPECT_EQ(1, Run(args, {"--fsize=1"}).status);
    EXPECT_FALSE(fs::exists(At("a")));

    // With a already there, the run removes only the folders it made and leaves a, now empty.
    fs::create_directory(At("a"));
    EXPECT_EQ(1, Run(args, {"--fsize=1"}).status);
    EXPECT_TRUE(fs::is_empty(At("a"))) << "a was there before";
}

}  // namespace
