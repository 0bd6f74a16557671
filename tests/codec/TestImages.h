#pragma once

// Small PNG and JPEG files written with libpng and libjpeg themselves, for
// the decoder tests and the fuzzing seeds.

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <optional>
#include <vector>

#include <jpeglib.h>
#include <png.h>

struct PngSpec {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // Rows top first, width * channels samples a row, each in the file's depth.
    std::vector<std::uint16_t> samples;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> paletteAlpha;       // tRNS of a palette image
    std::optional<png_color_16> transparentColor;  // tRNS of a gray or RGB image
};

// Channels a pixel of the colour type carries in the file (1 to 4).
int PngChannels(int colorType);

std::vector<std::uint8_t> WritePng(const PngSpec& spec);

// A PNG of the given type whose samples differ between neighbours. A palette
// has every entry of the depth; `transparency` adds a tRNS chunk: alpha for
// the first half of the palette, or the colour of pixel (2, 1) as the key.
PngSpec PatternPng(std::uint32_t width, std::uint32_t height, int colorType, int bitDepth,
                   bool interlaced, bool transparency);

struct JpegSpec {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int components = 3;                  // with inColorSpace: 1 gray, 3 RGB, 4 CMYK
    J_COLOR_SPACE inColorSpace = JCS_RGB;
    std::vector<std::uint8_t> samples;   // rows top first, width * components a row
    int quality = 95;
    bool progressive = false;
    int restartRows = 0;  // a restart marker every so many MCU rows
    std::optional<J_COLOR_SPACE> storedAs;  // the file's colour space, if not libjpeg's choice
};

std::vector<std::uint8_t> WriteJpeg(const JpegSpec& spec);

// A smooth colour ramp, easy on JPEG, so that the decoded pixels stay within
// a few levels of it; `gray` keeps its red samples alone.
JpegSpec RampJpeg(std::uint32_t width, std::uint32_t height, bool gray);
