/*
 * Rotates a region of an 8-bit image about a centre into a destination region. RotateCenter first
 * checks every argument, then MakeTurn builds the forward mapping, which is exact at quarter
 * angles. Outline turns the source region's pixel squares into a quadrilateral with inward unit
 * normals, and Overlap clips that quadrilateral against the destination to pick a warning before
 * anything is written. Then MoveWhole copies pixels directly for a quarter turn by whole offsets.
 * Otherwise Interpolate maps each destination pixel back and blends a bilinear sample by how much
 * of the pixel the outline covers.
 */
#include "imaging/Rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Resample.h"

namespace imaging {
namespace {

constexpr double kPi = 3.14159265358979323846;
// A little over half a unit square's diagonal: a square whose centre is
// this far inside every edge lies wholly inside.
constexpr double kHalfDiagonal = 0.70711;

struct Point {
    double x;
    double y;
};

// The half-plane a x + b y + c >= 0.
struct HalfPlane {
    double a;
    double b;
    double c;
    // Positive inside and zero on the line; for a unit (a, b), as Outline builds, it is the signed
    // distance from the line.
    double At(Point p) const { return a * p.x + b * p.y + c; }
};

// A convex polygon; clipping adds at most one vertex per cut, so the cap is
// only reached through rounding noise, which then costs a sliver of area.
struct Polygon {
    static constexpr int kMaxVertices = 12;
    Point vertex[kMaxVertices];
    int count = 0;

