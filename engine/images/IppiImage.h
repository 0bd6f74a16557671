#pragma once

#include <cstdint>

#include "PixelGrid.h"

// Pixel formats of TIppiImage.
enum ImageFormat : std::int32_t {
    kFormatGray8 = 0,    // 8-bit, one sample
    kFormatRgb8 = 1,     // 8-bit R, G, B: the engine's frames
    kFormatRgba8 = 2,    // 8-bit R, G, B, fourth channel
    kFormatGray32f = 3,  // float, one sample
    kFormatRgb32f = 4,   // float, three samples
    kFormatRgba32f = 5,  // float, four samples
};

// The engine's image: an owned pixel buffer (imaging::Malloc) in one of six
// formats.
//
// Rows are `stride` bytes apart, stride = 4 * bytesPerPixel * ((width + 31) / 4),
// so every row carries 28 to 31 pixels of room past the width (width 100 in
// format 1: 384 bytes). Buffer rows count from the first row in memory; the
// rectangle copies count y upward from the last buffer row:
//
//   buffer row 0      <->  y = height - 1
//   buffer row h - 1  <->  y = 0
//
// Allocate reports failure: a negative size, stride * height above 2^31 - 1,
// or no memory leaves the image without a buffer (data null) at 0 x 0 and
// returns false. Every copy into or out of such an image is refused with
// kNullPtrErr (-8) and writes nothing.
//
// Not thread-safe; one thread uses an image at a time.
class TIppiImage {
public:
    explicit TIppiImage(std::int32_t format);
    TIppiImage(const TIppiImage&) = delete;
    TIppiImage& operator=(const TIppiImage&) = delete;

    // Transfers between this image and a PixelGrid of as many columns as the
    // image is wide and as many pixels per column as it is high:
    //
    //   grid columns[x][y]  <->  pixel x of buffer row height - 1 - y
    //
    //   format   import: image from grid          export: grid from image
    //   0        gray of red, green, blue          red = green = blue = sample
    //   1        R, G, B := red, green, blue       red, green, blue := R, G, B
    //   2        as 1, fourth channel 255          as 1, fourth channel dropped
    //   3, 4, 5  zero-filled                       red = green = blue = 0
    //
    // gray = (1225 red + 2404 green + 467 blue + 256) >> 12. Import never
    // reads alpha; export leaves it 0. Images of another format code are left
    // alone. Both raise std::bad_alloc when a buffer or a grid array cannot be
    // had (an import whose own new buffer fails leaves this image without a
    // buffer at 0 x 0).

    // Gives this image the grid's size and pixels; the format stays.
    virtual void ImportPixelGrid(const PixelGrid& source);
    // Gives the grid this image's size and pixels, 24 bits per pixel without
    // palette. An image of 0 x 0 changes nothing; one of 0 x n or n x 0 only
    // makes the grid 24 bits without palette (a grid has no empty size).
    virtual void ExportPixelGrid(PixelGrid& destination) const;

    // Resize and rotations (ResizeRotate.cpp). Called on the source, which is
    // only read; `destination` must be another image. Each first gives the
    // destination this image's format and its new size, zero-filled, then
    // runs the primitive and returns its status: 0, or a refusal or warning
    // with nothing written.
    //
    // Resize scales both axes by `factor` with interpolation 1 (nearest),
    // 2 (linear), 4 (cubic), 8 (supersampling, factor <= 1) or 16 (Lanczos).
    // The new sides are floor((factor - 2e-16) * side) while roundDown is
    // set (factor 1 on 100 pixels gives 99), else side * factor rounded half
    // to even. A factor of 0 or less, NaN, or one whose new buffer would be
    // refused by Allocate returns -23 before the destination is touched.
    virtual int Resize(TIppiImage& destination, double factor, std::int32_t interpolation) const;
    // Turn by `angle` degrees, positive moving a point right of the centre
    // toward lower buffer rows, about (width / 2, height / 2) in columns and
    // buffer rows (integer halves). The destination has this image's size;
    // what the turned image misses keeps its zero fill. Formats 0 to 2 only:
    // float images get a zero-filled destination and -12.
    virtual int RotateAboutCenter(TIppiImage& destination, double angle) const;
    // The same about column x and row y, y counted upward from the last
    // buffer row as in the rectangle copies.
    virtual int RotateAboutPoint(TIppiImage& destination, double angle, double x,
                                 double y) const;

    // Copies the rectangle x0..x1 x y0..y1 (inclusive, region coordinates) of
    // this image into `destination`; parts outside this image become 0.
    // Unless keepDestination is set, the destination first takes this image's
    // format and the rectangle's size. Returns the primitive's status; a
    // destination of another format with keepDestination set gets -6.
    virtual int CopyRegionConstBorder(TIppiImage& destination, std::int32_t x0, std::int32_t y0,
                                      std::int32_t x1, std::int32_t y1,
                                      bool keepDestination) const;
    // The same, with the parts outside taken from the nearest pixel.
    virtual int CopyRegionReplicateBorder(TIppiImage& destination, std::int32_t x0,
                                          std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                          bool keepDestination) const;
    virtual ~TIppiImage();

    // Resize with supersampling (8) below a factor of 1, also for NaN, else
    // Lanczos (16).
    int ResizeAuto(TIppiImage& destination, double factor) const;

    // A new zero-filled buffer of width x height (format 2: fourth channel
    // 255 within the width); the old pixels are lost. False on failure (above).
    bool Allocate(std::int32_t width, std::int32_t height);
    // Whether Allocate would give an image of `format` a buffer of that size.
    static bool SizeFits(std::int32_t format, std::int32_t width, std::int32_t height);
    // Releases the buffer; sizes and format stay.
    void Free();
    // Makes this image a copy of `source`: format, size and pixels (not the
    // grid). Returns the status of the copy; -8 when either side has no buffer.
    // A copy onto itself changes nothing.
    int CopyFrom(const TIppiImage& source);

    int BytesPerPixel() const;

    PixelGrid grid;
    std::uint8_t* data;
    float* dataView;  // always the same address as data
    std::int32_t width;
    std::int32_t height;
    std::int32_t roiWidth;
    std::int32_t roiHeight;
    std::int32_t stride;
    std::int32_t bufferSize;
    std::int32_t format;
    std::uint8_t roundDown;

private:
    enum class Border { kConstant, kReplicate };
    int CopyRegion(Border border, TIppiImage& destination, std::int32_t x0, std::int32_t y0,
                   std::int32_t x1, std::int32_t y1, bool keepDestination) const;
};
