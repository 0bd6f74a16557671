// Writes a clip for the command-line host's benchmark: the demo clip's frames
// as PNG files, plainly or with a faint grain on every pixel, as a camera
// gives, which makes them several times dearer to encode and decode.
//   make_bench_clip FOLDER FRAMES WIDTH HEIGHT [grain]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoClip.h"
#include "ImageEncode.h"
#include "ParallelFor.h"

namespace {

// noise % 3 gives a step of -1, 0 or +1, clamped to 0..255: a value of 255 with a step of +1 stays
// 255.
std::uint8_t Grained(std::uint8_t value, std::uint32_t noise) {
    const int grained = value + static_cast<int>(noise % 3) - 1;
    return static_cast<std::uint8_t>(grained < 0 ? 0 : grained > 255 ? 255 : grained);
}

void AddGrain(int k, kvhost::Frame& frame, A_long width, A_long height) {
    // Seeded from the frame number, so each frame gets its own grain, and the same frame always
    // gets the same grain whichever thread writes it. The state advances once per pixel, and the
    // three channels take different bit ranges of it.
    std::uint32_t state = 0x9E3779B9u * static_cast<std::uint32_t>(k + 1);
    for (A_long y = 0; y < height; ++y) {
        for (A_long x = 0; x < width; ++x) {
            PF_Pixel& p = frame.At(x, y);
            state = state * 1664525u + 1013904223u;
            p.red = Grained(p.red, state >> 8);
            p.green = Grained(p.green, state >> 16);
            p.blue = Grained(p.blue, state >> 24);
        }
    }
}

void WriteFrame(const std::filesystem::path& folder, int k, A_long width, A_long height,
                bool grain) {
    kvhost::Frame frame = DemoFrame(k, width, height);
    if (grain) AddGrain(k, frame, width, height);
    std::vector<std::uint8_t> png;
    char name[32];
    // Numbered from 1 with four digits: k = 0 writes clip_0001.png.
    std::snprintf(name, sizeof name, "clip_%04d.png", k + 1);
    std::ofstream out(folder / name, std::ios::binary);
    // A failed encode and a failed write both throw, naming the file.
    if (EncodePng(frame.Row(0), width, height, frame.rowbytes(), png) != EncodeResult::Ok ||
        !out.write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()))) {
        throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Grain is on only when the sixth argument is exactly "grain"; any other sixth argument fails
    // the count check and prints the usage.
    const bool grain = argc == 6 && std::string(argv[5]) == "grain";
    if (argc != 5 && !grain) {
        std::fputs("usage: make_bench_clip FOLDER FRAMES WIDTH HEIGHT [grain]\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // atoi reads non-numeric text as 0, and a frame count of 0 writes no files.
    const int frames = std::atoi(argv[2]);
    const A_long width = std::atoi(argv[3]);
    const A_long height = std::atoi(argv[4]);
    try {
        std::filesystem::create_directories(folder);
        // ParallelFor rethrows the first exception from any frame once every thread has finished;
        // it is reported here.
        ParallelFor(frames, [&](int k) { WriteFrame(folder, k, width, height, grain); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_bench_clip: %s\n", e.what());
        return 1;
    }
    return 0;
}
