// What the command-line host refuses: one line on stderr, a non-zero exit,
// nothing written.
#include <sys/stat.h>

#include <fstream>
#include <ostream>

#include "CliTest.h"

namespace fs = std::filesystem;

namespace {

// Prepares nothing, for cases whose arguments name no input or name one that does not exist.
void Nothing(const CliTest&) {}

void ThreeFrames(const CliTest& test) { test.WriteThreeFrames(); }

// Adds in/c.png at 20 x 16 after the three frames, so the folder holds frames of two sizes; the
// expected message names in/c.png against the 24 x 16 of in/a.png.
void MixedSizes(const CliTest& test) {
    test.WriteThreeFrames();
    test.WritePng("in/c.png", InputFrame(2, 20, 16));
}

void Damaged(const CliTest& test) {
    test.WriteThreeFrames();
    const fs::path b = test.At("in/b.png");
    // Halves in/b.png, e.g. 1000 bytes become 500, so the file begins as before but its data stops
    // part way.
    fs::resize_file(b, fs::file_size(b) / 2);
}

// Beside the three frames, in/b2.png as `make` makes it.
template <void (*make)(const fs::path&)>
void FourthFrame(const CliTest& test) {
    test.WriteThreeFrames();
    // At gives the path inside the test's folder, so the FIFO or link lands beside the three
    // frames and is found when "in" is listed.
    make(test.At("in/b2.png"));
}

// ASSERT_EQ in a void helper returns only from the helper, so a failed mkfifo is reported while
// the test goes on.
void Fifo(const fs::path& file) { ASSERT_EQ(0, mkfifo(file.c_str(), 0600)); }
// The target is relative and resolves inside in/, where nothing is called gone.png; the expected
// message quotes that target.
void BrokenLink(const fs::path& file) { fs::create_symlink("gone.png", file); }
// The link names its own file name, so following it comes back to itself.
void LinkToItself(const fs::path& file) { fs::create_symlink(file.filename(), file); }

// 3 GB, no byte of it on disk but what is written: a PNG's signature, or
// text.
void Sparse(const fs::path& file, const std::string& start) {
    // The stream is a temporary, closed at the end of this statement, so its bytes are on disk
    // before resize_file extends the file.
    std::ofstream(file, std::ios::binary) << start;
    // Extends with zero bytes; the unsigned literal is needed because 3000000000 exceeds the
    // largest 32-bit int, and it is the 3.00 GB the expected message gives.
    fs::resize_file(file, 3000000000u);
}
void HugePng(const fs::path& file) { Sparse(file, "\x89PNG\r\n\x1a\n"); }
void HugeText(const fs::path& file) { Sparse(file, "not an image"); }

void EmptyFolder(const CliTest& test) {
    fs::create_directories(test.At("empty"));
    // The folder exists and holds a file, but not one with a frame's extension, unlike
    // MissingFolder, where nothing exists.
    std::ofstream(test.At("empty/notes.txt")) << "not a frame";
}

void FrameLeftInOutput(const CliTest& test) {
    test.WriteThreeFrames();
    fs::create_directories(test.At("out"));
    // The test body checks afterwards that this file still holds "keep".
    std::ofstream(test.At("out/frame_0002.png")) << "keep";
}

// One refusal: name is the test's name, prepare sets up the files, and message is the stderr line
// without the program's prefix and the newline.
struct ErrorCase {
    const char* name;
    void (*prepare)(const CliTest&);
    std::vector<std::string> args;
    int status;
    std::string message;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.name; }

class CliErrorTest : public CliTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CliErrorTest, SaysWhyInOneLineAndWritesNothing) {
    const ErrorCase& c = GetParam();
    // Runs before the program starts, so every file the case relies on is there.
    c.prepare(*this);
    const CliRun run = Run(c.args, {}, std::chrono::seconds(60));
    EXPECT_EQ(c.status, run.status);
    // stderr must be exactly one line: the prefix, the message, one newline.
    EXPECT_EQ("kestrovask: " + c.message + "\n", run.err);
    EXPECT_EQ("", run.out);
    // Nothing written: neither a first frame nor a kestrovask-out folder may appear.
    EXPECT_FALSE(fs::exists(At("out/frame_0001.png")));
    EXPECT_FALSE(fs::exists(At("kestrovask-out")));
    // Only FrameLeftInOutput makes this file; a refused run must leave it as it was.
    if (fs::exists(At("out/frame_0002.png"))) {
        EXPECT_EQ("keep", ReadBytes("out/frame_0002.png"));
    }
}

// Status 2 where the arguments themselves are malformed, 1 where they are well formed but what
// they name or need cannot be had.
constexpr int kUsage = 2;
constexpr int kFailure = 1;

