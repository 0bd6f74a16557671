/*
 * Resamples a rectangle of a source image into a destination with separate x and y factors, by
 * nearest neighbour, linear, Keys cubic, Lanczos-3 or area-averaging supersampling. Resize checks
 * its arguments, lowers the method for small sources, and builds for each output column and row a
 * list of source indices and normalised weights. Apply then sums every output pixel over the
 * product of its row and column taps and converts the sum with ToSample.
 */
#include "imaging/Resize.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "Resample.h"

namespace imaging {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Triangle(double t) {
    t = std::fabs(t);
    return t < 1.0 ? 1.0 - t : 0.0;
}

// Keys' cubic convolution kernel with a = -0.5.
double Keys(double t) {
    t = std::fabs(t);
    // Gives 1 at t = 0, 0 at t = 1, and 0.5625 at t = 0.5.
    if (t < 1.0) return (1.5 * t - 2.5) * t * t + 1.0;
    if (t < 2.0) return ((-0.5 * t + 2.5) * t - 4.0) * t + 2.0;
    return 0.0;
}

double Lanczos3(double t) {
    t = std::fabs(t);
    // The formula would be 0/0 at the centre, where the kernel is 1.
    if (t == 0.0) return 1.0;
    if (t >= 3.0) return 0.0;
    const double x = kPi * t;
    return 3.0 * std::sin(x) * std::sin(x / 3.0) / (x * x);
}

struct Method {
    int code;
    int taps;                  // per axis
    double (*kernel)(double);  // null: nearest neighbour
};

constexpr Method kMethods[] = {
    {kNearest, 1, nullptr},
    {kLinear, 2, &Triangle},
    {kCubic, 4, &Keys},
    {kLanczos, 6, &Lanczos3},
};

// Null for kSuper and for any unknown code.
const Method* Interpolating(int code) {
    for (const Method& m : kMethods)
        if (m.code == code) return &m;
    return nullptr;
}

// The method a source whose smaller side is `side` pixels gets.
int Lowered(int code, int side) {
    // Supersampling is kept whatever the size.
    if (code == kSuper) return code;
    if (side < 2) return kNearest;
    // A 3 × 100 source asked for Lanczos gets linear; a 6 × 100 one gets cubic.
    if (side < 4 && (code == kCubic || code == kLanczos)) return kLinear;
    if (side < 8 && code == kLanczos) return kCubic;
    return code;
}

// Columns (or rows) written along one axis.
int Written(double factor, int regionLength, int dstLength) {
    // Whole output pixels the region yields, at least 1; the 1e-7 keeps a product meant to be
    // whole, such as 6.9999999999, counted as 7.
    const double n = std::max(1.0, std::floor(factor * regionLength + 1e-7));
    // Capped at the destination: factor 0.5 over 101 pixels gives 50, unless the destination is
    // narrower.
    return n < dstLength ? static_cast<int>(n) : dstLength;
}

// Per destination position along one axis: `taps` source indices and
// weights summing to 1.
struct AxisTaps {
    int taps = 0;
    std::vector<int> index;
    std::vector<double> weight;

