// Moving pixels between an image's buffer rows and a grid's columns, through
// temporaries with whole-region primitives: one row operation per column, then
// whole-image transposes, reorders and mirrors.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <vector>

#include "IppiImage.h"
#include "imaging/ChannelLayout.h"
#include "imaging/ChannelOrder.h"
#include "imaging/Gray.h"
#include "imaging/Mirror.h"
#include "imaging/Transpose.h"

namespace {

using Byte = std::uint8_t;
using imaging::MirrorAxis;
using imaging::Size;

// B, G, R <-> R, G, B; a fourth channel stays where it is.
constexpr int kSwap3[3] = {2, 1, 0};
constexpr int kSwap4[4] = {2, 1, 0, 3};

Byte* RowOf(const TIppiImage& image, int row) {
    return image.data + static_cast<std::ptrdiff_t>(row) * image.stride;
}

Size RegionOf(const TIppiImage& image) { return {image.roiWidth, image.roiHeight}; }

Byte* BytesOf(GridPixel* column) { return reinterpret_cast<Byte*>(column); }

// Step of a region one row high: the row's length in bytes, clamped, as
// only a second row would use it and a long grid column overflows an int.
int OneRowStep(int pixels, int bytesPerPixel) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{pixels} * bytesPerPixel,
                                                   std::numeric_limits<int>::max()));
}

// A buffer that cannot be had fails the transfer the way new does.
void AllocateOrThrow(TIppiImage& image, int width, int height) {
    if (!image.Allocate(width, height)) throw std::bad_alloc();
}

// Import, column by column: one grid column of h pixels (blue, green, red, alpha) into
// one buffer row of the image's format.
using ColumnToRow = void (*)(const Byte* column, int h, Byte* row, std::vector<Byte>& scratch);

void GrayFromColumn(const Byte* column, int h, Byte* row, std::vector<Byte>& scratch) {
    // The gray primitive takes red first, so reorder a copy of the column.
    scratch.resize(4 * static_cast<std::size_t>(h));
    const int step = OneRowStep(h, 4);
    imaging::CopyColor8u<4, 4>(column, step, scratch.data(), step, {h, 1});
    imaging::ReorderChannels8uC4InPlace(scratch.data(), step, {h, 1}, kSwap4);
    imaging::RgbToGray8uC4C1(scratch.data(), step, row, OneRowStep(h, 1), {h, 1});
}

template <int C>
void ColorFromColumn(const Byte* column, int h, Byte* row, std::vector<Byte>&) {
    imaging::CopyColor8u<4, C>(column, OneRowStep(h, 4), row, OneRowStep(h, C), {h, 1});
}

// Import, whole image: `rows` (row x = grid column x, blue first) into `image`,
// with `spare` of the same size and format for the reorder of format 1.
using RowsToImage = void (*)(TIppiImage& rows, TIppiImage& spare, TIppiImage& image);

template <int C>
void TurnUpright(const TIppiImage& rows, TIppiImage& image) {
    imaging::Transpose8u<C>(rows.data, rows.stride, image.data, image.stride, RegionOf(rows));
    imaging::Mirror8uInPlace<C>(image.data, image.stride, RegionOf(image), MirrorAxis::kReverseRows);
}

void GrayRowsToImage(TIppiImage& rows, TIppiImage&, TIppiImage& image) { TurnUpright<1>(rows, image); }

void RgbRowsToImage(TIppiImage& rows, TIppiImage& spare, TIppiImage& image) {
    imaging::ReorderChannels8uC3(rows.data, rows.stride, spare.data, spare.stride, RegionOf(rows), kSwap3);
    TurnUpright<3>(spare, image);
}

void RgbaRowsToImage(TIppiImage& rows, TIppiImage&, TIppiImage& image) {
    imaging::ReorderChannels8uC4InPlace(rows.data, rows.stride, RegionOf(rows), kSwap4);
    TurnUpright<4>(rows, image);
}

// Export, whole image: `image` into `rows` (row x = image column x, blue first),
// with `spare` of the image's size and format for the reorder of format 1.
using ImageToRows = void (*)(const TIppiImage& image, TIppiImage& spare, TIppiImage& rows);

void GrayImageToRows(const TIppiImage& image, TIppiImage&, TIppiImage& rows) {
    imaging::Transpose8u<1>(image.data, image.stride, rows.data, rows.stride, RegionOf(image));
}

