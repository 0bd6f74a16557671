// Writes the decoders' fuzzing seeds into the directory given: small valid
// PNG files of every colour type and JPEG files of every supported kind, made
// with libpng and libjpeg themselves.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestImages.h"

namespace {

// One PNG seed: the stem of its file name and the arguments handed to PatternPng, where
// `transparency` asks for a tRNS chunk.
struct PngSeed {
    const char* name;
    int colorType, bitDepth;
    bool interlaced, transparency;
};

constexpr PngSeed kPngSeeds[] = {
    {"gray1", PNG_COLOR_TYPE_GRAY, 1, false, false},
    {"gray4-keyed", PNG_COLOR_TYPE_GRAY, 4, false, true},
    {"gray16", PNG_COLOR_TYPE_GRAY, 16, false, false},
    {"gray-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
    {"palette2-transparent-interlaced", PNG_COLOR_TYPE_PALETTE, 2, true, true},
    {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false, false},
    {"rgb8-keyed", PNG_COLOR_TYPE_RGB, 8, false, true},
    {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
    {"rgba8-interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
};

// One JPEG seed: `gray` picks a one-channel ramp, `storedAs` sets the colour space written to the
// file, and `restartRows` 0 means no restart markers.
struct JpegSeed {
    const char* name;
    bool gray, progressive;
    J_COLOR_SPACE storedAs;
    int restartRows;
};

constexpr JpegSeed kJpegSeeds[] = {
    {"ycbcr", false, false, JCS_YCbCr, 0},
    {"ycbcr-progressive", false, true, JCS_YCbCr, 0},
    {"ycbcr-restarts", false, false, JCS_YCbCr, 1},
    {"rgb", false, false, JCS_RGB, 0},
    {"gray-progressive", true, true, JCS_GRAYSCALE, 0},
};

// Neither 19 nor 11 is a multiple of 8, so every JPEG seed ends in partial 8x8 blocks on the right
// and at the bottom.
constexpr std::uint32_t kWidth = 19, kHeight = 11;

// Truncates any old file and writes the whole vector; the stream's state afterwards reports a
// failed open or a failed write alike, which is printed and returned as false.
bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    // With an error_code, create_directories does not throw; a directory that could not be made
    // shows up later as Save failing to open its files.
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    const std::string dir = std::string(argv[1]) + "/";
    // Results are combined with &=, so every seed is still attempted after one fails; the exit
    // code is 1 if any file was not written and 2 for bad usage.
    bool ok = true;
    for (const PngSeed& s : kPngSeeds) {
        const PngSpec spec =
            PatternPng(kWidth, kHeight, s.colorType, s.bitDepth, s.interlaced, s.transparency);
        ok &= Save(dir + s.name + ".png", WritePng(spec));
    }
    for (const JpegSeed& s : kJpegSeeds) {
        // RampJpeg sets the size, components and samples; the seed's fields then replace the
        // spec's defaults for progression, stored colour space and restart interval.
        JpegSpec spec = RampJpeg(kWidth, kHeight, s.gray);
        spec.progressive = s.progressive;
        spec.storedAs = s.storedAs;
        spec.restartRows = s.restartRows;
        ok &= Save(dir + s.name + ".jpg", WriteJpeg(spec));
    }
    return ok ? 0 : 1;
}
