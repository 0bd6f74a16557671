// What the command-line host's fast PNG writing costs: every PNG named is
// decoded and encoded again as by default (zlib's level 6, libpng choosing
// each row's filter) and as the host writes (level 1, 'Up' on every row);
// prints both totals in bytes and the encoding time on one thread.
//   png_levels FILES...
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "FrameWriter.h"
#include "ImageDecode.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: png_levels FILES...\n", stderr);
        return 2;
    }
    const PngOptions ways[] = {PngOptions{}, kHostPng};
    double bytes[2] = {}, seconds[2] = {};
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
        ArgbFrame frame;
        if (DecodeImage(file.data(), file.size(), frame) != DecodeResult::Ok) {
            std::fprintf(stderr, "png_levels: cannot decode %s\n", argv[i]);
            return 1;
        }
        for (int l = 0; l < 2; ++l) {
            std::vector<std::uint8_t> png;
            const auto start = std::chrono::steady_clock::now();
            EncodePng(frame.pixels.data(), frame.width, frame.height, 4 * frame.width, png,
                      ways[l]);
            seconds[l] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            bytes[l] += static_cast<double>(png.size());
        }
    }
    const int files = argc - 1;
    std::printf("default: %.0f bytes, %.1f ms a frame\n", bytes[0], 1000 * seconds[0] / files);
    std::printf("level 1, Up: %.0f bytes (%+.1f%%), %.1f ms a frame (%.1fx as fast)\n", bytes[1],
                100 * (bytes[1] / bytes[0] - 1), 1000 * seconds[1] / files,
                seconds[0] / seconds[1]);
    return 0;
}
