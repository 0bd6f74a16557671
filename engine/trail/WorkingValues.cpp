/*
 * Turns a parameter set into the floats the trail engine works with, rounding each intermediate to
 * float where the engine stores one. trailCount is derived last, from the finished blendWeight.
 */
#include "WorkingValues.h"

#include <cmath>

#include "Numeric.h"

namespace {

constexpr double kPi = 3.1415926535;  // the constant the effect was tuned with, not M_PI
constexpr double kFixedOne = 1.0 / 65536.0;

float F32(double v) { return static_cast<float>(v); }

}  // namespace

std::int32_t TrailCount(float blendWeight) {
    // N = log 128 / log q with q = 1/(1 - blendWeight). For example, blendWeight 0.75 gives q 4
    // and r 3.5, which truncates to 3.
    const float q = F32(1.0 / (1.0 - blendWeight));
    const float l1 = F32(std::log(128.0));
    const float l2 = F32(std::log(double{q}));
    double r = double{l1} / l2;
    // A blendWeight of 0 makes q 1 and log q 0, so r is infinite and is capped here at 100.
    if (r > 100) r = 100;
    return TruncateToInt32(r);
}

WorkingValues DeriveWorkingValues(const FilterParameters& p) {
    WorkingValues v{};
    v.colorTolerance = F32(p.areaColor * 500.0);
    v.centerX = F32(p.zoomCenterX * kFixedOne);
    v.centerY = F32(p.zoomCenterY * kFixedOne);
    const float power = F32(std::pow(double{p.vaskIntensity}, double{0.3f}));
    // With power = intensity^0.3, an intensity of 0 gives a weight of 1 and an intensity of 1
    // gives 0.05.
    v.blendWeight = F32(1 - 0.95 * power);
    v.traceLength = p.traceLength;
    v.oscAmplitude = F32(p.oscillate / 10.0);
    // frequency^7 in single precision, as the effect has always computed it
    const float f = p.frequency, f2 = f * f, f3 = f * f2, f4 = f2 * f2, f7 = f3 * f4;
    v.oscRate = F32(86.0 * f7);
    v.oscPhase = F32(double{v.oscRate} * p.phase);
    v.desaturate = p.desaturate;
    v.windStrength = F32(p.windIntensity * 10.0);
    const float degrees = F32(p.windDirection * kFixedOne - 90);
    v.windAngle = F32((2.0 * degrees * kPi) / 360);
    v.jitterAmplitude = F32(p.randomizeZoom * 5.0);
    v.zoomFactor = F32(p.zoomIntensity / 10.0);
    v.trailCount = TrailCount(v.blendWeight);
    return v;
}
