// Fuzz target over DecodeImage. Whatever the bytes, a decode either fails
// and leaves no frame, or gives a frame within the limits that a PNG round
// trip brings back unchanged. Any other outcome aborts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ImageDecode.h"
#include "ImageEncode.h"

namespace {

// Larger frames skip the round trip, so that each input stays quick.
constexpr std::int64_t kRoundTripPixels = std::int64_t{1} << 20;

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "decode fuzz: %s\n", why);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ArgbFrame frame;
    if (DecodeImage(data, size, frame) != DecodeResult::Ok) {
        if (frame.width != 0 || frame.height != 0 || !frame.pixels.empty()) {
            Fail("a failed decode left a frame");
        }
        return 0;
    }
    const std::int64_t pixels = std::int64_t{frame.width} * frame.height;
    if (frame.width <= 0 || frame.height <= 0 ||
        !FitsDecodeLimits(static_cast<std::uint32_t>(frame.width),
                          static_cast<std::uint32_t>(frame.height)) ||
        frame.pixels.size() != static_cast<std::size_t>(pixels)) {
        Fail("a decoded frame of a bad size");
    }
    if (pixels > kRoundTripPixels) return 0;

    std::vector<std::uint8_t> png;
    if (EncodePng(frame.pixels.data(), frame.width, frame.height, frame.width * 4, png) !=
        EncodeResult::Ok) {
        Fail("a decoded frame could not be encoded");
    }
    ArgbFrame again;
    if (DecodeImage(png.data(), png.size(), again) != DecodeResult::Ok ||
        again.width != frame.width || again.height != frame.height ||
        std::memcmp(again.pixels.data(), frame.pixels.data(),
                    frame.pixels.size() * sizeof(PF_Pixel)) != 0) {
        Fail("the PNG round trip changed the frame");
    }
    return 0;
}
