// A run stopped part way. By a signal it can take (Ctrl-C, a kill, a closed
// terminal) it removes what it wrote and ends by that signal; killed
// outright, it leaves its temporaries, which the next run into the folder
// removes, and nothing else.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "CliTest.h"

namespace fs = std::filesystem;

namespace {

// Mid-run whenever the signal comes, even under a sanitizer.
const std::vector<std::string> kLongRun = {"--frames", "1000", "--size", "320x180",
                                           "--vask-intensity", "1", "--overwrite", "-o", "out"};

void KeepAFrame(const CliTest& test) {
    fs::create_directories(test.At("out"));
    std::ofstream(test.At("out/frame_0001.png")) << "keep";
    std::ofstream(test.At("out/notes.txt")) << "not ours";
}

struct SignalCase {
    const char* name;
    int signal;
    bool folderThere;
    // --workers, else one a core; with one, the render waits for room to
    // hand its frames on
    const char* workers;
};

std::ostream& operator<<(std::ostream& out, const SignalCase& c) { return out << c.name; }

class CliSignalTest : public CliTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(CliSignalTest, RemovesWhatItWroteAndEndsByTheSignal) {
    const SignalCase& c = GetParam();
    if (c.folderThere) KeepAFrame(*this);
    const auto before = c.folderThere ? Files("out") : std::map<std::string, std::string>{};

    std::vector<std::string> args = kLongRun;
    if (c.workers) args.insert(args.end(), {"--workers", c.workers});
    const Process process = Start(args);
    ASSERT_TRUE(HasStaged(process));
    ASSERT_EQ(0, kill(process.pid, c.signal));
    const CliRun run = Wait(process);

    EXPECT_EQ(c.signal, run.signal) << "exit status " << run.status;
    EXPECT_EQ(std::string("kestrovask: interrupted by ") + c.name + "; nothing was written\n",
              run.err);
    EXPECT_EQ("", run.out);
    if (c.folderThere) {
        EXPECT_EQ(before, Files("out"));
    } else {
        EXPECT_FALSE(fs::exists(At("out"))) << "the folder it made";
    }
}

const SignalCase kSignals[] = {
    {"SIGINT", SIGINT, true, nullptr},
    {"SIGTERM", SIGTERM, true, nullptr},
    {"SIGHUP", SIGHUP, true, nullptr},
    {"SIGTERM", SIGTERM, false, nullptr},
    {"SIGTERM", SIGTERM, true, "1"},
};

INSTANTIATE_TEST_SUITE_P(Signals, CliSignalTest, ::testing::ValuesIn(kSignals),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                             const SignalCase& c = info.param;
                             return std::string(c.name) + (c.folderThere ? "" : "IntoANewFolder") +
                                    (c.workers ? "WithOneWorker" : "");
                         });

using CliInterruptTest = CliTest;

// As under nohup: the run goes on to the end.
TEST_F(CliInterruptTest, ASignalIgnoredAtTheStartStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGHUP, &ignore, &before);
    const Process process = Start({"--frames", "400", "--size", "160x90", "-o", "out"});
    sigaction(SIGHUP, &before, nullptr);
    ASSERT_TRUE(HasStaged(process));
    ASSERT_EQ(0, kill(process.pid, SIGHUP));
    const CliRun run = Wait(process);

    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_EQ(401u, Files("out").size()) << "400 frames and the contact sheet";
}

TEST_F(CliInterruptTest, TheNextRunRemovesWhatAKilledRunLeftAndNothingElse) {
    const Process killed = Start(kLongRun);
    ASSERT_TRUE(HasStaged(killed, 2));
    ASSERT_EQ(0, kill(killed.pid, SIGKILL));
    ASSERT_EQ(SIGKILL, Wait(killed).signal);
    const int left = Temporaries("out");
    const std::string pid = std::to_string(killed.pid);
    const std::string lookalikes[] = {
        ".frame_0001.png.kestrovask-" + pid,         // no attempt number
        ".frame_0001.png.kestrovask-" + pid + "-x",  // not a number
        ".frame_0001.png.kestrovask-0" + pid + "-0",  // a number we never write
        ".frame_01.png.kestrovask-" + pid + "-0",    // not a frame's name
        ".notes.txt.kestrovask-" + pid + "-0",
        "frame_0001.png.kestrovask-" + pid + "-0",  // not hidden
        ".frame_0001.png.kestrovask-" + pid + "-0.bak",
        ".frame_0001.png.other-" + pid + "-0",
    };
    for (const std::string& name : lookalikes) std::ofstream(At("out/" + name)) << "another's";
    // Our name, but a folder and a link: never ours.
    fs::create_directory(At("out/.frame_0002.png.kestrovask-" + pid + "-7"));
    fs::create_symlink("notes.txt", At("out/.frame_0003.png.kestrovask-" + pid + "-7"));

    const CliRun run = Run({"--frames", "2", "--size", "64x36", "-o", "out"});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ("kestrovask: removed " + std::to_string(left) +
                  " temporary files left in out by runs that did not finish\n",
              run.err);
    std::map<std::string, std::string> expected;
    for (const std::string& name : lookalikes) expected[name] = "another's";
    auto after = Files("out");
    EXPECT_TRUE(fs::is_directory(At("out/.frame_0002.png.kestrovask-" + pid + "-7")));
    EXPECT_TRUE(fs::is_symlink(At("out/.frame_0003.png.kestrovask-" + pid + "-7")));
    for (const char* ours : {"frame_0001.png", "frame_0002.png", "contact-sheet.png"}) {
        EXPECT_EQ(1u, after.erase(ours)) << ours;
    }
    after.erase(".frame_0003.png.kestrovask-" + pid + "-7");
    EXPECT_EQ(expected, after);
}

// Each run's files are its own, however the two end.
TEST_F(CliInterruptTest, ARunBesideAnotherLeavesItsFilesAlone) {
    const Process first = Start(kLongRun);
    ASSERT_TRUE(HasStaged(first));
    const CliRun second = Run({"--frames", "2", "--size", "64x36", "-o", "out"});
    EXPECT_EQ(0, second.status);
    EXPECT_EQ("", second.err) << "the first run's files are no leftovers";
    const auto written = Files("out");

    ASSERT_EQ(0, kill(first.pid, SIGTERM));
    EXPECT_EQ(SIGTERM, Wait(first).signal);
    for (const char* name : {"frame_0001.png", "frame_0002.png", "contact-sheet.png"}) {
        EXPECT_EQ(written.at(name), ReadBytes("out/" + std::string(name))) << name;
    }
    EXPECT_EQ(0, Temporaries("out"));
}

}  // namespace
