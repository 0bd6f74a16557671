/*
 * Builds small PNG and JPEG files in memory with libpng and libjpeg. PatternPng and RampJpeg fill
 * a spec with generated samples, palette and transparency; WritePng and WriteJpeg encode any spec
 * into a byte vector. WritePng packs each row of 16-bit samples to the file's bit depth and gives
 * libpng a write callback that appends to the vector, while WriteJpeg uses libjpeg's memory
 * destination and copies its buffer out before freeing it. Specs are plain values, so a caller can
 * adjust a generated spec before writing it.
 */
#include "TestImages.h"

#include <cstdlib>

// A palette image stores one index per pixel, so it counts as one channel, like gray.
int PngChannels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // gray, palette
    }
}

namespace {

// Packs samples into PNG row bytes: big-endian, depths below 8 filling each
// byte from its high bits.
std::vector<std::uint8_t> PackRow(const std::uint16_t* samples, std::size_t count, int depth) {
    // (count * depth + 7) / 8 rounds the bits up to whole bytes: 5 samples at depth 2 are 10 bits,
    // so 2 bytes; the vector starts zeroed so that samples can be ORed in.
    std::vector<std::uint8_t> row((count * depth + 7) / 8);
    for (std::size_t i = 0; i < count; ++i) {
        if (depth == 16) {
            row[2 * i] = static_cast<std::uint8_t>(samples[i] >> 8);
            row[2 * i + 1] = static_cast<std::uint8_t>(samples[i]);
        } else {
            const std::size_t bit = i * depth;
            // Sample i starts at bit i * depth, and the shift puts it at the high end of what is
            // left of that byte: at depth 4, sample 0 shifts by 4 and sample 1 by 0 into the same
            // byte. A sample wider than the depth spills into its neighbour's bits.
            row[bit / 8] |= static_cast<std::uint8_t>(samples[i] << (8 - depth - bit % 8));
        }
    }
    return row;
}

// libpng's write callback: the io pointer is the vector given to png_set_write_fn, and each call
// appends n bytes to it.
void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A vector in memory has nothing to flush.
void NoFlush(png_structp) {}

}  // namespace