void RgbImageToRows(const TIppiImage& image, TIppiImage& spare, TIppiImage& rows) {
    imaging::ReorderChannels8uC3(image.data, image.stride, spare.data, spare.stride, RegionOf(image), kSwap3);
    imaging::Transpose8u<3>(spare.data, spare.stride, rows.data, rows.stride, RegionOf(spare));
}

void RgbaImageToRows(const TIppiImage& image, TIppiImage&, TIppiImage& rows) {
    imaging::Transpose8u<4>(image.data, image.stride, rows.data, rows.stride, RegionOf(image));
    imaging::ReorderChannels8uC4InPlace(rows.data, rows.stride, RegionOf(rows), kSwap4);
}

// Export, then: `rows` into three-channel blue, green, red rows.
using RowsToBgr = void (*)(const TIppiImage& rows, TIppiImage& bgr);

void GrayRowsToBgr(const TIppiImage& rows, TIppiImage& bgr) {
    const Byte* const planes[3] = {rows.data, rows.data, rows.data};
    imaging::CopyPlanesToPixels8uC3(planes, rows.stride, bgr.data, bgr.stride, RegionOf(rows));
}

template <int C>
void ColorRowsToBgr(const TIppiImage& rows, TIppiImage& bgr) {
    imaging::CopyColor8u<C, 3>(rows.data, rows.stride, bgr.data, bgr.stride, RegionOf(rows));
}

// The float formats move no pixels: their entries are empty.
struct Transfer {
    ColumnToRow columnToRow;
    RowsToImage rowsToImage;
    ImageToRows imageToRows;
    RowsToBgr rowsToBgr;
};

constexpr Transfer kTransfers[] = {
    {&GrayFromColumn, &GrayRowsToImage, &GrayImageToRows, &GrayRowsToBgr},
    {&ColorFromColumn<3>, &RgbRowsToImage, &RgbImageToRows, &ColorRowsToBgr<3>},
    {&ColorFromColumn<4>, &RgbaRowsToImage, &RgbaImageToRows, &ColorRowsToBgr<4>},
    {}, {}, {},
};

const Transfer* TransferOf(std::int32_t format) {
    if (format < 0 || format >= static_cast<std::int32_t>(std::size(kTransfers))) return nullptr;
    return &kTransfers[format];
}

}  // namespace

void TIppiImage::ImportPixelGrid(const PixelGrid& source) {
    const Transfer* transfer = TransferOf(format);
    if (!transfer) return;
    const int w = source.width, h = source.height;

    // Buffer row x of `rows` takes grid column x.
    TIppiImage rows(format), spare(format);
    AllocateOrThrow(rows, h, w);
    AllocateOrThrow(spare, h, w);
    if (transfer->columnToRow) {
        std::vector<Byte> scratch;
        for (int x = 0; x < w; ++x)
            transfer->columnToRow(BytesOf(source.columns[x]), h, RowOf(rows, x), scratch);
    }

    AllocateOrThrow(*this, w, h);
    if (transfer->rowsToImage) transfer->rowsToImage(rows, spare, *this);
}

void TIppiImage::ExportPixelGrid(PixelGrid& destination) const {
    const Transfer* transfer = TransferOf(format);
    if (!transfer || (width == 0 && height == 0)) return;
    const int w = width, h = height;

    // Buffer row x of `rows` takes image column x, bottom row first after the mirror.
    TIppiImage spare(format), rows(format), bgr(kFormatRgb8);
    AllocateOrThrow(spare, w, h);
    AllocateOrThrow(rows, h, w);
    if (transfer->imageToRows) transfer->imageToRows(*this, spare, rows);
    AllocateOrThrow(bgr, h, w);
    if (transfer->rowsToBgr) transfer->rowsToBgr(rows, bgr);
    imaging::Mirror8uInPlace<3>(bgr.data, bgr.stride, RegionOf(bgr), MirrorAxis::kReversePixels);

    // A grid has no empty size: with one side 0 it keeps its pixels, and
    // there are no columns of this image's width to fill.
    const bool sized = destination.Allocate(w, h);
    destination.SetBitsPerPixel(24);
    if (!sized) return;
    for (int x = 0; x < w; ++x)
        imaging::CopyColor8u<3, 4>(RowOf(bgr, x), bgr.stride, BytesOf(destination.columns[x]),
                                   OneRowStep(h, 4), {h, 1});
}
