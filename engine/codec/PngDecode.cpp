// libpng leaves a failed decode by longjmp to the setjmp of the function that
// made the failing call. Those functions therefore hold no object with a
// destructor; everything that must be freed lives in their callers.
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "DecodeFormats.h"
#include "MemorySources.h"

#include <zlib.h>

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Whether the IHDR chunk, whole and with a good CRC, declares a size beyond
// our limits. Checked before libpng sees the file: its own limit of a million
// pixels a side would otherwise report such a file as damaged.
bool HeaderTooLarge(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kIhdr = 8, kIhdrEnd = kIhdr + 4 + 4 + 13 + 4;  // length, type, data, CRC
    if (size < kIhdrEnd || BigEndian32(data + kIhdr) != 13 || std::memcmp(data + kIhdr + 4, "IHDR", 4) != 0)
        return false;
    const std::uint8_t* chunk = data + kIhdr + 4;
    if (crc32(crc32(0, nullptr, 0), chunk, 4 + 13) != BigEndian32(chunk + 4 + 13)) return false;
    return !FitsDecodeLimits(BigEndian32(chunk + 4), BigEndian32(chunk + 8));
}

[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_mem_buffer block{};

    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    PngReader() = default;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Reads up to the image data and asks libpng for rows of 8-bit ARGB.
DecodeResult ReadHeader(PngReader& r) {
    if (setjmp(png_jmpbuf(r.png))) return DecodeResult::Damaged;
    png_set_read_fn(r.png, &r.block, png_mem_read_func);
    png_read_info(r.png, r.info);
    if (!FitsDecodeLimits(png_get_image_width(r.png, r.info), png_get_image_height(r.png, r.info))) {
        return DecodeResult::TooLarge;
    }
    png_set_expand(r.png);  // palette and low depths to 8 bits, tRNS to alpha
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_filler(r.png, 0xFF, PNG_FILLER_BEFORE);  // only where there is no alpha
    png_set_swap_alpha(r.png);                       // RGBA -> ARGB
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    const png_size_t expected = png_size_t{4} * png_get_image_width(r.png, r.info);
    return png_get_rowbytes(r.png, r.info) == expected ? DecodeResult::Ok : DecodeResult::Damaged;
}

// Reads every row, then the chunks up to IEND: a file cut short fails here.
DecodeResult ReadImage(PngReader& r, png_bytepp rows) {
    if (setjmp(png_jmpbuf(r.png))) return DecodeResult::Damaged;
    png_read_image(r.png, rows);
    png_read_end(r.png, nullptr);
    return DecodeResult::Ok;
}

}  // namespace

DecodeResult DecodePng(const std::uint8_t* data, std::size_t size, ArgbFrame& frame) {
    if (size > std::numeric_limits<std::uint32_t>::max() || HeaderTooLarge(data, size))
        return DecodeResult::TooLarge;
    PngReader r;
    r.block = {data, static_cast<std::uint32_t>(size), 0};
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (r.png == nullptr) return DecodeResult::OutOfMemory;
    r.info = png_create_info_struct(r.png);
    if (r.info == nullptr) return DecodeResult::OutOfMemory;

    const DecodeResult header = ReadHeader(r);
    if (header != DecodeResult::Ok) return header;

    const auto width = static_cast<std::int32_t>(png_get_image_width(r.png, r.info));
    const auto height = static_cast<std::int32_t>(png_get_image_height(r.png, r.info));
    std::vector<PF_Pixel> pixels(static_cast<std::size_t>(width) * height);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = reinterpret_cast<png_bytep>(pixels.data() + y * width);
    }
    const DecodeResult image = ReadImage(r, rows.data());
    if (image != DecodeResult::Ok) return image;

    frame.width = width;
    frame.height = height;
    frame.pixels = std::move(pixels);
    return DecodeResult::Ok;
}
