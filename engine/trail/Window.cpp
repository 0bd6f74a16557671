#include "Window.h"

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535;  // the constant the effect was tuned with, not M_PI

void FillSines(std::vector<double>& sines, std::int32_t n) {
    sines.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) sines[i] = std::sin((i * kPi) / n);
}

}  // namespace

void SineWindow::Resize(std::int32_t width, std::int32_t height) {
    FillSines(columns_, width);
    FillSines(rows_, height);
}
