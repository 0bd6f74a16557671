/*
 * Copies a source image into a larger destination at offset (top, left) and fills the surrounding
 * border, either with one constant pixel or by repeating the nearest edge pixels. The typed entry
 * points check their arguments with Check, then pass a pixel's byte size to one kernel,
 * CopyBorderBytes. It writes each source row with its left and right margins first, then fills the
 * rows above and below from those finished rows.
 */
#include "imaging/CopyBorder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace imaging {
namespace {

using Byte = std::uint8_t;

Status Check(const void* src, int srcStep, Size srcSize, const void* dst, int dstStep,
             Size dstSize, int top, int left, const void* value) {
    if (!src || !dst || !value) return kNullPtrErr;
    if (srcStep <= 0 || dstStep <= 0) return kStepErr;
    if (srcSize.width <= 0 || srcSize.height <= 0 || dstSize.width <= 0 ||
        dstSize.height <= 0 || top < 0 || left < 0)
        return kSizeErr;
    // Sums are taken in 64 bits so a large offset cannot overflow; width 10 with source width 8
    // and left 3 needs 11 and fails.
    if (std::int64_t{dstSize.width} < std::int64_t{srcSize.width} + left ||
        std::int64_t{dstSize.height} < std::int64_t{srcSize.height} + top)
        return kSizeErr;
    return kOk;
}

Byte* Row(Byte* base, int step, int row) { return base + static_cast<std::ptrdiff_t>(row) * step; }

void Fill(Byte* to, const Byte* pixel, std::size_t pixelBytes, int count) {
    for (int i = 0; i < count; ++i) std::memcpy(to + i * pixelBytes, pixel, pixelBytes);
}

// One byte-level kernel for every sample type and channel count; `value` is
// the constant border pixel, or null for a replicated border.
Status CopyBorderBytes(std::size_t pixelBytes, const Byte* src, int srcStep, Size srcSize,
                       Byte* dst, int dstStep, Size dstSize, int top, int left,
                       const Byte* value) {
    const int sw = srcSize.width, sh = srcSize.height, dw = dstSize.width;
    // Right margin width: destination 10, left 2, source 6 leaves 2.
    const int right = dw - left - sw;
    const std::size_t rowBytes = static_cast<std::size_t>(dw) * pixelBytes;

    for (int i = 0; i < sh; ++i) {
        Byte* out = Row(dst, dstStep, top + i);
        const Byte* in = src + static_cast<std::ptrdiff_t>(i) * srcStep;
        Byte* block = out + static_cast<std::size_t>(left) * pixelBytes;
        // The row is copied before the margins, because the replicating fill reads the pixels just
        // written.
        std::memcpy(block, in, static_cast<std::size_t>(sw) * pixelBytes);
        // Replicated left margin repeats the row's first copied pixel.
        Fill(out, value ? value : block, pixelBytes, left);
        // Replicated right margin repeats the last copied pixel, at sw - 1.
        Fill(block + static_cast<std::size_t>(sw) * pixelBytes,
             value ? value : block + static_cast<std::size_t>(sw - 1) * pixelBytes,
             pixelBytes, right);
    }
    // Whole finished rows, margins included, so the replicated corners repeat the corner pixels.
    const Byte* first = Row(dst, dstStep, top);
    const Byte* last = Row(dst, dstStep, top + sh - 1);
    for (int r = 0; r < dstSize.height; ++r) {
        // Rows holding source data were done in the first loop.
        if (r >= top && r < top + sh) continue;
        Byte* out = Row(dst, dstStep, r);
        if (value)
            Fill(out, value, pixelBytes, dw);
        else
            std::memcpy(out, r < top ? first : last, rowBytes);
    }
    return kOk;
}

}  // namespace

template <typename T, int C>
Status CopyConstBorder(const T* src, int srcStep, Size srcSize, T* dst, int dstStep,
                       Size dstSize, int top, int left, const T* value) {
    if (Status s = Check(src, srcStep, srcSize, dst, dstStep, dstSize, top, left, value))
        return s;
    // A local byte copy of the border pixel, so the kernel handles any sample type alike.
    Byte fill[sizeof(T) * C];
    std::memcpy(fill, value, sizeof fill);
    return CopyBorderBytes(sizeof fill, reinterpret_cast<const Byte*>(src), srcStep, srcSize,
                           reinterpret_cast<Byte*>(dst), dstStep, dstSize, top, left, fill);
}

template <typename T, int C>
Status CopyReplicateBorder(const T* src, int srcStep, Size srcSize, T* dst, int dstStep,
                           Size dstSize, int top, int left) {
    // src stands in for the border value only so the null check on `value` passes; the kernel gets
    // null and replicates.
    if (Status s = Check(src, srcStep, srcSize, dst, dstStep, dstSize, top, left, src))
        return s;
    return CopyBorderBytes(sizeof(T) * C, reinterpret_cast<const Byte*>(src), srcStep, srcSize,
                           reinterpret_cast<Byte*>(dst), dstStep, dstSize, top, left, nullptr);
}

#define IMAGING_INSTANTIATE_COPY(T, C)                                                    \
    template Status CopyConstBorder<T, C>(const T*, int, Size, T*, int, Size, int, int,   \
                                          const T*);                                     \
    template Status CopyReplicateBorder<T, C>(const T*, int, Size, T*, int, Size, int, int);

IMAGING_INSTANTIATE_COPY(std::uint8_t, 1)
IMAGING_INSTANTIATE_COPY(std::uint8_t, 3)
IMAGING_INSTANTIATE_COPY(std::uint8_t, 4)
IMAGING_INSTANTIATE_COPY(float, 1)
IMAGING_INSTANTIATE_COPY(float, 3)
IMAGING_INSTANTIATE_COPY(float, 4)

#undef IMAGING_INSTANTIATE_COPY

}  // namespace imaging
