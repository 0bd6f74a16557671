#include "DemoClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFramesPerSecond = 30;

struct Rgb {
    double r, g, b;
};

enum class Form { Disc, Ring, Square };

// A shape's centre runs along x = cx + ax sin(2 pi fx t + px), y alike, in
// fractions of the frame's width and height; `size` is a fraction of its
// height; a square turns `spin` turns a second.
struct Shape {
    Form form;
    Rgb color;
    double size;
    double cx, ax, fx, px;
    double cy, ay, fy, py;
    double spin;
};

constexpr Shape kShapes[] = {
    {Form::Disc, {255, 140, 30}, 0.16, 0.5, 0.36, 0.21, 0.0, 0.5, 0.22, 0.37, 1.2, 0},
    {Form::Ring, {40, 220, 255}, 0.13, 0.5, 0.28, 0.33, 2.0, 0.5, 0.30, 0.27, 0.4, 0},
    {Form::Square, {240, 40, 160}, 0.11, 0.5, 0.32, 0.17, 4.1, 0.5, 0.25, 0.43, 2.6, 0.35},
    {Form::Disc, {170, 255, 60}, 0.07, 0.5, 0.40, 0.47, 1.0, 0.5, 0.33, 0.61, 3.3, 0},
    {Form::Square, {255, 245, 220}, 0.05, 0.5, 0.42, 0.29, 5.2, 0.5, 0.36, 0.19, 0.2, -0.6},
};

// A shape where frame time t puts it, in pixels.
struct Placed {
    Form form;
    Rgb color;
    double cx, cy, size, cos, sin;
};

Placed Place(const Shape& shape, double t, A_long width, A_long height) {
    const double turn = 2 * kPi * shape.spin * t;
    return {shape.form,
            shape.color,
            width * (shape.cx + shape.ax * std::sin(2 * kPi * shape.fx * t + shape.px)),
            height * (shape.cy + shape.ay * std::sin(2 * kPi * shape.fy * t + shape.py)),
            height * shape.size,
            std::cos(turn),
            std::sin(turn)};
}

// Signed distance in pixels from (x, y) to the shape's edge: negative inside.
double Distance(const Placed& shape, double x, double y) {
    const double dx = x - shape.cx;
    const double dy = y - shape.cy;
    switch (shape.form) {
        case Form::Disc:
            return std::hypot(dx, dy) - shape.size;
        case Form::Ring:
            return std::abs(std::hypot(dx, dy) - shape.size) - shape.size * 0.3;
        case Form::Square: {
            const double u = std::abs(dx * shape.cos + dy * shape.sin) - shape.size;
            const double v = std::abs(-dx * shape.sin + dy * shape.cos) - shape.size;
            return std::hypot(std::max(u, 0.0), std::max(v, 0.0)) + std::min(std::max(u, v), 0.0);
        }
    }
    return 0;
}

// A dark gradient with faint stripes drifting across it.
Rgb Background(double t, double x, double y, A_long height) {
    const double down = y / height;
    const double stripe = 0.5 + 0.5 * std::sin((x + 0.6 * y) / height * 18 - t * 2.5);
    const double glow = 10 * stripe;
    return {12 + 40 * down + glow, 16 + 8 * down + glow, 48 + 24 * (1 - down) + glow};
}

std::uint8_t Byte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

kvhost::Frame DemoFrame(int k, A_long width, A_long height) {
    const double t = k / kFramesPerSecond;
    std::vector<Placed> shapes;
    for (const Shape& shape : kShapes) shapes.push_back(Place(shape, t, width, height));
    kvhost::Frame frame(width, height);
    for (A_long y = 0; y < height; ++y) {
        for (A_long x = 0; x < width; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            Rgb color = Background(t, px, py, height);
            for (const Placed& shape : shapes) {
                // One pixel of soft edge keeps the shapes smooth.
                const double cover = std::clamp(0.5 - Distance(shape, px, py), 0.0, 1.0);
                color.r += (shape.color.r - color.r) * cover;
                color.g += (shape.color.g - color.g) * cover;
                color.b += (shape.color.b - color.b) * cover;
            }
            frame.At(x, y) = PF_Pixel{255, Byte(color.r), Byte(color.g), Byte(color.b)};
        }
    }
    return frame;
}
