// A run stopped part way. By a signal it can take (Ctrl-C, a kill, a closed
// terminal) it removes what it wrote and ends by that signal; killed
// outright, it leaves its temporaries, which the next run into the folder
// removes, and nothing else.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <thread>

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

// The inputs the run opens, by name, as the system reports them.
class Opens {
public:
    explicit Opens(const fs::path& folder) : fd_(inotify_init1(IN_CLOEXEC)) {
        EXPECT_LE(0, inotify_add_watch(fd_, folder.c_str(), IN_OPEN)) << std::strerror(errno);
    }
    ~Opens() { close(fd_); }
    Opens(const Opens&) = delete;
    Opens& operator=(const Opens&) = delete;

    // Waits up to `patience` for the next report; false when none came.
    bool Next(std::chrono::milliseconds patience) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(patience.count())) != 1) return false;
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) names.insert(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return n > 0;
    }

    std::set<std::string> names;

private:
    int fd_;
};

// A frame of noise, dear to decode, as f_1.png ... f_120.png: links to one
// file, each opened by its own name.
void NoisyFrames(const CliTest& test) {
    kvhost::Frame noise(960, 540);
    std::uint32_t state = 24;
    for (A_long y = 0; y < noise.height(); ++y) {
        for (A_long x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noise.At(x, y) = PF_Pixel{255, static_cast<std::uint8_t>(state >> 24),
                                      static_cast<std::uint8_t>(state >> 16),
                                      static_cast<std::uint8_t>(state >> 8)};
        }
    }
    test.WritePng("in/f_1.png", noise);
    for (int f = 2; f <= 120; ++f) {
        fs::create_hard_link(test.At("in/f_1.png"), test.At("in/f_" + std::to_string(f) + ".png"));
    }
}

// The first render asks for its whole trail, 95 frames at Vask intensity 1,
// each decoded as it is asked for, since nothing is known ahead of it. A
// signal then ends the run without the rest of the trail being read.
TEST_F(CliInterruptTest, ASignalWhileTheFirstFrameGathersItsTrailEndsItThere) {
    NoisyFrames(*this);
    Opens opens(At("in"));
    const Process process =
        Start({"in", "--vask-intensity", "1", "--trace-length", "1", "-o", "out"});
    while (opens.names.size() < 5) {
        if (!opens.Next(std::chrono::minutes(2))) {
            kill(process.pid, SIGKILL);
            FAIL() << "the run read " << opens.names.size() << " frames, then stopped reading";
        }
    }
    ASSERT_EQ(0, kill(process.pid, SIGINT));
    const CliRun run = Wait(process);
    while (opens.Next(std::chrono::milliseconds(0))) {
    }

    EXPECT_EQ(SIGINT, run.signal) << "exit status " << run.status;
    EXPECT_EQ("kestrovask: interrupted by SIGINT; nothing was written\n", run.err);
    EXPECT_FALSE(fs::exists(At("out")));
    EXPECT_GT(60u, opens.names.size()) << "of the 95 frames its trail asks for";
}

// Starts the run with SIGINT already there, pending and blocked, as a
// signal that came before the run took any would be: pending signals outlive
// exec, so the run cannot end before it comes.
CliTest::Process StartSignalled(const CliTest& test, const std::vector<std::string>& args,
                                const std::string& name) {
    CliTest::Process process{0, test.At(name + ".stdout").string(),
                             test.At(name + ".stderr").string()};
    std::vector<std::string> words{KV_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string folder = test.At("").string();
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    process.pid = fork();
    if (process.pid == 0) {  // only calls safe after a fork from here on
        sigprocmask(SIG_BLOCK, &interrupt, nullptr);
        kill(getpid(), SIGINT);
        const int out = open(process.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(process.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    EXPECT_LT(0, process.pid) << "cannot start " << argv[0];
    return process;
}

// However the run ends once a signal came, the program ends by it, so that
// a script running it stops too.
TEST_F(CliInterruptTest, ASignalThatCameEndsTheProgramWhateverTheRunDid) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string err;
    } kRuns[] = {
        {"a run", {"--frames", "3", "--size", "64x36", "-o", "out"},
         "kestrovask: interrupted by SIGINT; nothing was written\n"},
        {"a run that fails before it looks", {"--frames", "3", "--bogus"},
         "kestrovask: unknown option --bogus (see --help)\n"},
    };
    for (const auto& r : kRuns) {
        const CliRun run = Wait(StartSignalled(*this, r.args, r.what));
        EXPECT_EQ(SIGINT, run.signal) << r.what << ": exit status " << run.status;
        EXPECT_EQ(r.err, run.err) << r.what;
        EXPECT_FALSE(fs::exists(At("out"))) << r.what;
    }
}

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
