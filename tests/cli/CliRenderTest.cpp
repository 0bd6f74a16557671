// What the command-line host writes: the frames a host renders through the
// plug-in with the options' values, a contact sheet of them, a summary line.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <initializer_list>
#include <ostream>
#include <thread>

#include "CliTest.h"
#include "TestImages.h"
#include "kvhost/EffectHost.h"
#include "kvhost/ModuleLoader.h"

namespace fs = std::filesystem;

namespace {

// So 9 * kOne / 2 is 294912, exactly 4.5.
constexpr PF_Fixed kOne = 65536;  // 1.0 in 16.16

// Every parameter away from its default, in the units of the command line.
const std::vector<std::string> kEveryOption = {
    "--vask-intensity", "0.8",   "--trace-length",   "1.5",   "--zoom-intensity", "0.4",
    "--zoom-center",    "6,4.5", "--randomize-zoom", "0.2",   "--oscillate",      "7",
    "--frequency",      "0.8",   "--phase",          "-0.3",  "--desaturate",     "0.7",
    "--wind-intensity", "0.3",   "--wind-direction", "120.5", "--color",          "#c8403a",
    "--area-color=0.3",
};

// The same values as a host holds them.
void SetEveryParameter(kvhost::EffectHost& host) {
    // Must match kEveryOption value for value, or the first test compares two different renders;
    // parameters are looked up by the names the plug-in gives them.
    host.Param("Vask intensity").u.fs_d.value = 0.8;
    host.Param("Trace length").u.fs_d.value = 1.5;
    host.Param("Zoom Intensity").u.fs_d.value = 0.4;
    // Zoom Center is a point in 16.16: 6 becomes 393216 and 4.5 becomes 294912, the "6,4.5" of the
    // command line.
    host.Param("Zoom Center").u.td.x_value = 6 * kOne;
    host.Param("Zoom Center").u.td.y_value = 9 * kOne / 2;
    host.Param("Randomize Zoom").u.fs_d.value = 0.2;
    host.Param("Oscillate").u.fs_d.value = 7;
    host.Param("Frequency").u.fs_d.value = 0.8;
    host.Param("Phase").u.fs_d.value = -0.3;
    host.Param("Desaturate").u.fs_d.value = 0.7;
    host.Param("Wind intensity").u.fs_d.value = 0.3;
    // 241 * 65536 / 2 = 7897088, exactly 120.5 degrees in 16.16.
    host.Param("Wind Direction").u.ad.value = 241 * kOne / 2;
    // PF_Pixel holds alpha, red, green, blue: opaque, then the three byte pairs of #c8403a.
    host.Param("Color").u.cd.value = PF_Pixel{255, 0xc8, 0x40, 0x3a};
    host.Param("Area Color").u.fs_d.value = 0.3;
}

// On a thread of its own, so that the engine's per-thread jitter starts
// afresh, as in a new process.
std::vector<ArgbFrame> RenderThroughHost(const kvhost::Clip& clip) {
    std::vector<ArgbFrame> rendered;
    // rendered is captured by reference and join waits for the thread, so the vector is complete
    // before it is returned.
    std::thread([&] {
        kvhost::EffectHost host(kvhost::LoadEffectModule(KV_PLUGIN_PATH));
        // An ASSERT here returns only from the lambda, leaving rendered short; the caller's size
        // check then fails.
        ASSERT_EQ(PF_Err_NONE, host.Send(PF_Cmd_GLOBAL_SETUP));
        ASSERT_EQ(PF_Err_NONE, host.Send(PF_Cmd_PARAMS_SETUP));
        // The values go in after both setup commands, so they replace whatever setup left.
        SetEveryParameter(host);
        host.SetLayer(clip);
        for (int k = 0; k < clip.frameCount(); ++k) {
            // Each output takes its own input frame's size, so frames of any size render into a
            // buffer that fits.
            kvhost::Frame output(clip.frame(k).width(), clip.frame(k).height());
            ASSERT_EQ(PF_Err_NONE, host.RenderFrame(k, output));
            rendered.push_back(ToArgb(output));
        }
    }).join();
    return rendered;
}

bool StartsWith(const std::string& text, const std::string& start) {
    // When start is longer than text, compare sees all of text against start and returns non-zero,
    // so this is false rather than throwing.
    return text.compare(0, start.size(), start) == 0;
}

// Each input's thumbnail, with its output's right below it in the same column.
void ExpectPairsOnSheet(const ArgbFrame& sheet, const std::vector<ArgbFrame>& inputs,
                        const std::vector<ArgbFrame>& outputs) {
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        // Find returns x = -1 when the image is nowhere on the sheet.
        const Spot in = Find(sheet, inputs[k]);
        const Spot out = Find(sheet, outputs[k]);
        EXPECT_NE(-1, in.x) << "input " << k;
        EXPECT_EQ(in.x, out.x) << "output " << k;
        // The output must start below the input's last row: an input at y = 10 and 16 high fills
        // rows 10 to 25, so the output starts at 26 or lower.
        EXPECT_GT(out.y, in.y + inputs[k].height - 1) << "output " << k;
    }
}

