#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/Status.h"

// A C-channel image of T samples for the primitive tests, with rows padded
// past the width so that steps and row ends are exercised.
template <typename T, int C>
struct TestImage {
    static constexpr int kPad = 3;  // samples past each row's pixels

    TestImage(int w, int h, T fill) : width(w), height(h), samples(Index(0, h, 0), fill) {}

    int RowLength() const { return width * C + kPad; }
    int Step() const { return RowLength() * static_cast<int>(sizeof(T)); }
    imaging::Size Size() const { return {width, height}; }
    imaging::Rect Whole() const { return {0, 0, width, height}; }
    std::size_t Index(int x, int y, int c) const {
        return static_cast<std::size_t>(y) * RowLength() + static_cast<std::size_t>(x) * C + c;
    }
    T& at(int x, int y, int c = 0) { return samples[Index(x, y, c)]; }
    T at(int x, int y, int c = 0) const { return samples[Index(x, y, c)]; }
    T* data() { return samples.data(); }
    const T* data() const { return samples.data(); }

    // Sets every sample to f(x, y, c).
    template <typename F>
    TestImage& Fill(F f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < C; ++c) at(x, y, c) = static_cast<T>(f(x, y, c));
        return *this;
    }

    int width;
    int height;
    std::vector<T> samples;
};

// An irregular 8-bit pattern on which the resampling methods disagree.
inline int Noise(int x, int y, int c) { return (x * x * 7 + y * 13 + x * y * 5 + c * 71) & 255; }
