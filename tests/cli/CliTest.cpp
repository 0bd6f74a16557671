/*
 * Implements the fixture's helpers: each test gets a fresh folder under KV_CLI_WORK named after
 * its suite and test, and the command-line host is spawned there with posix_spawn, its stdout and
 * stderr sent to files beside that folder. Wait polls waitpid against a deadline and then reads
 * those files back. The PNG helpers encode frames into the folder and decode files into ArgbFrame,
 * which Find and SamePixels compare pixel by pixel. At and Start build on dir_, so SetUp has to
 * have run first.
 */
#include "CliTest.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "ImageEncode.h"

// Passed to posix_spawn so the child gets the test's own environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps only the low 8 bits, so the patterns wrap: x = 30 gives 300, stored as 44.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

// Alpha is always 255, and each channel mixes f, x and y: for f = 1, x = 2, y = 0 the pixel is
// 255, 23, 70, 90.
kvhost::Frame InputFrame(int f, A_long width, A_long height) {
    kvhost::Frame frame(width, height);
    for (A_long y = 0; y < height; ++y) {
        for (A_long x = 0; x < width; ++x) {
            frame.At(x, y) =
                PF_Pixel{255, Byte(x * 10 + f * 3), Byte(y * 15 + f * 70), Byte(f * 90 + x * y)};
        }
    }
    return frame;
}

// Copies only `width` pixels of each row, so anything a row holds past them is left out and the
// result is tightly packed.
ArgbFrame ToArgb(const kvhost::Frame& frame) {
    ArgbFrame argb;
    argb.width = frame.width();
    argb.height = frame.height();
    for (A_long y = 0; y < frame.height(); ++y) {
        argb.pixels.insert(argb.pixels.end(), frame.Row(y), frame.Row(y) + frame.width());
    }
    return argb;
}

// Parameterized names contain '/': "Pinned/CliSameFramesTest" and "AsBefore.../DemoAtTheDefaults"
// become one folder, "Pinned_CliSameFramesTest.AsBefore..._DemoAtTheDefaults".
void CliTest::SetUp() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    dir_ = fs::path(KV_CLI_WORK) / name;
    // Clears whatever an earlier run of the same test left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

CliRun CliTest::Run(const std::vector<std::string>& args, const std::vector<std::string>& limits,
                    std::chrono::seconds patience) const {
    return Wait(Start(args, limits), patience);
}

CliTest::Process CliTest::Start(const std::vector<std::string>& args,
                                const std::vector<std::string>& limits, int stdoutFd) const {
    // Named beside the test folder, not in it, so Files and Temporaries never see them; the
    // counter keeps runs apart, so the second run of a test writes "<dir>.2.stdout".
    const std::string outputs = dir_.string() + "." + std::to_string(++started_);
    Process process{0, outputs + ".stdout", outputs + ".stderr"};
    std::vector<std::string> words;
    // With limits the command becomes prlimit, the limits, "--", then the host and its arguments,
    // so prlimit applies them to the host.
    if (!limits.empty()) {
        words.push_back(kPrlimit);
        words.insert(words.end(), limits.begin(), limits.end());
        words.push_back("--");
    }
    words.push_back(KV_CLI_PATH);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers point into `words`, which must outlive the posix_spawn call.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, process.out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, process.err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Makes relative paths in the arguments, such as "in" or "out1", resolve inside the test
    // folder.
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    const int spawned =
        posix_spawn(&process.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno; pid 0 makes Wait return a
    // default CliRun with status -1.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
        process.pid = 0;
    }
    return process;
}