    void Resize(int positions, int tapsPer) {
        taps = tapsPer;
        index.assign(static_cast<std::size_t>(positions) * tapsPer, 0);
        weight.assign(static_cast<std::size_t>(positions) * tapsPer, 0.0);
    }
    // Scaled so the weights sum to 1 and a flat area keeps its value.
    void Normalise(std::size_t at) {
        double sum = 0.0;
        for (int k = 0; k < taps; ++k) sum += weight[at + k];
        for (int k = 0; k < taps; ++k) weight[at + k] /= sum;
    }
};

// Sampling at (i + 0.5) / factor - 0.5 of a region of `length` pixels
// starting at `first`; neighbours past its ends repeat the edge pixel.
void Interpolate(AxisTaps& axis, const Method& method, double factor, int first, int length,
                 int positions) {
    axis.Resize(positions, method.taps);
    for (int i = 0; i < positions; ++i) {
        // Clamped first, so that a tiny factor cannot overflow the int below;
        // beyond the region every tap lands on the edge pixel anyway.
        const double s = std::clamp((i + 0.5) / factor - 0.5, -1.0, static_cast<double>(length));
        const std::size_t at = static_cast<std::size_t>(i) * method.taps;
        // Cubic with s = -0.25 gives base -2 and taps j = -2..1; nearest rounds s to the closest
        // pixel.
        const int base = method.kernel ? static_cast<int>(std::floor(s)) - (method.taps / 2 - 1)
                                       : static_cast<int>(std::floor(s + 0.5));
        for (int k = 0; k < method.taps; ++k) {
            const int j = base + k;
            // Out-of-range taps are clamped to the edge pixel: j = -2 and -1 both read index first
            // + 0.
            axis.index[at + k] = first + std::clamp(j, 0, length - 1);
            axis.weight[at + k] = method.kernel ? method.kernel(s - j) : 1.0;
        }
        axis.Normalise(at);
    }
}

// Destination pixel i covers [i / factor, (i + 1) / factor) of the region,
// cut at its end; each source pixel weighs by its overlap.
void Supersample(AxisTaps& axis, double factor, int first, int length, int positions) {
    // A cell 1 / factor wide can touch ceil(1 / factor) + 1 pixels: factor 0.4 gives 4 taps, at
    // most the region's length.
    const int taps =
        static_cast<int>(std::min(static_cast<double>(length), std::ceil(1.0 / factor) + 1.0));
    axis.Resize(positions, taps);
    for (int i = 0; i < positions; ++i) {
        const double lo = std::min(i / factor, static_cast<double>(length));
        const double hi = std::min((i + 1) / factor, static_cast<double>(length));
        const std::size_t at = static_cast<std::size_t>(i) * taps;
        const int j0 = static_cast<int>(std::floor(lo));
        for (int k = 0; k < taps; ++k) {
            const double cell = j0 + k;  // covers [cell, cell + 1)
            axis.index[at + k] = first + std::min(j0 + k, length - 1);
            // Overlap of the cell with [lo, hi): for i = 1 at factor 0.4, [2.5, 5) gives 0.5, 1,
            // 1, 0, normalised to 0.2, 0.4, 0.4, 0.
            axis.weight[at + k] = std::max(0.0, std::min(hi, cell + 1.0) - std::max(lo, cell));
        }
        axis.Normalise(at);
    }
}

template <typename T, int C>
void Apply(const T* src, int srcStep, T* dst, int dstStep, const AxisTaps& columns,
           int columnCount, const AxisTaps& rows, int rowCount) {
    for (int y = 0; y < rowCount; ++y) {
        T* out = RowAt(dst, dstStep, y);
        const std::size_t rowAt = static_cast<std::size_t>(y) * rows.taps;
        for (int x = 0; x < columnCount; ++x) {
            const std::size_t columnAt = static_cast<std::size_t>(x) * columns.taps;
            double sum[C] = {};
            for (int ky = 0; ky < rows.taps; ++ky) {
                const double wy = rows.weight[rowAt + ky];
                // Skips row taps that contribute nothing, such as supersampling's empty trailing
                // cells.
                if (wy == 0.0) continue;
                const T* in = RowAt(src, srcStep, rows.index[rowAt + ky]);
                for (int kx = 0; kx < columns.taps; ++kx) {
                    const double w = wy * columns.weight[columnAt + kx];
                    const T* pixel =
                        in + static_cast<std::ptrdiff_t>(columns.index[columnAt + kx]) * C;
                    for (int c = 0; c < C; ++c) sum[c] += w * pixel[c];
                }
            }
            // 8-bit sums round and saturate into 0..255; floats keep the sum.
            for (int c = 0; c < C; ++c) out[x * C + c] = ToSample<T>(sum[c]);
        }
    }
}

}  // namespace

template <typename T, int C>
Status Resize(const T* src, Size srcSize, int srcStep, Rect srcRoi, T* dst, int dstStep,
              Size dstRoiSize, double xFactor, double yFactor, int interpolation) {
    if (!src || !dst) return kNullPtrErr;
    if (srcStep <= 0 || dstStep <= 0) return kStepErr;
    if (!RegionInside(srcRoi, srcSize) || dstRoiSize.width <= 0 || dstRoiSize.height <= 0)
        return kSizeErr;
    // Written as negations so NaN factors fail as well.
    if (!(xFactor > 0.0) || !(yFactor > 0.0)) return kResizeFactorErr;
    const bool super = interpolation == kSuper;
    // Supersampling accepts only shrinking or unchanged factors; other codes must name a kernel in
    // kMethods.
    if (super ? xFactor > 1.0 || yFactor > 1.0 : !Interpolating(interpolation))
        return kInterpolationErr;

    // Lowered judges the whole source's smaller side.
    const int code = Lowered(interpolation, std::min(srcSize.width, srcSize.height));
    const int columnCount = Written(xFactor, srcRoi.width, dstRoiSize.width);
    const int rowCount = Written(yFactor, srcRoi.height, dstRoiSize.height);

    AxisTaps columns, rows;
    // The tap vectors allocate and may throw; that becomes kNoMemErr.
    try {
        if (super) {
            Supersample(columns, xFactor, srcRoi.x, srcRoi.width, columnCount);
            Supersample(rows, yFactor, srcRoi.y, srcRoi.height, rowCount);
        } else {
            // Lowered returns only codes that kMethods holds, so this lookup finds an entry.
            const Method& method = *Interpolating(code);
            Interpolate(columns, method, xFactor, srcRoi.x, srcRoi.width, columnCount);
            Interpolate(rows, method, yFactor, srcRoi.y, srcRoi.height, rowCount);
        }
    } catch (const std::bad_alloc&) {
        return kNoMemErr;
    }
    // Only columnCount × rowCount pixels are written, which may be fewer than dstRoiSize.
    Apply<T, C>(src, srcStep, dst, dstStep, columns, columnCount, rows, rowCount);
    return kOk;
}

#define IMAGING_INSTANTIATE_RESIZE(T, C) \
    template Status Resize<T, C>(const T*, Size, int, Rect, T*, int, Size, double, double, int);

IMAGING_INSTANTIATE_RESIZE(std::uint8_t, 1)
IMAGING_INSTANTIATE_RESIZE(std::uint8_t, 3)
IMAGING_INSTANTIATE_RESIZE(std::uint8_t, 4)
IMAGING_INSTANTIATE_RESIZE(float, 1)
IMAGING_INSTANTIATE_RESIZE(float, 3)
IMAGING_INSTANTIATE_RESIZE(float, 4)

#undef IMAGING_INSTANTIATE_RESIZE

}  // namespace imaging