// Each case's numbers are in its message, e.g. CacheBelowAFrame: 1024 x 1024 pixels at the 4 MiB
// the message gives is 4 bytes a pixel, above a --cache of 3.
const ErrorCase kCases[] = {
    {"UnknownOption", ThreeFrames, {"in", "-o", "out", "--vask", "0.5"}, kUsage,
     "unknown option --vask (see --help)"},
    {"OutOfRange", ThreeFrames, {"in", "-o", "out", "--vask-intensity", "1.5"}, kUsage,
     "--vask-intensity 1.5 is outside 0..1"},
    {"BelowRange", ThreeFrames, {"in", "-o", "out", "--trace-length=-10.5"}, kUsage,
     "--trace-length -10.5 is outside -10..10"},
    {"NotANumber", ThreeFrames, {"in", "-o", "out", "--oscillate", "1O"}, kUsage,
     "--oscillate needs a number, not '1O'"},
    {"NotAColour", ThreeFrames, {"in", "-o", "out", "--color", "#12345g"}, kUsage,
     "--color needs a colour as #rrggbb, not '#12345g'"},
    {"MissingValue", ThreeFrames, {"in", "-o", "out", "--phase"}, kUsage, "--phase needs a value"},
    {"PointOutsideTheFrame", ThreeFrames, {"in", "-o", "out", "--zoom-center", "24.5,3"}, kUsage,
     "--zoom-center 24.5,3 lies outside the 24 x 16 frame"},
    {"DemoOptionWithInputs", ThreeFrames, {"in", "-o", "out", "--frames", "2"}, kUsage,
     "--frames and --size are for the demo clip only"},
    {"MissingFolder", Nothing, {"nowhere", "-o", "out"}, kFailure,
     "cannot read nowhere: no such file or folder"},
    {"FolderWithoutFrames", EmptyFolder, {"empty", "-o", "out"}, kFailure,
     "empty holds no PNG or JPEG files (*.png, *.jpg, *.jpeg)"},
    {"MixedSizes", MixedSizes, {"in", "-o", "out"}, kFailure,
     "in/c.png is 20 x 16, unlike the 24 x 16 of in/a.png: all frames must be one size"},
    {"DamagedFile", Damaged, {"in", "-o", "out"}, kFailure,
     "in/b.png: damaged or truncated image data"},
    {"WouldOverwrite", FrameLeftInOutput, {"in", "-o", "out"}, kFailure,
     "out/frame_0002.png exists; use --overwrite to replace it"},
    {"OutputIntoTheInputFolder", ThreeFrames, {"in", "-o", "./in/", "--overwrite"}, kFailure,
     "the output folder ./in/ holds input frames; choose another with --output"},
    {"EmptyOutput", Nothing, {"-o", ""}, kUsage, "--output needs a folder name"},
    {"CacheBelowAFrame", Nothing, {"--size", "1024x1024", "--cache", "3", "-o", "out"}, kFailure,
     "a frame of 1024 x 1024 needs 4 MiB, more than the 3 MiB of --cache"},
    {"MissingPlugin", Nothing, {"--plugin", "none.so"}, kFailure,
     "cannot load the plug-in: ./none.so: cannot open shared object file: No such file or "
     "directory"},
    {"EmptyPlugin", Nothing, {"--plugin="}, kUsage, "--plugin needs a path"},
    {"BlankBeforeANumber", Nothing, {"--workers", " 5"}, kUsage,
     "--workers needs a whole number in 1..256, not ' 5'"},
    // Inputs that are no files are refused before any is read: none waits
    // for a FIFO's writer.
    {"FifoAmongFrames", FourthFrame<Fifo>, {"in", "-o", "out"}, kFailure,
     "cannot read in/b2.png: it is a FIFO (named pipe), not a file"},
    {"DeviceNamed", ThreeFrames, {"in/a.png", "/dev/null", "-o", "out"}, kFailure,
     "cannot read /dev/null: it is a device, not a file"},
    {"BrokenLinkAmongFrames", FourthFrame<BrokenLink>, {"in", "-o", "out"}, kFailure,
     "cannot read in/b2.png: it is a broken link (to gone.png)"},
    {"LinkLoopNamed", FourthFrame<LinkToItself>, {"in/a.png", "in/b2.png", "-o", "out"},
     kFailure, "cannot read in/b2.png: its links lead round in a loop"},
    // Refused from their first bytes and their size alone.
    {"LargerThanAnyImage", FourthFrame<HugePng>, {"in", "-o", "out"}, kFailure,
     "in/b2.png: too large for an image (3.00 GB; no image taken needs more than 1.07 GB)"},
    {"LargeAndNoImage", FourthFrame<HugeText>, {"in", "-o", "out"}, kFailure,
     "in/b2.png: neither a PNG nor a JPEG image"},
};

// Names each instance after its case; the names in kCases are distinct and made only of letters,
// as gtest requires.
INSTANTIATE_TEST_SUITE_P(Refusals, CliErrorTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
