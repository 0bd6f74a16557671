/*
 * Models the effect step by step, so engine renders can be checked against it. SetParameters turns
 * the effect's values into rates, angles and weights, derives how many trail frames to blend and
 * clears the 101-slot history. It must precede ProcessFrame, whose size must match it.
 * ProcessFrame fetches one frame per trail step into a history slot, then blends every pixel from
 * the oldest slot to the newest. Each pixel draws two jitter values from the object's own
 * generator.
 */
#include "ReferenceEngine.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.1415926535;

float f32(double v) { return static_cast<float>(v); }

// Truncates toward zero like a cast. Any value outside int32 range becomes INT32_MIN, and so does
// NaN, because it fails both comparisons.
std::int32_t Trunc(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// Keeps the low 32 bits in two's complement, so an out-of-range int64 wraps rather than saturates.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

// Linear congruential step with unsigned wrap-around; bits 16 to 30 give a value from 0 to 32767.
int ReferenceEngine::Draw() {
    jitterState = jitterState * 214013u + 2531011u;
    return static_cast<int>((jitterState >> 16) & 0x7FFF);
}

int ReferenceEngine::SetParameters(std::int32_t width, std::int32_t height, float vaskIntensity,
                                   float traceLength, float oscillate, float frequency,
                                   float phase, float zoomIntensity, float desaturate,
                                   float windIntensity, float windDirection,
                                   float randomizeZoom, float zoomCenterX, float zoomCenterY,
                                   PF_Pixel color, float areaColor) {
    colorTolerance_ = f32(areaColor * 500.0);
    centerX_ = f32(zoomCenterX * (1.0 / 65536));
    centerY_ = f32(zoomCenterY * (1.0 / 65536));
    const float p = f32(std::pow(static_cast<double>(vaskIntensity), static_cast<double>(0.3f)));
    blendWeight_ = f32(1.0 - 0.95 * p);
    traceLength_ = traceLength;
    oscAmplitude_ = f32(oscillate / 10.0);
    float f2 = frequency * frequency;
    float f3 = frequency * f2;
    float f4 = f2 * f2;
    float f7 = f3 * f4;
    oscRate_ = f32(86.0 * f7);
    oscPhase_ = f32(static_cast<double>(oscRate_) * phase);
    desaturate_ = desaturate;
    windStrength_ = f32(windIntensity * 10.0);
    const float a = f32(windDirection * (1.0 / 65536) - 90.0);
    windAngle_ = f32((2.0 * a * kPi) / 360.0);
    jitterAmplitude_ = f32(randomizeZoom * 5.0);
    zoomFactor_ = f32(zoomIntensity / 10.0);

    // At the default vaskIntensity 0.3, blendWeight_ is about 0.338, so q ≈ 1.511 and r ≈ 4.852 /
    // 0.413 ≈ 11.76. trailCount_ is then 11, and ProcessFrame gathers 12 frames. A weight of 1
    // makes q infinite and the count 0.
    const float q = f32(1.0 / (1.0 - blendWeight_));
    const float l1 = f32(std::log(128.0));
    const float l2 = f32(std::log(static_cast<double>(q)));
    double r = static_cast<double>(l1) / static_cast<double>(l2);
    if (r > 100) r = 100;
    trailCount_ = Trunc(r);

    // 101 slots cover the cap of 100 plus the current frame.
    history_.assign(101, Frame(static_cast<std::size_t>(width) * height, Rgb{0, 0, 0}));
    // Output and window buffers are rebuilt only on a size change or when the last processed frame
    // index is 0, which includes a fresh object.
    const bool rebuild = width != tableWidth_ || height != tableHeight_ || lastFrameIndex_ == 0;
    width_ = width;
    height_ = height;
    if (rebuild) {
        output_.assign(static_cast<std::size_t>(width) * height, Rgb{0, 0, 0});
        window_.assign(static_cast<std::size_t>(width) * height, 0.0f);
        // The window is 0 along the left column and top row and largest near the centre; it scales
        // the wind shift per pixel.
        for (int x = 0; x < width; ++x) {
            const double sx = std::sin((x * kPi) / width);
            for (int y = 0; y < height; ++y)
                window_[static_cast<std::size_t>(y) * width + x] = f32(std::sin((y * kPi) / height) * sx);
        }
    }
    keyRed_ = color.red;
    keyGreen_ = color.green;
    keyBlue_ = color.blue;
    tableWidth_ = width;
    tableHeight_ = height;
    return 0;
}

int ReferenceEngine::ProcessFrame(PF_Pixel* dstPixels, std::int32_t dstScanline, std::int32_t width,
                                  std::int32_t height, Filter_FetchFrameProc fetchFrame,
                                  Filter_ReleaseFrameProc releaseFrame, void* context,
                                  std::int32_t frameIndex, std::int32_t frameCount) {
    if (width != width_ || height != height_) return -1;
    lastFrameIndex_ = frameIndex;

    // Frame offsets and gathering.
    const float s = f32(frameIndex / 100.0);
    // With oscillate 0, t is just traceLength, so at the default -1, step i asks for offset -i.
    const float m = f32(static_cast<double>(s) * oscRate_ + oscPhase_);
    const float v = f32(std::sin(static_cast<double>(m)));
    const double t = static_cast<double>(v) * oscAmplitude_ + traceLength_;
    for (std::int32_t i = 0; i <= trailCount_; ++i) {
        std::int32_t o = Trunc(i * t);
        // The clamp keeps frameIndex + o within 0 .. frameCount - 1. At frame 10 of 20, o runs
        // from -10 to 9, so step 11 of the default trail asks for -10 again.
        const std::int32_t hi = Wrap(std::int64_t{frameCount} - frameIndex - 1);
        if (o >= hi) o = hi;
        if (o < Wrap(-std::int64_t{frameIndex})) o = Wrap(-std::int64_t{frameIndex});
        std::int32_t fw = 0, fh = 0, scanline = 0;
        PF_Pixel* pixels = nullptr;
        void* handle = nullptr;
        // A result of -1 skips both copy and release, leaving slot i as it was; null pixels skip
        // only the copy.
        if (fetchFrame(context, o, &fw, &fh, &scanline, &pixels, &handle) == -1) continue;
        if (pixels) {
            for (int j = 0; j < height && j < fh; ++j)
                for (int x = 0; x < width && x < fw; ++x) {
                    const PF_Pixel& px = pixels[std::int64_t{j} * scanline / 4 + x];
                    history_[i][static_cast<std::size_t>(j) * width + x] = Rgb{px.red, px.green, px.blue};
                }
        }
        releaseFrame(context, handle);
    }

    // Composite, column by column.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            float accR = 0, accG = 0, accB = 0;
            const float c = f32(std::cos(static_cast<double>(windAngle_)));
            const double jx = (Draw() / 32767.0 - 0.5) * jitterAmplitude_;
            const float w = window_[static_cast<std::size_t>(y) * width + x];
            const float ex = f32(x - static_cast<double>(centerX_));
            const float cw = f32(static_cast<double>(c) * windStrength_);
            const float dx = f32(jx - (static_cast<double>(w) * cw + static_cast<double>(ex) * zoomFactor_));
            const float sn = f32(std::sin(static_cast<double>(windAngle_)));
            const double jy = (Draw() / 32767.0 - 0.5) * jitterAmplitude_;
            const float ey = f32(y - static_cast<double>(centerY_));
            const float sw = f32(static_cast<double>(sn) * windStrength_);
            const float dy = f32(jy - (static_cast<double>(w) * sw + static_cast<double>(ey) * zoomFactor_));
            // The oldest slot comes first, so slot 0 blends last with weight blendWeight_. An
            // out-of-frame sample is skipped and does not decay the accumulator.
            for (int k = trailCount_; k >= 0; --k) {
                const std::int32_t sx = Trunc(x + static_cast<double>(dx) * k);
                if (sx < 0 || sx > width - 1) continue;
                const std::int32_t sy = Trunc(y + static_cast<double>(dy) * k);
                if (sy < 0 || sy > height - 1) continue;
                const Rgb px = history_[k][static_cast<std::size_t>(sy) * width + sx];
                float r = px.r, g = px.g, b = px.b;
                if (desaturate_ != 0) {
                    const float luma = f32(0.587 * px.g + 0.299 * px.r + 0.114 * px.b);
                    // 0 for k = 0, so the current frame is never desaturated; older slots get 0.5,
                    // 0.75 and so on.
                    const float q = f32(1.0 - 1.0 / std::pow(2.0, k));
                    const float f = f32(static_cast<double>(desaturate_) * q);
                    const int dist = std::abs(px.r - keyRed_) + std::abs(px.g - keyGreen_) + std::abs(px.b - keyBlue_);
                    // At areaColor 0 only an exact key colour moves toward the key; every other
                    // pixel moves toward its luma.
                    const bool toKey = dist <= Trunc(colorTolerance_);
                    const double tr = toKey ? keyRed_ : luma, tg = toKey ? keyGreen_ : luma, tb = toKey ? keyBlue_ : luma;
                    r = f32(px.r + (tr - px.r) * f);
                    g = f32(px.g + (tg - px.g) * f);
                    b = f32(px.b + (tb - px.b) * f);
                }
                accR = f32(r * static_cast<double>(blendWeight_) + accR * (1.0 - blendWeight_));
                accG = f32(g * static_cast<double>(blendWeight_) + accG * (1.0 - blendWeight_));
                accB = f32(b * static_cast<double>(blendWeight_) + accB * (1.0 - blendWeight_));
            }
            auto byte = [](float a) {
                float v = a < 255 ? a : 255;
                if (v < 0) v = 0;
                return static_cast<std::uint8_t>(v);
            };
            output_[static_cast<std::size_t>(y) * width + x] = Rgb{byte(accR), byte(accG), byte(accB)};
        }
    }

    // The next ProcessFrame overwrites slot 0 unless its step-0 fetch fails or returns no pixels;
    // SetParameters clears it.
    history_[0] = output_;
    for (int j = 0; j < height; ++j)
        for (int x = 0; x < width; ++x) {
            const Rgb& o = output_[static_cast<std::size_t>(j) * width + x];
            // Padding past width in each destination row is left untouched.
            dstPixels[std::int64_t{j} * dstScanline / 4 + x] = PF_Pixel{255, o.r, o.g, o.b};
        }
    return 0;
}
