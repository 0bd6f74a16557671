/*
 * Gives TIppiImage its buffer and its copies. kFormats is indexed by format 0 to 5: one, three and
 * four channels of bytes, then the same for floats. Each entry supplies the pixel size and two
 * border-filling copy routines. Any other format has no entry, so its sizes are refused and its
 * copies return kSizeErr. Allocate sizes rows by a padded rule. CopyFrom and CopyRegion rebuild
 * destinations through it, then clip a rectangle and hand it to the chosen routine.
 */
#include "IppiImage.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <limits>

#include "imaging/CopyBorder.h"
#include "imaging/Memory.h"
#include "imaging/SetChannel.h"

namespace {

using imaging::Size;
using Byte = std::uint8_t;
using CopyFn = int (*)(const Byte* src, int srcStep, Size srcSize, Byte* dst, int dstStep,
                       Size dstSize, int top, int left);

template <typename T, int C>
int CopyZeroBorder(const Byte* src, int srcStep, Size srcSize, Byte* dst, int dstStep,
                   Size dstSize, int top, int left) {
    // One zero of T per channel: the value written into every border pixel.
    static const T zero[C] = {};
    return imaging::CopyConstBorder<T, C>(reinterpret_cast<const T*>(src), srcStep, srcSize,
                                          reinterpret_cast<T*>(dst), dstStep, dstSize, top,
                                          left, zero);
}

// Same shape as CopyZeroBorder, so both fit CopyFn and the table picks one by border kind.
template <typename T, int C>
int CopyNearestBorder(const Byte* src, int srcStep, Size srcSize, Byte* dst, int dstStep,
                      Size dstSize, int top, int left) {
    return imaging::CopyReplicateBorder<T, C>(reinterpret_cast<const T*>(src), srcStep, srcSize,
                                              reinterpret_cast<T*>(dst), dstStep, dstSize, top,
                                              left);
}

struct FormatTraits {
    int bytesPerPixel;
    CopyFn copyConst;
    CopyFn copyReplicate;
};

template <typename T, int C>
constexpr FormatTraits Traits() {
    // bytesPerPixel is element size times channels, e.g. 16 for four floats.
    return {static_cast<int>(sizeof(T)) * C, &CopyZeroBorder<T, C>, &CopyNearestBorder<T, C>};
}

constexpr FormatTraits kFormats[] = {
    Traits<Byte, 1>(),  Traits<Byte, 3>(),  Traits<Byte, 4>(),
    Traits<float, 1>(), Traits<float, 3>(), Traits<float, 4>(),
};

const FormatTraits* TraitsOf(std::int32_t format) {
    if (format < 0 || format >= static_cast<std::int32_t>(std::size(kFormats))) return nullptr;
    return &kFormats[format];
}

// The stride rule: room for the width rounded up to 4, plus 28 pixels.
std::int64_t RowBytes(const FormatTraits& traits, std::int32_t w) {
    // Example: width 10 at 3 bytes a pixel gives (10 + 31) / 4 = 10, so 120 bytes, room for 40
    // pixels, which is 12 plus 28.
    return 4 * std::int64_t{traits.bytesPerPixel} * ((std::int64_t{w} + 31) / 4);
}

// Stride and buffer size are kept in 32-bit fields, so both must stay at or below this.
constexpr std::int64_t kMaxBufferSize = std::numeric_limits<std::int32_t>::max();

int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

TIppiImage::TIppiImage(std::int32_t format_)
    : data(nullptr),
      dataView(nullptr),
      width(0),
      height(0),
      roiWidth(0),
      roiHeight(0),
      stride(0),
      bufferSize(0),
      format(format_),
      roundDown(1) {}

TIppiImage::~TIppiImage() { Free(); }

int TIppiImage::BytesPerPixel() const {
    const FormatTraits* traits = TraitsOf(format);
    return traits ? traits->bytesPerPixel : 0;
}

void TIppiImage::Free() {
    imaging::Free(data);
    data = nullptr;
    dataView = nullptr;
}

bool TIppiImage::SizeFits(std::int32_t format, std::int32_t w, std::int32_t h) {
    const FormatTraits* traits = TraitsOf(format);
    if (!traits || w < 0 || h < 0) return false;
    const std::int64_t rowBytes = RowBytes(*traits, w);
    // Both factors are under 2^31, so the product cannot overflow 64 bits.
    return rowBytes <= kMaxBufferSize && rowBytes * h <= kMaxBufferSize;
}

bool TIppiImage::Allocate(std::int32_t w, std::int32_t h) {
    // Everything is reset first, so a refused size or a failed Malloc leaves an empty image with
    // no buffer.
    Free();
    width = roiWidth = 0;
    height = roiHeight = 0;
    stride = bufferSize = 0;

    if (!SizeFits(format, w, h)) return false;
    const std::int64_t rowBytes = RowBytes(*TraitsOf(format), w);
    const std::int64_t size = rowBytes * h;

    // At least one byte, so that an image with a buffer always has a pointer.
    data = static_cast<Byte*>(imaging::Malloc(static_cast<std::size_t>(std::max<std::int64_t>(size, 1))));
    if (!data) return false;
    // dataView reads the same bytes as floats.
    dataView = reinterpret_cast<float*>(data);
    width = roiWidth = w;
    height = roiHeight = h;
    stride = static_cast<std::int32_t>(rowBytes);
    bufferSize = static_cast<std::int32_t>(size);

    // For RGBA bytes, every pixel's fourth byte starts at 255; no other byte is set here.
    if (format == kFormatRgba8) imaging::SetChannel8uC4(255, data + 3, stride, {roiWidth, roiHeight});
    return true;
}

int TIppiImage::CopyFrom(const TIppiImage& source) {
    // Onto itself: freeing first would lose the very pixels to copy.
    if (&source == this) return data ? 0 : imaging::kNullPtrErr;
    Free();
    format = source.format;
    Allocate(source.width, source.height);
    // The destination already has the source's size and format, so the whole image is copied with
    // no border to fill.
    return source.CopyRegionConstBorder(*this, 0, 0, source.width - 1, source.height - 1, true);
}

int TIppiImage::CopyRegionConstBorder(TIppiImage& destination, std::int32_t x0, std::int32_t y0,
                                      std::int32_t x1, std::int32_t y1,
                                      bool keepDestination) const {
    return CopyRegion(Border::kConstant, destination, x0, y0, x1, y1, keepDestination);
}

int TIppiImage::CopyRegionReplicateBorder(TIppiImage& destination, std::int32_t x0,
                                          std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                          bool keepDestination) const {
    return CopyRegion(Border::kReplicate, destination, x0, y0, x1, y1, keepDestination);
}

int TIppiImage::CopyRegion(Border border, TIppiImage& destination, std::int32_t x0,
                           std::int32_t y0, std::int32_t x1, std::int32_t y1,
                           bool keepDestination) const {
    if (!keepDestination) {
        destination.Free();
        destination.format = format;
        // Rebuilt at the rectangle's size, e.g. x0 = -2, x1 = 7 gives width 10; a negative size is
        // refused, leaving an empty destination.
        destination.Allocate(ClampToInt(std::int64_t{x1} - x0 + 1),
                             ClampToInt(std::int64_t{y1} - y0 + 1));
    }
    const FormatTraits* traits = TraitsOf(format);
    // A kept destination of another format is refused rather than read as this image's pixels.
    if (!traits || destination.format != format) return imaging::kSizeErr;

    // Clip against this image; y counts upward from the last buffer row.
    const std::int64_t w = width, h = height;
    // Example: a 6 by 5 image with x -2..3 and y 1..6 gives left 2 and top 2, buffer rows 0 to 3
    // and columns 0 to 3: a 4 by 4 block placed 2 in and 2 down.
    const std::int64_t left = std::max<std::int64_t>(0, -std::int64_t{x0});
    const std::int64_t top = std::max<std::int64_t>(0, y1 - (h - 1));
    const std::int64_t firstColumn = std::max<std::int64_t>(0, x0);
    const std::int64_t firstRow = std::max<std::int64_t>(0, h - 1 - y1);
    const std::int64_t copiedWidth = std::min<std::int64_t>(x1, w - 1) - firstColumn + 1;
    const std::int64_t copiedHeight =
        std::min<std::int64_t>(y1, h - 1) - std::max<std::int64_t>(0, y0) + 1;

    // A block that misses this image is refused; never point outside the buffer.
    const Byte* from = data;
    if (data && copiedWidth > 0 && copiedHeight > 0)
        from = data + firstRow * stride + firstColumn * traits->bytesPerPixel;

    // Both border kinds copy the same clipped block; they differ only in how the margins are
    // filled.
    const CopyFn copy = border == Border::kConstant ? traits->copyConst : traits->copyReplicate;
    // The destination's region bounds the write, and top and left place the block inside it.
    return copy(from, stride, {ClampToInt(copiedWidth), ClampToInt(copiedHeight)},
                destination.data, destination.stride,
                {destination.roiWidth, destination.roiHeight}, ClampToInt(top),
                ClampToInt(left));
}
