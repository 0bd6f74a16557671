// libjpeg leaves a failed decode by longjmp (longjmp_error_exit) to the
// setjmp of the function that made the failing call. Those functions
// therefore hold no object with a destructor; everything that must be freed
// lives in their callers.
#include <limits>
#include <utility>
#include <vector>

#include "DecodeFormats.h"
#include "MemorySources.h"

#include <jerror.h>

namespace {

// The memory source, noting whether the block ran out before the image's own
// end-of-image marker was read: libjpeg then decoded a truncated image (a
// cut between two scans draws no warning).
struct CheckedSource {
    mem_source_mgr mem;
    bool ranOut;
};

boolean FillNotingTheEnd(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<CheckedSource*>(cinfo->src);
    if (src->mem.bytes_left == 0 && !src->mem.start_of_file) src->ranOut = true;
    return mem_fill_input_buffer(cinfo);
}

// Warnings after which every pixel is still decoded from the file's own
// data: bytes skipped between two markers (cameras and editors write such
// files), and metadata libjpeg could not use.
constexpr int kHarmlessWarnings[] = {JWRN_EXTRANEOUS_DATA, JWRN_JFIF_MAJOR, JWRN_ADOBE_XFORM,
                                     JWRN_BOGUS_ICC};

// Any other warning means lost pixels (entropy-coded data cut short or
// corrupt, a marker where data should be, a bad progression), which libjpeg
// would fill in: it ends the decode like an error. Trace messages are
// dropped; nothing is printed.
void WarningEndsDecodeUnlessHarmless(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    for (const int harmless : kHarmlessWarnings) {
        if (cinfo->err->msg_code == harmless) return;
    }
    cinfo->err->error_exit(cinfo);
}

struct JpegReader {
    jpeg_decompress_struct cinfo{};
    jump_error_mgr errors{};
    CheckedSource source{};

    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
    JpegReader() = default;
    // Also after a failed jpeg_create_decompress: it leaves mem null, and
    // the destroy then does nothing.
    ~JpegReader() { jpeg_destroy_decompress(&cinfo); }
};

// What a jump out of libjpeg means. A frame header read whole that is beyond
// our limits is the reason: libjpeg's own limit of 65500 pixels a side fails
// the header read. Once the data ran out, the size may be made of the end
// marker the source stands in with.
DecodeResult Failure(const JpegReader& r) {
    if (!r.source.ranOut && !FitsDecodeLimits(r.cinfo.image_width, r.cinfo.image_height))
        return DecodeResult::TooLarge;
    return r.errors.pub.msg_code == JERR_OUT_OF_MEMORY ? DecodeResult::OutOfMemory
                                                       : DecodeResult::Damaged;
}

// Reads the header and starts decompressing to 8-bit gray or RGB samples.
DecodeResult Start(JpegReader& r) {
    if (setjmp(r.errors.setjmp_buffer)) return Failure(r);
    jpeg_create_decompress(&r.cinfo);
    r.cinfo.src = &r.source.mem.pub;
    if (jpeg_read_header(&r.cinfo, TRUE) != JPEG_HEADER_OK) return DecodeResult::Damaged;
    if (!FitsDecodeLimits(r.cinfo.image_width, r.cinfo.image_height)) return DecodeResult::TooLarge;
    switch (r.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE: r.cinfo.out_color_space = JCS_GRAYSCALE; break;
    case JCS_YCbCr:
    case JCS_RGB: r.cinfo.out_color_space = JCS_RGB; break;
    default: return DecodeResult::Unsupported;
    }
    if (!jpeg_start_decompress(&r.cinfo)) return DecodeResult::Damaged;
    return DecodeResult::Ok;
}

using ExpandRow = void (*)(const JSAMPLE* samples, PF_Pixel* out, JDIMENSION width);

template <int Channels>
void ExpandToArgb(const JSAMPLE* samples, PF_Pixel* out, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, samples += Channels) {
        out[x].alpha = 255;
        out[x].red = samples[0];
        out[x].green = samples[Channels == 3 ? 1 : 0];
        out[x].blue = samples[Channels == 3 ? 2 : 0];
    }
}

// Decodes every row into `out` through `row`, then reads to the end marker.
DecodeResult ReadRows(JpegReader& r, JSAMPLE* row, PF_Pixel* out, ExpandRow expand) {
    if (setjmp(r.errors.setjmp_buffer)) return Failure(r);
    const std::size_t width = r.cinfo.output_width;
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        PF_Pixel* target = out + r.cinfo.output_scanline * width;
        if (jpeg_read_scanlines(&r.cinfo, &row, 1) != 1) return DecodeResult::Damaged;
        expand(row, target, r.cinfo.output_width);
    }
    if (!jpeg_finish_decompress(&r.cinfo)) return DecodeResult::Damaged;
    return r.source.ranOut ? DecodeResult::Damaged : DecodeResult::Ok;
}

}  // namespace

DecodeResult DecodeJpeg(const std::uint8_t* data, std::size_t size, ArgbFrame& frame) {
    // The source counts the bytes left in a signed 32-bit field.
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return DecodeResult::TooLarge;
    }
    JpegReader r;
    r.cinfo.err = SetUpJumpErrors(r.errors);
    r.errors.pub.emit_message = WarningEndsDecodeUnlessHarmless;
    SetUpMemSource(r.source.mem, data, static_cast<std::int32_t>(size));
    r.source.mem.pub.fill_input_buffer = FillNotingTheEnd;

    const DecodeResult started = Start(r);
    if (started != DecodeResult::Ok) return started;

    const JDIMENSION width = r.cinfo.output_width;
    const JDIMENSION height = r.cinfo.output_height;
    const int channels = r.cinfo.output_components;
    if (channels != 1 && channels != 3) return DecodeResult::Unsupported;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * channels);
    std::vector<PF_Pixel> pixels(static_cast<std::size_t>(width) * height);
    const DecodeResult read =
        ReadRows(r, row.data(), pixels.data(), channels == 3 ? ExpandToArgb<3> : ExpandToArgb<1>);
    if (read != DecodeResult::Ok) return read;

    frame.width = static_cast<std::int32_t>(width);
    frame.height = static_cast<std::int32_t>(height);
    frame.pixels = std::move(pixels);
    return DecodeResult::Ok;
}