// Writing a test image cannot fail but by a fault of the test: libpng's and
// libjpeg's default error handling then ends the program.
std::vector<std::uint8_t> WritePng(const PngSpec& spec) {
    std::vector<std::uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (png == nullptr || info == nullptr) std::abort();
    png_set_write_fn(png, &file, AppendBytes, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    if (!spec.paletteAlpha.empty() || spec.transparentColor) {
        // One png_set_tRNS call sets palette alpha or a key colour; the kind not in the spec is
        // passed as null, and `color` is a local copy whose address lives through the call.
        png_color_16 color = spec.transparentColor.value_or(png_color_16{});
        png_set_tRNS(png, info, spec.paletteAlpha.empty() ? nullptr : spec.paletteAlpha.data(),
                     static_cast<int>(spec.paletteAlpha.size()),
                     spec.transparentColor ? &color : nullptr);
    }
    png_write_info(png, info);

    // perRow counts samples, not bytes; each row is packed into its own vector first, so every
    // pointer stays valid while png_write_image writes the rows, including the passes of an
    // interlaced image.
    const std::size_t perRow = std::size_t{spec.width} * PngChannels(spec.colorType);
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_bytep> rowPointers;
    for (std::uint32_t y = 0; y < spec.height; ++y) {
        rows.push_back(PackRow(spec.samples.data() + y * perRow, perRow, spec.bitDepth));
    }
    for (auto& row : rows) rowPointers.push_back(row.data());
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

namespace {

// Position and channel are mixed with a product term so that neighbours differ; depth 16
// multiplies by 251 and keeps the low 16 bits, smaller depths keep v mod 2^depth, e.g. pixel (1,
// 0), channel 0 at depth 1 gives 37 % 2 = 1.
std::uint16_t Sample(std::uint32_t x, std::uint32_t y, int c, int depth) {
    const std::uint32_t v = x * 37 + y * 101 + c * 59 + x * y * 7;
    return static_cast<std::uint16_t>(depth == 16 ? (v * 251) & 0xFFFF : v % (1u << depth));
}

}  // namespace

PngSpec PatternPng(std::uint32_t width, std::uint32_t height, int colorType, int bitDepth,
                   bool interlaced, bool transparency) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = colorType;
    spec.bitDepth = bitDepth;
    spec.interlaced = interlaced;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // Every index the depth can hold gets an entry: 4 at depth 2, 256 at depth 8.
        const int entries = 1 << bitDepth;
        for (int i = 0; i < entries; ++i) {
            spec.palette.push_back({static_cast<png_byte>(i * 29 + 3),
                                    static_cast<png_byte>(255 - i * 13), static_cast<png_byte>(i * 71)});
        }
        // Alpha for the first (entries + 1) / 2 entries only: at depth 2 that is entries 0 and 1
        // with alpha 5 and 42.
        for (int i = 0; transparency && i < (entries + 1) / 2; ++i) {
            spec.paletteAlpha.push_back(static_cast<std::uint8_t>(i * 37 + 5));
        }
    } else if (transparency) {
        png_color_16 key{};
        // The key is the sample of pixel (2, 1), so that pixel matches it whenever the image is at
        // least 3 wide and 2 high; gray images read `gray`, RGB images the three colour fields.
        key.gray = key.red = Sample(2, 1, 0, bitDepth);
        key.green = Sample(2, 1, 1, bitDepth);
        key.blue = Sample(2, 1, 2, bitDepth);
        spec.transparentColor = key;
    }
    const int channels = PngChannels(colorType);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) spec.samples.push_back(Sample(x, y, c, bitDepth));
        }
    }
    return spec;
}

std::vector<std::uint8_t> WriteJpeg(const JpegSpec& spec) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = spec.width;
    cinfo.image_height = spec.height;
    cinfo.input_components = spec.components;
    cinfo.in_color_space = spec.inColorSpace;
    jpeg_set_defaults(&cinfo);
    if (spec.storedAs) jpeg_set_colorspace(&cinfo, *spec.storedAs);
    // jpeg_set_defaults must come first because it resets the colour space, quality and scan
    // settings chosen after it.
    jpeg_set_quality(&cinfo, spec.quality, TRUE);
    if (spec.progressive) jpeg_simple_progression(&cinfo);
    cinfo.restart_in_rows = spec.restartRows;
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t perRow = std::size_t{spec.width} * spec.components;
    // Writes one scanline per call; the const_cast is there because jpeg_write_scanlines takes
    // non-const row pointers.
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* row = const_cast<JSAMPLE*>(spec.samples.data() + cinfo.next_scanline * perRow);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The bytes are copied out before jpeg_destroy_compress, and the buffer jpeg_mem_dest
    // allocated is then released with free.
    std::vector<std::uint8_t> file(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return file;
}

JpegSpec RampJpeg(std::uint32_t width, std::uint32_t height, bool gray) {
    JpegSpec spec;
    spec.width = width;
    spec.height = height;
    if (gray) {
        spec.components = 1;
        spec.inColorSpace = JCS_GRAYSCALE;
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Red ramps across x, green down y and blue falls with x + y; at 19 x 11 the last
            // pixel has red 40 + 2880 / 19 = 191, green 40 + 1600 / 11 = 185 and blue 200 - 2240 /
            // 30 = 126.
            spec.samples.push_back(static_cast<std::uint8_t>(40 + 160 * x / width));
            // A gray image keeps only the red ramp, one sample per pixel.
            if (gray) continue;
            spec.samples.push_back(static_cast<std::uint8_t>(40 + 160 * y / height));
            spec.samples.push_back(static_cast<std::uint8_t>(200 - 80 * (x + y) / (width + height)));
        }
    }
    return spec;
}