using CliRenderTest = CliTest;

TEST_F(CliRenderTest, FolderOfThreeFramesRendersAsAHostWithThoseValues) {
    WriteThreeFrames();
    std::vector<std::string> args{"in", "-o", "out"};
    args.insert(args.end(), kEveryOption.begin(), kEveryOption.end());
    const CliRun run = Run(args);
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_TRUE(StartsWith(run.out, "Rendered 3 frames of 24 x 16 in ")) << run.out;

    // The comparison holds only if WriteThreeFrames wrote these same InputFrame(f, 24, 16) images,
    // for f = 0 to 2.
    kvhost::Clip clip;
    std::vector<ArgbFrame> inputs;
    for (int f = 0; f < 3; ++f) {
        clip.Add(InputFrame(f, 24, 16));
        inputs.push_back(ToArgb(clip.frame(f)));
    }
    // The same frames through an in-process host with the same values; the program's files must
    // match these pixel for pixel.
    const std::vector<ArgbFrame> expected = RenderThroughHost(clip);
    ASSERT_EQ(3u, expected.size());
    const char* written[] = {"out/frame_0001.png", "out/frame_0002.png", "out/frame_0003.png"};
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(SamePixels(expected[k], ReadPng(written[k]))) << k;
    ExpectPairsOnSheet(ReadPng("out/contact-sheet.png"), inputs, expected);
}

TEST_F(CliRenderTest, DemoClipTakesFramesAndSize) {
    const CliRun run = Run({"--frames", "3", "--size", "64x36", "-o", "out"});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_TRUE(StartsWith(run.out, "Rendered 3 frames of 64 x 36 in ")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("contact sheet: out/contact-sheet.png\n"))
        << run.out;

    std::vector<ArgbFrame> outputs;
    for (const char* name : {"out/frame_0001.png", "out/frame_0002.png", "out/frame_0003.png"}) {
        outputs.push_back(ReadPng(name));
        EXPECT_EQ(64, outputs.back().width);
        EXPECT_EQ(36, outputs.back().height);
    }
    EXPECT_FALSE(fs::exists(At("out/frame_0004.png")));
    // Frame 1 and frame 3 must differ, or the demo clip would not be moving.
    EXPECT_FALSE(SamePixels(outputs[0], outputs[2])) << "the demo's shapes move";
    const ArgbFrame sheet = ReadPng("out/contact-sheet.png");
    for (const ArgbFrame& output : outputs) EXPECT_NE(-1, Find(sheet, output).x);
}

