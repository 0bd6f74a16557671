/*
 * Checks the generic resize template over 8-bit and float samples with one, three and four
 * channels. ResizeInto feeds whole TestImage buffers to each call. Parameterised suites then check
 * that constant images stay constant under every method and how many destination columns and rows
 * get written. They also check that argument faults are refused before any write and that small
 * sources make a method match a lower one. Finally, linear resizing must keep a ramp's slope and
 * supersampling must average blocks.
 */
#include "imaging/Resize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "SpoiledCall.h"
#include "TestImage.h"

namespace {

using imaging::Rect;
using imaging::Size;
using imaging::Status;
using U8 = std::uint8_t;

// Passes the whole source as the region and the whole destination size, so every test resizes full
// images.
template <typename T, int C>
Status ResizeInto(const TestImage<T, C>& src, TestImage<T, C>& dst, double xFactor,
                  double yFactor, int interpolation) {
    return imaging::Resize<T, C>(src.data(), src.Size(), src.Step(), src.Whole(), dst.data(),
                                 dst.Step(), dst.Size(), xFactor, yFactor, interpolation);
}

// Per-channel constants, different in every channel.
template <typename T>
T Constant(int c);
// The 8-bit channels differ by 70, so a channel mix-up shows; 37 + 70 * 3 = 247 still fits in a
// byte.
template <>
U8 Constant<U8>(int c) { return static_cast<U8>(37 + 70 * c); }
// The float constants start negative and step by 1000.25, so they are neither whole numbers nor
// all of one sign.
template <>
float Constant<float>(int c) { return -3.5f + 1000.25f * c; }

struct MethodCase {
    int interpolation;
    double factor;
};

// gtest finds this overload by argument-dependent lookup and uses it to name the parameter in
// failure messages.
void PrintTo(const MethodCase& m, std::ostream* os) {
    *os << "code " << m.interpolation << " by " << m.factor;
}

class EveryMethod : public testing::TestWithParam<MethodCase> {
protected:
    // A constant image stays constant wherever it is written.
    template <typename T, int C>
    void ExpectConstantStaysConstant() {
        const MethodCase& p = GetParam();
        // This marker, 0xEE, converts to 238 for both U8 and float samples.
        const T untouched = static_cast<T>(0xEE);
        TestImage<T, C> src(9, 7, 0);
        src.Fill([](int, int, int c) { return Constant<T>(c); });
        // The 30 x 30 destination is larger than most results, so some pixels may stay unwritten.
        // The channel loop skips any pixel whose first channel still holds the marker.
        TestImage<T, C> dst(30, 30, untouched);
        ASSERT_EQ(imaging::kOk, ResizeInto(src, dst, p.factor, p.factor, p.interpolation));
        for (int y = 0; y < dst.height; ++y)
            for (int x = 0; x < dst.width; ++x)
                for (int c = 0; c < C && dst.at(x, y, 0) != untouched; ++c)
                    EXPECT_EQ(Constant<T>(c), dst.at(x, y, c)) << x << "," << y << "," << c;
        // At least the first pixel must be written, so a call that writes nothing cannot pass.
        EXPECT_NE(untouched, dst.at(0, 0, 0));
    }
};

TEST_P(EveryMethod, KeepsAConstantImageConstantInEveryFormat) {
    ExpectConstantStaysConstant<U8, 1>();
    ExpectConstantStaysConstant<U8, 3>();
    ExpectConstantStaysConstant<U8, 4>();
    ExpectConstantStaysConstant<float, 1>();
    ExpectConstantStaysConstant<float, 3>();
    ExpectConstantStaysConstant<float, 4>();
}

// Each method both shrinks by 0.37 and enlarges by 2.5. Supersampling is the exception: it is
// tried at 1.0 instead of 2.5, since enlarging with it is refused by the refusal cases below.
INSTANTIATE_TEST_SUITE_P(
    Methods, EveryMethod,
    testing::Values(MethodCase{imaging::kNearest, 0.37}, MethodCase{imaging::kNearest, 2.5},
                    MethodCase{imaging::kLinear, 0.37}, MethodCase{imaging::kLinear, 2.5},
                    MethodCase{imaging::kCubic, 0.37}, MethodCase{imaging::kCubic, 2.5},
                    MethodCase{imaging::kLanczos, 0.37}, MethodCase{imaging::kLanczos, 2.5},
                    MethodCase{imaging::kSuper, 0.37}, MethodCase{imaging::kSuper, 1.0}));

// How much of the destination gets written.
struct BlockCase {
    int srcWidth, srcHeight;
    double xFactor, yFactor;
    int dstWidth, dstHeight;
    // These are the expected width and height of the written block, counted from the top-left
    // pixel.
    int columns, rows;  // expected
};

void PrintTo(const BlockCase& b, std::ostream* os) {
    *os << b.srcWidth << "x" << b.srcHeight << " by " << b.xFactor << "," << b.yFactor;
}

class WrittenBlock : public testing::TestWithParam<BlockCase> {};

// The source holds 9 everywhere and linear resizing keeps a constant, so each pixel must read 9 if
// written and 0xEE if left alone.
TEST_P(WrittenBlock, StartsAtTheFirstPixelAndLeavesTheRest) {
    const BlockCase& p = GetParam();
    const TestImage<U8, 1> src(p.srcWidth, p.srcHeight, 9);
    TestImage<U8, 1> dst(p.dstWidth, p.dstHeight, 0xEE);
    ASSERT_EQ(imaging::kOk, ResizeInto(src, dst, p.xFactor, p.yFactor, imaging::kLinear));
    for (int y = 0; y < p.dstHeight; ++y)
        for (int x = 0; x < p.dstWidth; ++x)
            EXPECT_EQ(x < p.columns && y < p.rows ? 9 : 0xEE, dst.at(x, y)) << x << "," << y;
    // Samples from width up to RowLength are the row's padding and must keep the marker.
    for (int y = 0; y < p.dstHeight; ++y)  // row padding
        for (int i = dst.width; i < dst.RowLength(); ++i)
            EXPECT_EQ(0xEE, dst.samples[y * dst.RowLength() + i]);
}

// The cases expect the product rounded down: 103 x 0.5 = 51.5 gives 51 and 101 x 0.5 = 50.5 gives
// 50. The exceptions are 100 x 0.57, slightly below 57 in double, which still counts as 57, and 1
// x 0.2, which still gives one pixel. The count is then clipped to the destination, so 10 x 2 = 20
// columns become 8.
INSTANTIATE_TEST_SUITE_P(
    Counts, WrittenBlock,
    testing::Values(BlockCase{100, 100, 1.0, 1.0, 99, 99, 99, 99},    // whole destination
                    BlockCase{103, 101, 0.5, 0.5, 52, 50, 51, 50},    // one column short
                    BlockCase{7, 7, 3.0, 3.0, 21, 21, 21, 21},
                    BlockCase{100, 100, 0.57, 0.57, 60, 60, 57, 57},  // 56.999... counts as 57
                    BlockCase{1, 1, 0.2, 0.2, 3, 3, 1, 1},            // at least one
                    BlockCase{10, 10, 2.0, 2.0, 8, 30, 8, 20},        // cut by the destination
                    BlockCase{10, 4, 0.5, 1.0, 20, 20, 5, 4}));       // factors apart

// Refusals: each case spoils one argument of an otherwise good call.
struct Call {
    // Holds the arguments of one Resize call in parameter order. Each RefusalCase gives a name, a
    // spoil function that changes one field of a good Call, and the status expected.
    const U8* src;
    Size srcSize;
    int srcStep;
    Rect srcRoi;
    U8* dst;
    int dstStep;
    Size dstSize;
    double xFactor, yFactor;
    int interpolation;
};

using RefusalCase = SpoiledCall<Call>;

class ResizeRefusal : public testing::TestWithParam<RefusalCase> {};

// The baseline call (4 x 4 to 4 x 4 at factor 1 with supersampling) is meant to be valid, so the
// only fault is the one the case introduces.
TEST_P(ResizeRefusal, WritesNothing) {
    const TestImage<U8, 1> src(4, 4, 9);
    TestImage<U8, 1> dst(4, 4, 0xEE);
    Call call{src.data(), src.Size(), src.Step(), src.Whole(), dst.data(), dst.Step(),
              dst.Size(), 1.0, 1.0, imaging::kSuper};
    GetParam().spoil(call);
    EXPECT_EQ(GetParam().expected,
              (imaging::Resize<U8, 1>(call.src, call.srcSize, call.srcStep, call.srcRoi, call.dst,
                                      call.dstStep, call.dstSize, call.xFactor, call.yFactor,
                                      call.interpolation)));
    for (U8 s : dst.samples) ASSERT_EQ(0xEE, s);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A region at x = 1 with the full width reaches one column past the 4-wide source. Codes 0, 3 and
// 32 are rejected as interpolation codes. A zero, negative or NaN factor is a factor error.
// Supersampling with either factor above 1, even 1.01, is an interpolation error rather than a
// factor error.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ResizeRefusal,
    testing::Values(
        RefusalCase{"null source", [](Call& c) { c.src = nullptr; }, imaging::kNullPtrErr},
        RefusalCase{"null destination", [](Call& c) { c.dst = nullptr; }, imaging::kNullPtrErr},
        RefusalCase{"source step 0", [](Call& c) { c.srcStep = 0; }, imaging::kStepErr},
        RefusalCase{"negative destination step", [](Call& c) { c.dstStep = -4; },
                    imaging::kStepErr},
        RefusalCase{"empty source", [](Call& c) { c.srcSize.width = 0; }, imaging::kSizeErr},
        RefusalCase{"empty region", [](Call& c) { c.srcRoi.height = 0; }, imaging::kSizeErr},
        RefusalCase{"region past the source", [](Call& c) { c.srcRoi.x = 1; },
                    imaging::kSizeErr},
        RefusalCase{"empty destination", [](Call& c) { c.dstSize.height = 0; },
                    imaging::kSizeErr},
        RefusalCase{"factor 0", [](Call& c) { c.xFactor = 0.0; }, imaging::kResizeFactorErr},
        RefusalCase{"negative factor", [](Call& c) { c.yFactor = -1.0; },
                    imaging::kResizeFactorErr},
        RefusalCase{"NaN factor", [](Call& c) { c.xFactor = kNaN; }, imaging::kResizeFactorErr},
        RefusalCase{"code 0", [](Call& c) { c.interpolation = 0; }, imaging::kInterpolationErr},
        RefusalCase{"code 3", [](Call& c) { c.interpolation = 3; }, imaging::kInterpolationErr},
        RefusalCase{"code 32", [](Call& c) { c.interpolation = 32; },
                    imaging::kInterpolationErr},
        RefusalCase{"supersampling up in x", [](Call& c) { c.xFactor = 1.5; },
                    imaging::kInterpolationErr},
        RefusalCase{"supersampling up in y", [](Call& c) { c.yFactor = 1.01; },
                    imaging::kInterpolationErr}));

// Small sources lower the method: on such a source a code gives exactly the
// result of the lower one; the next size up tells them apart.
struct LoweringCase {
    int width, height;
    double factor;
    int interpolation, other;
    // This flag says whether the two methods must give identical outputs on this source.
    bool same;
};

void PrintTo(const LoweringCase& l, std::ostream* os) {
    *os << l.width << "x" << l.height << " code " << l.interpolation << (l.same ? " = " : " != ")
        << l.other;
}

class Lowering : public testing::TestWithParam<LoweringCase> {};

// The source is filled by Noise so that distinct methods differ on a large enough source. Only
// whole sample vectors are compared.
TEST_P(Lowering, FollowsTheSmallerSide) {
    const LoweringCase& p = GetParam();
    TestImage<U8, 3> src(p.width, p.height, 0);
    src.Fill(Noise);
    TestImage<U8, 3> a(20, 20, 0), b(20, 20, 0);
    ASSERT_EQ(imaging::kOk, ResizeInto(src, a, p.factor, p.factor, p.interpolation));
    ASSERT_EQ(imaging::kOk, ResizeInto(src, b, p.factor, p.factor, p.other));
    EXPECT_EQ(p.same, a.samples == b.samples);
}

// Per these cases, a smaller side of 7 (but not 8) lowers Lanczos to cubic. A side of 3 (but not
// 4) lowers Lanczos and cubic to linear. A side of 1 (but not 2) lowers Lanczos and linear to
// nearest. Supersampling keeps its own result even on one row.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Lowering,
    testing::Values(LoweringCase{10, 7, 1.7, imaging::kLanczos, imaging::kCubic, true},
                    LoweringCase{10, 8, 1.7, imaging::kLanczos, imaging::kCubic, false},
                    LoweringCase{4, 10, 1.7, imaging::kLanczos, imaging::kCubic, true},
                    LoweringCase{3, 10, 1.7, imaging::kLanczos, imaging::kLinear, true},
                    LoweringCase{3, 10, 1.7, imaging::kCubic, imaging::kLinear, true},
                    LoweringCase{4, 10, 1.7, imaging::kCubic, imaging::kLinear, false},
                    LoweringCase{10, 1, 1.7, imaging::kLanczos, imaging::kNearest, true},
                    LoweringCase{10, 1, 1.7, imaging::kLinear, imaging::kNearest, true},
                    LoweringCase{10, 2, 1.7, imaging::kLinear, imaging::kNearest, false},
                    // supersampling is never lowered
                    LoweringCase{10, 1, 0.5, imaging::kSuper, imaging::kNearest, false}));

