/*
 * Carries out TIppiImage's resize and rotations by looking up the source format in a table of
 * typed imaging primitives. Resize works out and checks both new sides before it frees and
 * reallocates the destination. The two rotations share one helper, which reallocates the
 * destination at the source size before it checks whether the format has a rotation primitive.
 * Each call passes the source's whole area as the source region and the destination's full size as
 * the output.
 */
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "IppiImage.h"
#include "imaging/Resize.h"
#include "imaging/Rotate.h"

namespace {

using imaging::Rect;
using imaging::Size;
using Byte = std::uint8_t;

using ResizeFn = int (*)(const Byte* src, Size srcSize, int srcStep, Rect srcRoi, Byte* dst,
                         int dstStep, Size dstRoiSize, double xFactor, double yFactor,
                         int interpolation);
using RotateFn = int (*)(const Byte* src, Size srcSize, int srcStep, Rect srcRoi, Byte* dst,
                         int dstStep, Rect dstRoi, double angle, double xCenter, double yCenter,
                         int interpolation);

// Adapts the typed imaging::Resize to the byte-pointer ResizeFn signature, so that all six formats
// fit one table.
template <typename T, int C>
int ResizeAs(const Byte* src, Size srcSize, int srcStep, Rect srcRoi, Byte* dst, int dstStep,
             Size dstRoiSize, double xFactor, double yFactor, int interpolation) {
    return imaging::Resize<T, C>(reinterpret_cast<const T*>(src), srcSize, srcStep, srcRoi,
                                 reinterpret_cast<T*>(dst), dstStep, dstRoiSize, xFactor, yFactor,
                                 interpolation);
}

struct Primitives {
    ResizeFn resize;
    // Null for the float formats 3 to 5, whose rotations fail with kDataTypeErr.
    RotateFn rotate;  // null: no rotation for this format
};

// Indexed by format.
constexpr Primitives kPrimitives[] = {
    {&ResizeAs<Byte, 1>, &imaging::RotateCenter<Byte, 1>},
    {&ResizeAs<Byte, 3>, &imaging::RotateCenter<Byte, 3>},
    {&ResizeAs<Byte, 4>, &imaging::RotateCenter<Byte, 4>},
    {&ResizeAs<float, 1>, nullptr},
    {&ResizeAs<float, 3>, nullptr},
    {&ResizeAs<float, 4>, nullptr},
};

const Primitives* PrimitivesOf(std::int32_t format) {
    // Codes outside 0 to 5 get null, and Resize then returns kDataTypeErr without touching the
    // destination.
    if (format < 0 || format >= static_cast<std::int32_t>(std::size(kPrimitives))) return nullptr;
    return &kPrimitives[format];
}

// One side of a resized image; false when it is no int of 0 or more.
bool ResizedSide(std::int32_t side, double factor, bool roundDown, std::int32_t& resized) {
    // roundDown: with the constant subtracted, a whole product up to a factor
    // of 2 comes out one less (1 x 100 gives 99).
    const double exact = roundDown ? std::floor((factor - 2e-16) * side)
                                   : std::nearbyint(side * factor);  // half to even
    // The negated test also refuses NaN, because every comparison with NaN is false. For example,
    // factor 1e10 on 1000 pixels gives 1e13, which is above the int32 maximum.
    if (!(exact >= 0.0 && exact <= std::numeric_limits<std::int32_t>::max())) return false;
    // Example: side 101 at factor 0.5 gives 50.5, which rounds half to even to 50; with roundDown
    // it gives floor(50.49999999999998) = 50.
    resized = static_cast<std::int32_t>(exact);
    return true;
}

Rect WholeOf(const TIppiImage& image) { return {0, 0, image.width, image.height}; }

int Rotate(const TIppiImage& source, TIppiImage& destination, double angle, double xCenter,
           double yCenter) {
    const std::int32_t w = source.width, h = source.height;
    destination.Free();
    // The format must be set before Allocate, because the stride and the format 2 fill depend on
    // it.
    destination.format = source.format;
    destination.Allocate(w, h);

    const Primitives* primitives = PrimitivesOf(source.format);
    // The destination is already zero-filled at this point, so a float source leaves it blank and
    // returns -12.
    if (!primitives || !primitives->rotate) return imaging::kDataTypeErr;
    return primitives->rotate(source.data, {source.roiWidth, source.roiHeight}, source.stride,
                              WholeOf(source), destination.data, destination.stride,
                              {0, 0, w, h}, angle, xCenter, yCenter,
                              imaging::kLinear | imaging::kSmoothEdge);
}

}  // namespace

int TIppiImage::Resize(TIppiImage& destination, double factor, std::int32_t interpolation) const {
    const Primitives* primitives = PrimitivesOf(format);
    if (!primitives) return imaging::kDataTypeErr;
    // Refused before the destination is touched: Allocate must never see a
    // negative, NaN-born or oversized side.
    std::int32_t newWidth = 0, newHeight = 0;
    // The `factor > 0.0` test is negated so that NaN is refused too. SizeFits runs last, so
    // Allocate below cannot fail on size.
    if (!(factor > 0.0) || !ResizedSide(height, factor, destination.roundDown, newHeight) ||
        !ResizedSide(width, factor, destination.roundDown, newWidth) ||
        !SizeFits(format, newWidth, newHeight))
        return imaging::kResizeFactorErr;

    destination.Free();
    destination.format = format;
    destination.Allocate(newWidth, newHeight);
    return primitives->resize(data, {roiWidth, roiHeight}, stride, WholeOf(*this),
                              destination.data, destination.stride,
                              {destination.roiWidth, destination.roiHeight}, factor, factor,
                              interpolation);
}

int TIppiImage::ResizeAuto(TIppiImage& destination, double factor) const {
    // NaN fails the test as well and takes supersampling.
    const std::int32_t interpolation = factor >= 1.0 ? imaging::kLanczos : imaging::kSuper;
    return Resize(destination, factor, interpolation);
}

int TIppiImage::RotateAboutCenter(TIppiImage& destination, double angle) const {
    // Integer halves: width 5 puts the centre at column 2.
    return Rotate(*this, destination, angle, width / 2, height / 2);
}

int TIppiImage::RotateAboutPoint(TIppiImage& destination, double angle, double x,
                                 double y) const {
    // Turns the upward y into a buffer row: with height 10, y 3 becomes row 6.
    return Rotate(*this, destination, angle, x, static_cast<double>(height - 1) - y);
}