CliRun CliTest::Wait(const Process& process, std::chrono::seconds patience) const {
    CliRun run;
    if (process.pid <= 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int wstatus = 0;
    pid_t ended = 0;
    // Polls every 2 ms instead of blocking, so the deadline can be enforced; after SIGKILL the
    // blocking waitpid reaps the child.
    while ((ended = waitpid(process.pid, &wstatus, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the run did not end in " << patience.count() << " s; killed";
            kill(process.pid, SIGKILL);
            ended = waitpid(process.pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A waitpid error leaves the run at its defaults.
    if (ended != process.pid) return run;
    // A run killed by a signal reports status -1 and the signal, e.g. 9 after the deadline.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    run.out = ReadText(process.out);
    run.err = ReadText(process.err);
    return run;
}

int CliTest::Temporaries(const std::string& folder) const {
    int count = 0;
    std::error_code error;
    // A missing folder sets `error` and counts 0 instead of throwing.
    for (fs::directory_iterator entry(At(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        count += entry->path().filename().string().find(".kestrovask-") != std::string::npos;
    }
    return count;
}

::testing::AssertionResult CliTest::HasStaged(const Process& process, int files) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Polls every 5 ms; if the child ends first, waiting longer could never succeed, so it fails.
    while (Temporaries("out") < files) {
        if (waitpid(process.pid, nullptr, WNOHANG) != 0) {
            return ::testing::AssertionFailure()
                   << "the run ended before it staged " << files << " files";
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(process.pid, SIGKILL);
            return ::testing::AssertionFailure()
                   << "not " << files << " files staged in two minutes";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ::testing::AssertionSuccess();
}

void CliTest::WritePng(const std::string& relative, const kvhost::Frame& frame) const {
    std::vector<std::uint8_t> png;
    // ASSERT_EQ returns from this function on failure, so nothing is written.
    ASSERT_EQ(EncodeResult::Ok,
              EncodePng(frame.Row(0), frame.width(), frame.height(), frame.rowbytes(), png));
    // Makes parent folders, such as in/ for "in/f00.png".
    fs::create_directories(At(relative).parent_path());
    std::ofstream(At(relative), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()),
               static_cast<std::streamsize>(png.size()));
}

void CliTest::WriteThreeFrames() const {
    const char* names[] = {"in/a.png", "in/b.png", "in/c.png"};
    for (int f = 0; f < 3; ++f) WritePng(names[f], InputFrame(f, 24, 16));
}

ArgbFrame CliTest::ReadPng(const std::string& relative) const {
    const std::string bytes = ReadBytes(relative);
    ArgbFrame frame;
    // A decode failure is recorded but the frame is still returned, so the test goes on.
    EXPECT_EQ(DecodeResult::Ok, DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size(), frame))
        << relative;
    return frame;
}

std::string CliTest::ReadBytes(const std::string& relative) const {
    return ReadText(At(relative));
}

std::map<std::string, std::string> CliTest::Files(const std::string& folder) const {
    std::map<std::string, std::string> files;
    // Only the folder's direct entries; iterating a missing folder throws.
    for (const auto& entry : fs::directory_iterator(At(folder))) {
        if (!entry.is_directory()) files[entry.path().filename().string()] = ReadText(entry.path());
    }
    return files;
}

// Tries every top-left corner, rows from the top and left to right within a row, and returns the
// first full match; a part larger than the image is never tried and gives {-1, -1}.
Spot Find(const ArgbFrame& image, const ArgbFrame& part) {
    const auto rowBytes = static_cast<std::size_t>(part.width) * sizeof(PF_Pixel);
    for (int y = 0; y + part.height <= image.height; ++y) {
        for (int x = 0; x + part.width <= image.width; ++x) {
            bool same = true;
            for (int j = 0; same && j < part.height; ++j) {
                // Compares one row of `part` at a time against image row y + j starting at column
                // x.
                same = std::memcmp(
                           &image.pixels[static_cast<std::size_t>(y + j) * image.width + x],
                           &part.pixels[static_cast<std::size_t>(j) * part.width], rowBytes) == 0;
            }
            if (same) return {x, y};
        }
    }
    return {};
}

::testing::AssertionResult SamePixels(const ArgbFrame& expected, const ArgbFrame& actual) {
    // Checked first, so the pixel loop indexes both vectors within range.
    if (expected.width != actual.width || expected.height != actual.height) {
        return ::testing::AssertionFailure()
               << "size " << actual.width << " x " << actual.height << ", expected "
               << expected.width << " x " << expected.height;
    }
    // Reports only the first differing pixel: index 45 in a width of 40 is (5, 1).
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        const PF_Pixel& e = expected.pixels[i];
        const PF_Pixel& a = actual.pixels[i];
        if (std::memcmp(&e, &a, sizeof e) != 0) {
            return ::testing::AssertionFailure()
                   << "pixel (" << i % expected.width << ", " << i / expected.width << ") is "
                   << int(a.alpha) << "," << int(a.red) << "," << int(a.green) << ","
                   << int(a.blue) << ", expected " << int(e.alpha) << "," << int(e.red) << ","
                   << int(e.green) << "," << int(e.blue);
        }
    }
    return ::testing::AssertionSuccess();
}