TEST_F(CliRenderTest, HelpListsEveryParameterWithThePluginsRangeAndDefault) {
    const CliRun run = Run({"--help"});
    ASSERT_EQ(0, run.status) << run.err;
    const struct {
        const char* option;
        const char* text;
    } kLines[] = {
        {"--vask-intensity X", "Vask intensity: 0..1, default 0.3"},
        {"--trace-length X", "Trace length: -10..10, default -1"},
        {"--zoom-intensity X", "Zoom Intensity: 0..1, default 0"},
        {"--zoom-center X,Y", "Zoom Center: pixels within the frame, default 0,0"},
        {"--randomize-zoom X", "Randomize Zoom: 0..1, default 0"},
        {"--oscillate X", "Oscillate: 0..50, default 0"},
        {"--frequency X", "Frequency: 0..1, default 0.5"},
        {"--phase X", "Phase: -1..1, default 0"},
        {"--desaturate X", "Desaturate: 0..1, default 0"},
        {"--wind-intensity X", "Wind intensity: 0..1, default 0"},
        {"--wind-direction DEG", "Wind Direction: degrees, default 30"},
        {"--color #rrggbb", "Color: default #ffffff"},
        {"--area-color X", "Area Color: 0..1, default 0"},
    };
    for (const auto& line : kLines) {
        // The trailing space keeps one option's name from matching the start of a longer one.
        const std::size_t at = run.out.find(std::string(line.option) + " ");
        ASSERT_NE(std::string::npos, at) << line.option;
        const std::size_t end = run.out.find('\n', at);
        const std::string rest = run.out.substr(at, end - at);
        // The option's line must end with the text: its last occurrence sits exactly at the line's
        // length minus the text's length.
        EXPECT_EQ(rest.size() - std::string(line.text).size(), rest.rfind(line.text)) << rest;
    }
    EXPECT_EQ(std::string::npos, run.out.find("--source-layer"));
}

// A link under a frame's name is neither written through nor moved, even
// with --overwrite; the regular files are replaced, and nothing else.
TEST_F(CliRenderTest, OverwriteReplacesRegularFilesOnly) {
    WriteThreeFrames();
    fs::create_directories(At("out"));
    // The link is absolute and points at an input, so writing through it would change in/a.png;
    // the next checks catch that.
    fs::create_symlink(fs::absolute(At("in/a.png")), At("out/frame_0001.png"));
    std::ofstream(At("out/frame_0002.png")) << "old";
    std::ofstream(At("out/notes.txt")) << "keep";
    const std::string input = ReadBytes("in/a.png");

    // Refused despite --overwrite, because a link stands under a frame's name.
    const CliRun refused = Run({"in", "-o", "out", "--overwrite"});
    EXPECT_EQ(1, refused.status);
    EXPECT_EQ("kestrovask: out/frame_0001.png is a link; cannot write a frame there\n",
              refused.err);
    EXPECT_EQ(input, ReadBytes("in/a.png"));
    EXPECT_TRUE(fs::is_symlink(At("out/frame_0001.png")));

    fs::remove(At("out/frame_0001.png"));
    // With the link gone, the same run succeeds and replaces the "old" file with a real
    // 24-pixel-wide frame.
    const CliRun run = Run({"in", "-o", "out", "--overwrite"});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ(24, ReadPng("out/frame_0002.png").width);
    EXPECT_EQ("keep", ReadBytes("out/notes.txt"));
    // frame_0001 to frame_0003, the contact sheet and notes.txt; no leftover of the refused run.
    EXPECT_EQ(5u, Files("out").size()) << "three frames, the contact sheet and the notes";
}

// Inputs as users have them. At Vask intensity 0 the effect hands every
// frame through, so each output shows which input it was.
struct InputCase {
    const char* name;
    // Writes the inputs; returns the frames expected out, in order.
    std::vector<ArgbFrame> (*prepare)(const CliTest&);
    std::vector<std::string> inputs;
};

std::ostream& operator<<(std::ostream& out, const InputCase& c) { return out << c.name; }

// f_N.png for each N of `numbers`, frame N showing N; in that order.
std::vector<ArgbFrame> Numbered(const CliTest& test, std::initializer_list<int> numbers) {
    // Expected frames follow the list's order, so the list states the order the outputs must have.
    std::vector<ArgbFrame> expected;
    for (const int f : numbers) {
        test.WritePng("in/f_" + std::to_string(f) + ".png", InputFrame(f, 24, 16));
        expected.push_back(ToArgb(InputFrame(f, 24, 16)));
    }
    return expected;
}