// A linear ramp stays a ramp under linear resizing: away from the edges,
// where no neighbour is repeated, steps scale by 1 / factor.
struct RampCase {
    double factor;
    int first, last;  // destination pixels whose neighbours all lie inside
};

void PrintTo(const RampCase& r, std::ostream* os) { *os << "by " << r.factor; }

class LinearRamp : public testing::TestWithParam<RampCase> {};

// The value 10 + 4x + 2y peaks at 10 + 44 + 22 = 76 at (11, 11), so it fits in a byte and both
// sample types share one expectation.
double Ramp(int x, int y, int) { return 10 + 4 * x + 2 * y; }

TEST_P(LinearRamp, KeepsItsSlope) {
    const RampCase& p = GetParam();
    // At factor 2 the source steps of 4 per column and 2 per row become 2 and 1 per destination
    // pixel; at 0.25 they become 16 and 8.
    const double dx = 4 / p.factor, dy = 2 / p.factor;
    TestImage<U8, 1> src8(12, 12, 0);
    TestImage<float, 1> srcF(12, 12, 0);
    src8.Fill(Ramp);
    srcF.Fill(Ramp);
    TestImage<U8, 1> dst8(30, 30, 0);
    TestImage<float, 1> dstF(30, 30, 0);
    ASSERT_EQ(imaging::kOk, ResizeInto(src8, dst8, p.factor, p.factor, imaging::kLinear));
    ASSERT_EQ(imaging::kOk, ResizeInto(srcF, dstF, p.factor, p.factor, imaging::kLinear));
    for (int y = p.first; y < p.last; ++y)
        for (int x = p.first; x < p.last; ++x) {
            // Every expected step is a whole number, so the 8-bit differences are compared
            // exactly.
            EXPECT_EQ(dx, dst8.at(x + 1, y) - dst8.at(x, y)) << x << "," << y;
            EXPECT_EQ(dy, dst8.at(x, y + 1) - dst8.at(x, y)) << x << "," << y;
            EXPECT_FLOAT_EQ(dx, dstF.at(x + 1, y) - dstF.at(x, y)) << x << "," << y;
            EXPECT_FLOAT_EQ(dy, dstF.at(x, y + 1) - dstF.at(x, y)) << x << "," << y;
        }
}

