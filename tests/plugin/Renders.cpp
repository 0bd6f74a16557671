/*
 * Builds synthetic clips whose pixels encode frame and position, renders chosen frames either
 * through the effect host and plug-in or straight through the engine library, and compares or
 * hashes the results. Both render paths run on a fresh thread that is joined before returning, and
 * both write into output frames pre-filled with kUnwritten. SameFrames and Checksum read whole
 * rows, padding included.
 */
#include "Renders.h"

#include <cstring>
#include <memory>
#include <thread>

#include "EngineSpy.h"

using kvhost::Clip;
using kvhost::Frame;

namespace {

// Keeps only the low eight bits, so sums past 255 wrap: 300 becomes 44.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Every pixel, padding included, starts as kUnwritten, so a pixel the render skips or a write into
// the pad shows up in SameFrames.
Frame Output(A_long width, A_long height) { return Frame(width, height, kOutputPad, kUnwritten); }

// Serves the clip's frames the way the host does when time steps are frames.
struct DirectClip {
    const Clip* clip;
    std::int32_t frame;

    // Hands out frame `frame + offset` without copying, pointing into the clip's own storage. An
    // offset outside the clip still returns 0, but with zero size and null pixels and scanline
    // left unset. The handle is set before that test, so Release gets one either way. At frame 2
    // of a 5-frame clip, offsets -2 to 2 are served and -3 is not.
    static std::int32_t FILTER_CALL Fetch(void* context, std::int32_t offset, std::int32_t* width,
                                          std::int32_t* height, std::int32_t* scanline,
                                          PF_Pixel** pixels, void** handle) {
        DirectClip& self = *static_cast<DirectClip*>(context);
        // Summed in 64 bits so a large offset cannot overflow before the range test.
        const std::int64_t k = std::int64_t{self.frame} + offset;
        *handle = &self;
        if (k < 0 || k >= self.clip->frameCount()) {
            *width = *height = 0;
            *pixels = nullptr;
            return 0;
        }
        const Frame& frame = self.clip->frame(static_cast<int>(k));
        *width = frame.width();
        *height = frame.height();
        *scanline = frame.rowbytes();
        *pixels = const_cast<PF_Pixel*>(frame.Row(0));
        return 0;
    }
    static std::int32_t FILTER_CALL Release(void*, void*) { return 0; }
};

}  // namespace

PF_Pixel Texture(int f, int x, int y) {
    // With f = 0 at (0, 0) this gives {255, 0, 71, 142}; with f = 1 it gives {255, 37, 124, 161}.
    return {255, Byte(f * 37 + x * 11 + y * 23), Byte(f * 53 + x * 7 + y * 31 + 71),
            Byte(f * 19 + x * 29 + y * 13 + 142)};
}

Clip TexturedClip(int frames, A_long width, A_long height, A_long padPixels,
                  A_long frameDuration) {
    Clip clip(frameDuration);
    for (int f = 0; f < frames; ++f) {
        // Only the width × height area is overwritten below, so the padding keeps {1, 2, 3, 4}.
        Frame frame(width, height, padPixels, PF_Pixel{1, 2, 3, 4});
        for (A_long y = 0; y < height; ++y) {
            for (A_long x = 0; x < width; ++x) {
                frame.At(x, y) = Texture(f, x, y);
            }
        }
        clip.Add(std::move(frame));
    }
    return clip;
}

PF_Pixel Coordinates(int x, int y, std::uint8_t tag) {
    // Green holds bits 8 to 11 of x low and of y high, so coordinates up to 4095 stay distinct:
    // (300, 5) gives red 44, green 1, blue 5.
    return {tag, Byte(x), Byte((x >> 8 & 0xF) | (y >> 8) << 4), Byte(y)};
}

Frame CoordinateFrame(A_long width, A_long height, A_long padPixels) {
    Frame frame(width, height, padPixels, PF_Pixel{1, 2, 3, 4});
    for (A_long y = 0; y < height; ++y) {
        for (A_long x = 0; x < width; ++x) {
            frame.At(x, y) = Coordinates(x, y);
        }
    }
    return frame;
}