std::vector<ArgbFrame> NumberedFrames(const CliTest& test) {
    // Twelve unpadded names, where text order would put f_10 right after f_1; outputs must come in
    // numeric order.
    return Numbered(test, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

std::vector<ArgbFrame> ThreeNumberedFrames(const CliTest& test) {
    // The case names these files as 10, 9, 1, yet expects 1, 9, 10: named inputs are also ordered
    // by their number.
    return Numbered(test, {1, 9, 10});
}

// As cameras and editors write them: stray bytes before a marker, which
// libjpeg skips with a warning. The pixels are the clean file's.
std::vector<ArgbFrame> JpegWithStrayBytes(const CliTest& test) {
    std::vector<std::uint8_t> jpeg = WriteJpeg(RampJpeg(24, 16, false));
    ArgbFrame clean;
    // Decoded before the stray bytes go in, so the expected pixels are those of the clean file.
    EXPECT_EQ(DecodeResult::Ok, DecodeImage(jpeg.data(), jpeg.size(), clean));
    // Starts past the file's first two bytes; if no such marker is found the file stays clean.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB) {  // the quantisation tables
            jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(i), {0x12, 0x34, 0x56});
            // Only the first occurrence; the insertion also shifts the bytes still to be scanned.
            break;
        }
    }
    // The ofstream below does not create folders.
    fs::create_directories(test.At("in"));
    std::ofstream(test.At("in/camera.jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    return {clean};
}

class CliInputTest : public CliTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(CliInputTest, EveryInputIsTakenInTheOrderMeant) {
    const InputCase& c = GetParam();
    const std::vector<ArgbFrame> expected = c.prepare(*this);
    std::vector<std::string> args = c.inputs;
    // At intensity 0 every output equals its input, so each written frame shows which input it
    // came from.
    args.insert(args.end(), {"--vask-intensity", "0", "-o", "out"});
    const CliRun run = Run(args);
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const std::string number = std::to_string(k + 1);
        // Pads to four digits: k = 0 gives frame_0001.png, k = 11 gives frame_0012.png.
        const std::string name = "out/frame_" + std::string(4 - number.size(), '0') + number + ".png";
        EXPECT_TRUE(SamePixels(expected[k], ReadPng(name))) << name;
    }
    // The frames and the contact sheet, no more.
    EXPECT_EQ(expected.size() + 1, Files("out").size()) << "the frames and the contact sheet";
}

const InputCase kInputs[] = {
    {"NumbersWithoutPadding", NumberedFrames, {"in"}},
    {"NumbersNamedOneByOne", ThreeNumberedFrames, {"in/f_10.png", "in/f_9.png", "in/f_1.png"}},
    {"JpegWithStrayBytes", JpegWithStrayBytes, {"in"}},
};

INSTANTIATE_TEST_SUITE_P(Inputs, CliInputTest, ::testing::ValuesIn(kInputs),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             return std::string(info.param.name);
                         });

// A reader that stops reading wanted no more: the run still ends well.
TEST_F(CliRenderTest, StdoutIntoAProgramThatStoppedReadingIsNoFailure) {
    int pipeFds[2];
    ASSERT_EQ(0, pipe2(pipeFds, O_CLOEXEC));
    // With the read end closed before the start, any write to the child's stdout finds no reader.
    close(pipeFds[0]);
    const Process process = Start({"--frames", "3", "--size", "64x36", "-o", "out"}, {}, pipeFds[1]);
    // The child keeps the write end as its stdout; the test's copy is not needed once it has
    // started.
    close(pipeFds[1]);
    const CliRun run = Wait(process);
    // status 0 and no signal: a lost summary line must not fail the run or kill it.
    EXPECT_EQ(0, run.status) << "signal " << run.signal;
    EXPECT_EQ("", run.err);
    EXPECT_EQ(4u, Files("out").size()) << "the frames and the contact sheet";
}

}  // namespace
