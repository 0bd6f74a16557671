// libpng leaves a failed encode by longjmp to the setjmp in WriteRows, which
// therefore holds no object with a destructor.
#include "ImageEncode.h"

#include <png.h>

#include <new>

#include "ImageDecode.h"  // the size limits

namespace {

// Owns the libpng write and info structs, destroyed together whichever way the encode ends; out is
// the caller's vector, and outOfMemory lets the jump target tell a failed append from other libpng
// errors.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t>* out = nullptr;
    bool outOfMemory = false;

    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    PngWriter() = default;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// libpng's error handler: it leaves by longjmp to the setjmp in WriteRows instead of returning.
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// libpng's write callback: appends each block to the caller's vector and turns std::bad_alloc into
// the flag.
void Append(png_structp png, png_bytep data, png_size_t n) {
    auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
    try {
        writer->out->insert(writer->out->end(), data, data + n);
    } catch (const std::bad_alloc&) {
        writer->outOfMemory = true;
    }
    // Raised outside the handler: the jump must not leave a live exception behind.
    if (writer->outOfMemory) png_error(png, "out of memory");
}

// Bytes go straight into the vector, so there is nothing to flush.
void Flush(png_structp) {}

// Rows advance by scanline bytes, which may exceed 4 * width; the scan stops at the first alpha
// that is not 255.
bool AllOpaque(const PF_Pixel* pixels, std::int32_t width, std::int32_t height,
               std::int32_t scanline) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(pixels);
    for (std::int32_t y = 0; y < height; ++y, row += scanline) {
        const auto* pixel = reinterpret_cast<const PF_Pixel*>(row);
        for (std::int32_t x = 0; x < width; ++x) {
            if (pixel[x].alpha != 255) return false;
        }
    }
    return true;
}

// Indexed by EncodeResult's value, in the enum's order.
constexpr const char* kResultTexts[] = {
    "ok",
    "invalid frame to write",
    "out of memory",
    "PNG encoder failed",
};

EncodeResult WriteRows(PngWriter& w, const PF_Pixel* pixels, std::int32_t width,
                       std::int32_t height, std::int32_t scanline, bool opaque,
                       const PngOptions& options) {
    // setjmp returns nonzero when libpng jumps back here; the caller's PngWriter then frees
    // libpng's state.
    if (setjmp(png_jmpbuf(w.png))) {
        return w.outOfMemory ? EncodeResult::OutOfMemory : EncodeResult::Failed;
    }
    png_set_write_fn(w.png, &w, Append, Flush);
    if (options.level >= 0) png_set_compression_level(w.png, options.level);
    if (!options.filterByRow) png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    if (opaque) {
        // The host pixel puts alpha first, so the filler byte before RGB is stripped for RGB
        // output.
        png_set_filler(w.png, 0, PNG_FILLER_BEFORE);  // drops the alpha byte
    } else {
        // Moves the leading alpha to the end, as RGBA needs.
        png_set_swap_alpha(w.png);  // ARGB -> RGBA
    }
    const auto* row = reinterpret_cast<const std::uint8_t*>(pixels);
    for (std::int32_t y = 0; y < height; ++y, row += scanline) {
        png_write_row(w.png, row);
    }
    png_write_end(w.png, nullptr);
    return EncodeResult::Ok;
}

}  // namespace

const char* EncodeResultText(EncodeResult result) {
    return kResultTexts[static_cast<int>(result)];
}

EncodeResult EncodePng(const PF_Pixel* pixels, std::int32_t width, std::int32_t height,
                       std::int32_t scanline, std::vector<std::uint8_t>& png,
                       const PngOptions& options) {
    png.clear();
    // 4 * width is taken in 64 bits; a width of 100 needs a scanline of at least 400.
    if (pixels == nullptr || width <= 0 || height <= 0 ||
        !FitsDecodeLimits(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)) ||
        scanline < std::int64_t{4} * width) {
        return EncodeResult::InvalidFrame;
    }
    PngWriter w;
    w.out = &png;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    // No setjmp is in place yet, so these failures return directly.
    if (w.png == nullptr) return EncodeResult::OutOfMemory;
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr) return EncodeResult::OutOfMemory;
    const EncodeResult result = WriteRows(w, pixels, width, height, scanline,
                                          AllOpaque(pixels, width, height, scanline), options);
    // Drops any bytes written before a failure.
    if (result != EncodeResult::Ok) png.clear();
    return result;
}