// The lent input frame is used only for its size and is released at the end of each iteration.
// `rendered` is captured by reference and is returned only after join.
std::vector<Frame> RenderThroughHost(kvhost::EffectHost& host, const std::vector<int>& frames) {
    std::vector<Frame> rendered;
    std::thread([&] {
        for (const int k : frames) {
            const std::shared_ptr<Frame> input = host.layer().Lend(k);
            Frame output = Output(input->width(), input->height());
            EXPECT_EQ(PF_Err_NONE, host.RenderFrame(k, output)) << "frame " << k;
            rendered.push_back(std::move(output));
        }
    }).join();
    return rendered;
}

std::vector<Frame> RenderDirectly(const EngineValues& v, const Clip& clip,
                                  const std::vector<int>& frames) {
    std::vector<Frame> rendered;
    std::thread([&] {
        const EngineLibrary& engine = Engine();
        EXPECT_EQ(0, engine.InitPlugin(0));
        for (const int k : frames) {
            const Frame& input = clip.frame(k);
            Frame output = Output(input.width(), input.height());
            // Sent again before every frame, with the input frame's size and its row bytes as the
            // stride.
            EXPECT_EQ(0, engine.SetParameters(
                             input.width(), input.height(), input.rowbytes(), v.vaskIntensity,
                             v.traceLength, v.oscillate, v.frequency, v.phase, v.zoomIntensity,
                             v.desaturate, v.windIntensity, v.windDirection, v.randomizeZoom,
                             v.zoomCenterX, v.zoomCenterY, &v.color, v.areaColor));
            // Lives for this frame only; its address is the callback context, so Fetch offsets
            // count from k.
            DirectClip source{&clip, k};
            EXPECT_EQ(0, engine.ProcessFrame(input.Row(0), output.Row(0), input.rowbytes(),
                                             output.rowbytes(), output.width(), output.height(),
                                             DirectClip::Fetch, DirectClip::Release, &source, k,
                                             clip.frameCount()));
            rendered.push_back(std::move(output));
        }
    }).join();
    return rendered;
}

::testing::AssertionResult SameFrames(const std::vector<Frame>& expected,
                                      const std::vector<Frame>& actual) {
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << expected.size() << " frames expected, " << actual.size() << " rendered";
    }
    for (std::size_t f = 0; f < expected.size(); ++f) {
        const Frame& e = expected[f];
        const Frame& a = actual[f];
        if (e.width() != a.width() || e.height() != a.height() || e.rowbytes() != a.rowbytes()) {
            return ::testing::AssertionFailure() << "frame " << f << " differs in size";
        }
        for (A_long y = 0; y < e.height(); ++y) {
            // rowbytes / 4 covers the whole row, padding included.
            for (A_long x = 0; x < e.rowbytes() / 4; ++x) {
                const PF_Pixel p = e.Row(y)[x], q = a.Row(y)[x];
                if (std::memcmp(&p, &q, sizeof p) != 0) {
                    return ::testing::AssertionFailure()
                           << "frame " << f << " first differs at pixel (" << x << ", " << y
                           << "): expected ARGB " << int{p.alpha} << " " << int{p.red} << " "
                           << int{p.green} << " " << int{p.blue} << ", got " << int{q.alpha}
                           << " " << int{q.red} << " " << int{q.green} << " " << int{q.blue};
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

std::uint64_t Checksum(const std::vector<Frame>& frames) {
    // FNV-1a's 64-bit offset basis; each byte is XORed in and then multiplied by the 64-bit FNV
    // prime.
    std::uint64_t hash = 14695981039346656037ull;
    for (const Frame& frame : frames) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(frame.storage().data());
        for (std::size_t i = 0; i < frame.storage().size() * sizeof(PF_Pixel); ++i) {
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    }
    return hash;
}

// A failed ASSERT here stops the test body from running. ForgetCalls then leaves the call log
// holding only what the test itself triggers.
void RenderTest::SetUp() {
    ASSERT_EQ(PF_Err_NONE, host.Send(PF_Cmd_GLOBAL_SETUP));
    ASSERT_EQ(PF_Err_NONE, host.Send(PF_Cmd_PARAMS_SETUP));
    host.ForgetCalls();
}