    void Add(Point p) {
        if (count < kMaxVertices) vertex[count++] = p;
    }
    // Shoelace sum; the sign follows vertex order, so callers take fabs or use only the sign. With
    // no vertices the loop never runs and the area is 0; the unit square about the origin gives 1.
    double SignedArea() const {
        double twice = 0.0;
        for (int i = 0; i < count; ++i) {
            const Point& p = vertex[i];
            const Point& q = vertex[(i + 1) % count];
            twice += p.x * q.y - q.x * p.y;
        }
        return twice / 2.0;
    }
};

// Keeps every vertex on the kept side and inserts the crossing point of each edge whose ends fall
// on opposite sides, so a convex input stays convex and in order.
Polygon Clip(const Polygon& in, const HalfPlane& keep) {
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const Point& p = in.vertex[i];
        const Point& q = in.vertex[(i + 1) % in.count];
        const double dp = keep.At(p), dq = keep.At(q);
        if (dp >= 0.0) out.Add(p);
        if ((dp >= 0.0) != (dq >= 0.0)) {
            // The fraction along p to q where the linear function reaches 0; the signs differ, so
            // the denominator is nonzero and t lies in 0..1, e.g. dp = 1, dq = -3 gives 0.25.
            const double t = dp / (dp - dq);
            out.Add({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return out;
}

// The forward mapping of a turn.
struct Turn {
    double cos;
    double sin;
    double sx;
    double sy;
    bool whole;  // a quarter turn by whole pixels

    Point Forward(Point p) const {
        return {p.x * cos + p.y * sin + sx, -p.x * sin + p.y * cos + sy};
    }
    // Inverse of Forward: subtract the shift, then apply the transposed rotation.
    Point Backward(double u, double v) const {
        const double du = u - sx, dv = v - sy;
        return {du * cos - dv * sin, du * sin + dv * cos};
    }
};

// The shift is chosen so Forward maps the centre onto itself: u = xc cos + yc sin + xc (1 - cos) -
// yc sin = xc.
Turn MakeTurn(double angle, double xCenter, double yCenter) {
    struct Quarter {
        double degrees;
        double cos;
        double sin;
    };
    static constexpr Quarter kQuarters[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {270, 0, -1}};

    // fmod keeps the sign of the angle, so -90 becomes -90 and then 270.
    double a = std::fmod(angle, 360.0);
    if (a < 0.0) a += 360.0;
    if (a >= 360.0) a -= 360.0;  // a tiny negative angle rounds up to 360

    Turn turn{std::cos(a * kPi / 180.0), std::sin(a * kPi / 180.0), 0.0, 0.0, false};
    bool quarter = false;
    for (const Quarter& q : kQuarters) {
        // Only an angle that reduces exactly to a listed value snaps; 90.0000001 keeps the
        // computed cos and sin.
        if (a != q.degrees) continue;
        turn.cos = q.cos;
        turn.sin = q.sin;
        // A 0 degree turn gets exact values but is not a quarter, so it goes through Interpolate.
        quarter = a != 0.0;
    }
    turn.sx = xCenter * (1.0 - turn.cos) - yCenter * turn.sin;
    turn.sy = yCenter * (1.0 - turn.cos) + xCenter * turn.sin;
    // E.g. 90 degrees about (10, 5) gives sx = 10 - 5 = 5 and sy = 5 + 10 = 15, a whole move;
    // about (10.5, 5) sx is 5.5, so it interpolates.
    turn.whole = quarter && turn.sx == std::floor(turn.sx) && turn.sy == std::floor(turn.sy);
    return turn;
}

// The squares of `region`, as a polygon.
Polygon Squares(Rect region) {
    // Pixel x covers x - 0.5 to x + 0.5, so the region spans from x - 0.5 over width units;
    // Squares({0, 0, 1, 1}) is the unit square about the origin.
    const double x0 = region.x - 0.5, x1 = x0 + region.width;
    const double y0 = region.y - 0.5, y1 = y0 + region.height;
    Polygon p;
    p.Add({x0, y0});
    p.Add({x1, y0});
    p.Add({x1, y1});
    p.Add({x0, y1});
    return p;
}

// The turned image: its corners and, pointing inward, its unit-normal edges.
struct Outline {
    Polygon corners;
    HalfPlane edge[4];
    double minU, maxU, minV, maxV;

    Outline(const Turn& turn, Rect srcRoi) {
        const Polygon square = Squares(srcRoi);
        for (int i = 0; i < 4; ++i) corners.Add(turn.Forward(square.vertex[i]));
        // The sign of the area decides which side is inward, so the normals point into the outline
        // whichever way its corners run.
        const double orientation = corners.SignedArea() < 0.0 ? -1.0 : 1.0;
        for (int i = 0; i < 4; ++i) {
            const Point& p = corners.vertex[i];
            const Point& q = corners.vertex[(i + 1) % 4];
            const double length = std::hypot(q.x - p.x, q.y - p.y);
            // The normal is (-dy, dx) over the edge length, times orientation; for the unit
            // square's first edge, (-0.5, -0.5) to (0.5, -0.5), this gives a = 0, b = 1, c = 0.5,
            // so the centre lies 0.5 inside.
            const double a = -orientation * (q.y - p.y) / length;
            const double b = orientation * (q.x - p.x) / length;
            edge[i] = {a, b, -(a * p.x + b * p.y)};
        }
        // The bounding box that Overlap tests and Interpolate walks.
        minU = maxU = corners.vertex[0].x;
        minV = maxV = corners.vertex[0].y;
        for (int i = 1; i < 4; ++i) {
            minU = std::min(minU, corners.vertex[i].x);
            maxU = std::max(maxU, corners.vertex[i].x);
            minV = std::min(minV, corners.vertex[i].y);
            maxV = std::max(maxV, corners.vertex[i].y);
        }
    }

    // Share of the square about (u, v) that lies inside.
    double Cover(double u, double v) const {
        double distance[4];
        bool inside = true;
        for (int i = 0; i < 4; ++i) {
            distance[i] = edge[i].At({u, v});
            // No point of a unit square lies farther than sqrt(2) / 2, about 0.707107, from its
            // centre, so at -0.70711 the whole square is outside.
            if (distance[i] <= -kHalfDiagonal) return 0.0;
            if (distance[i] < kHalfDiagonal) inside = false;
        }
        if (inside) return 1.0;
        Polygon square = Squares({0, 0, 1, 1});  // about the pixel's centre
        // Moving the origin to (u, v) turns each edge into (a, b, distance), so the unit square is
        // clipped by the same four edges; the remaining area is the share covered, capped at 1
        // against rounding.
        for (int i = 0; i < 4; ++i) square = Clip(square, {edge[i].a, edge[i].b, distance[i]});
        return std::min(1.0, std::fabs(square.SignedArea()));
    }

    // Written with a negated >= so that a NaN distance counts as outside; a centre exactly on an
    // edge counts as inside.
    bool HoldsCentre(double u, double v) const {
        for (const HalfPlane& e : edge)
            if (!(e.At({u, v}) >= 0.0)) return false;
        return true;
    }
};

// Status for where the turned image falls against the destination's pixels.
Status Overlap(const Outline& outline, Rect dstRoi) {
    // The destination pixels' squares span u0..u1 and v0..v1.
    const double u0 = dstRoi.x - 0.5, u1 = u0 + dstRoi.width;
    const double v0 = dstRoi.y - 0.5, v1 = v0 + dstRoi.height;
    // Written so that NaN corners miss.
    if (!(outline.maxU > u0 && outline.minU < u1 && outline.maxV > v0 && outline.minV < v1))
        return kNoOverlapWarn;
    // The box test passes when only the boxes overlap; clipping the corners to the four
    // destination sides leaves zero area when the quadrilateral itself misses, e.g. a 45 degree
    // diamond whose box just takes in a destination corner.
    Polygon common = outline.corners;
    for (const HalfPlane& side : {HalfPlane{1, 0, -u0}, HalfPlane{-1, 0, u1},
                                  HalfPlane{0, 1, -v0}, HalfPlane{0, -1, v1}})
        common = Clip(common, side);
    return std::fabs(common.SignedArea()) > 0.0 ? kOk : kNoQuadOverlapWarn;
}

// Visits all of dstRoi; pixels that map back outside srcRoi keep their value.
template <typename T, int C>
void MoveWhole(const T* src, int srcStep, Rect srcRoi, T* dst, int dstStep, Rect dstRoi,
               const Turn& turn) {
    for (int v = dstRoi.y; v < dstRoi.y + dstRoi.height; ++v) {
        T* out = RowAt(dst, dstStep, v);
        for (int u = dstRoi.x; u < dstRoi.x + dstRoi.width; ++u) {
            // Exact: cos and sin are 0 or +-1, sx and sy whole.
            const Point p = turn.Backward(u, v);
            if (!(p.x >= srcRoi.x && p.x < srcRoi.x + srcRoi.width && p.y >= srcRoi.y &&
                  p.y < srcRoi.y + srcRoi.height))
                continue;
            // The casts lose nothing, since Backward yields whole numbers here.
            const T* in = RowAt(src, srcStep, static_cast<int>(p.y)) + static_cast<int>(p.x) * C;
            std::memcpy(out + u * C, in, sizeof(T) * C);
        }
    }
}

template <typename T, int C>
void Bilinear(const T* src, int srcStep, Rect srcRoi, Point p, double (&value)[C]) {
    // Clamping keeps every position within the region's pixel centres, so pixels along the
    // outline, whose positions map up to half a pixel outside, read only edge samples.
    const int lastX = srcRoi.x + srcRoi.width - 1, lastY = srcRoi.y + srcRoi.height - 1;
    const double x = std::clamp(p.x, static_cast<double>(srcRoi.x), static_cast<double>(lastX));
    const double y = std::clamp(p.y, static_cast<double>(srcRoi.y), static_cast<double>(lastY));
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    // At the last column x1 equals x0 and fx is 0; e.g. x = 3.25 in a region 0..4 gives x0 = 3, x1
    // = 4, fx = 0.25, so 0.75 of column 3 plus 0.25 of column 4.
    const int x1 = std::min(x0 + 1, lastX), y1 = std::min(y0 + 1, lastY);
    const double fx = x - x0, fy = y - y0;
    const T* top = RowAt(src, srcStep, y0);
    const T* bottom = RowAt(src, srcStep, y1);
    for (int c = 0; c < C; ++c) {
        const double upper = top[x0 * C + c] * (1.0 - fx) + top[x1 * C + c] * fx;
        const double lower = bottom[x0 * C + c] * (1.0 - fx) + bottom[x1 * C + c] * fx;
        value[c] = upper * (1.0 - fy) + lower * fy;
    }
}

// First and last of first..last that a box from lo to hi may touch.
void Span(double lo, double hi, int first, int last, int& from, int& to) {
    // floor and ceil widen the box to whole pixels and clamping keeps them in range, e.g. 2.3..7.6
    // in 0..5 gives 2..5.
    from = static_cast<int>(std::clamp(std::floor(lo), 1.0 * first, 1.0 * last));
    to = static_cast<int>(std::clamp(std::ceil(hi), 1.0 * first, 1.0 * last));
}

template <typename T, int C>
void Interpolate(const T* src, int srcStep, Rect srcRoi, T* dst, int dstStep, Rect dstRoi,
                 const Turn& turn, const Outline& outline, bool smooth) {
    int u0, u1, v0, v1;
    Span(outline.minU, outline.maxU, dstRoi.x, dstRoi.x + dstRoi.width - 1, u0, u1);
    Span(outline.minV, outline.maxV, dstRoi.y, dstRoi.y + dstRoi.height - 1, v0, v1);
    for (int v = v0; v <= v1; ++v) {
        T* out = RowAt(dst, dstStep, v);
        for (int u = u0; u <= u1; ++u) {
            // Without smoothing, cover is all or nothing by the pixel centre.
            const double cover = smooth                    ? outline.Cover(u, v)
                                 : outline.HoldsCentre(u, v) ? 1.0
                                                             : 0.0;
            if (cover <= 0.0) continue;
            double value[C];
            Bilinear<T, C>(src, srcStep, srcRoi, turn.Backward(u, v), value);
            T* pixel = out + u * C;
            // E.g. cover 0.25, value 200, held 40: 50 + 30 = 80; ToSample<T> converts back to the
            // sample type.
            for (int c = 0; c < C; ++c)
                pixel[c] = ToSample<T>(cover * value[c] + (1.0 - cover) * pixel[c]);
        }
    }
}

}  // namespace

// The checks run in a fixed order, so when several arguments are bad the earliest check sets the
// code.
template <typename T, int C>
Status RotateCenter(const T* src, Size srcSize, int srcStep, Rect srcRoi, T* dst, int dstStep,
                    Rect dstRoi, double angle, double xCenter, double yCenter,
                    int interpolation) {
    if (!src || !dst) return kNullPtrErr;
    if (srcStep <= 0 || dstStep <= 0) return kStepErr;
    if (!RegionInside(srcRoi, srcSize) || dstRoi.width <= 0 || dstRoi.height <= 0 ||
        dstRoi.x < 0 || dstRoi.y < 0)
        return kSizeErr;
    // Masking off the top bit lets kLinear pass with or without kSmoothEdge; every other code is
    // refused.
    if ((interpolation & ~kSmoothEdge) != kLinear) return kInterpolationErr;

    const Turn turn = MakeTurn(angle, xCenter, yCenter);
    // Checked only after MakeTurn, because a whole move accepts a region one pixel across.
    if (!turn.whole && (srcRoi.width < 2 || srcRoi.height < 2)) return kRectErr;
    const Outline outline(turn, srcRoi);
    // Any nonzero Status here is a warning, returned before anything is written.
    if (const Status s = Overlap(outline, dstRoi)) return s;

    if (turn.whole)
        MoveWhole<T, C>(src, srcStep, srcRoi, dst, dstStep, dstRoi, turn);
    else
        Interpolate<T, C>(src, srcStep, srcRoi, dst, dstStep, dstRoi, turn, outline,
                          (interpolation & kSmoothEdge) != 0);
    return kOk;
}

// Only these instantiations exist, so other T or C will not link.
#define IMAGING_INSTANTIATE_ROTATE(T, C)                                                \
    template Status RotateCenter<T, C>(const T*, Size, int, Rect, T*, int, Rect, double, \
                                       double, double, int);

IMAGING_INSTANTIATE_ROTATE(std::uint8_t, 1)
IMAGING_INSTANTIATE_ROTATE(std::uint8_t, 3)
IMAGING_INSTANTIATE_ROTATE(std::uint8_t, 4)

#undef IMAGING_INSTANTIATE_ROTATE

}  // namespace imaging