// Shrinking 12 pixels gives 6 at 0.5 and 3 at 0.25, so all pixels are compared. Enlarging to 24
// skips pixels 0 and 23, whose neighbours would repeat the edge.
INSTANTIATE_TEST_SUITE_P(Factors, LinearRamp,
                         testing::Values(RampCase{2.0, 1, 22}, RampCase{0.5, 0, 5},
                                         RampCase{0.25, 0, 2}));

// Supersampling by 1 / n averages n x n blocks, rounding half up.
struct BlockAverage {
    int width, height;
    int nx, ny;
};

void PrintTo(const BlockAverage& b, std::ostream* os) { *os << b.nx << "x" << b.ny; }

class Supersampling : public testing::TestWithParam<BlockAverage> {};

// The destination is the source size divided exactly by the block size, so each destination pixel
// covers one full nx x ny block.
TEST_P(Supersampling, AveragesTheBlockEachPixelCovers) {
    const BlockAverage& p = GetParam();
    TestImage<U8, 3> src8(p.width, p.height, 0);
    TestImage<float, 1> srcF(p.width, p.height, 0);
    src8.Fill(Noise);
    srcF.Fill(Noise);
    TestImage<U8, 3> dst8(p.width / p.nx, p.height / p.ny, 0);
    TestImage<float, 1> dstF(p.width / p.nx, p.height / p.ny, 0);
    ASSERT_EQ(imaging::kOk,
              ResizeInto(src8, dst8, 1.0 / p.nx, 1.0 / p.ny, imaging::kSuper));
    ASSERT_EQ(imaging::kOk,
              ResizeInto(srcF, dstF, 1.0 / p.nx, 1.0 / p.ny, imaging::kSuper));
    const int n = p.nx * p.ny;
    for (int y = 0; y < dst8.height; ++y)
        for (int x = 0; x < dst8.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < p.ny; ++j)
                    for (int i = 0; i < p.nx; ++i) sum += src8.at(p.nx * x + i, p.ny * y + j, c);
                // Adding n / 2 before dividing rounds half up: a 2 x 2 block summing 10 gives (10
                // + 2) / 4 = 3.
                EXPECT_EQ((sum + n / 2) / n, dst8.at(x, y, c)) << x << "," << y << "," << c;
                if (c == 0) {
                    // The float image has one channel and must equal the exact mean. This reuses
                    // the 8-bit channel-0 sum, which holds only if Noise gives both images the
                    // same values.
                    EXPECT_FLOAT_EQ(static_cast<float>(sum) / n, dstF.at(x, y));
                }
            }
}

// In the 8 x 1 case with 2 x 1 blocks, the single-row source would lower other methods to nearest,
// yet supersampling must still average.
INSTANTIATE_TEST_SUITE_P(Blocks, Supersampling,
                         testing::Values(BlockAverage{8, 6, 2, 2}, BlockAverage{8, 8, 4, 4},
                                         BlockAverage{8, 1, 2, 1}));  // one row: not lowered

}  // namespace
