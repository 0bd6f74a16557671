#pragma once

#include <cstdint>

// The per-pixel jitter: the classic 15-bit linear congruential rand(), with
// its state per thread, starting at 1 and never reseeded. The output depends
// on its exact sequence.

// One or more steps of the generator: state -> state * mul + add (mod 2^32).
struct LcgStep {
    std::uint32_t mul;
    std::uint32_t add;

    std::uint32_t operator()(std::uint32_t state) const { return state * mul + add; }
};

constexpr LcgStep kJitterStep{214013u, 2531011u};

// The draw that a state yields: bits 16 to 30.
constexpr int kDrawShift = 16;
constexpr std::uint32_t kDrawMask = 0x7FFF;
inline int JitterDraw(std::uint32_t state) { return static_cast<int>((state >> kDrawShift) & kDrawMask); }

// A draw d as the jitter of a pixel: (d / kDrawMax - kDrawCentre) amplitude,
// in double.
constexpr double kDrawMax = 32767.0, kDrawCentre = 0.5;
inline double DrawJitter(int draw, double amplitude) {
    return (draw / kDrawMax - kDrawCentre) * amplitude;
}

// `n` steps as one, so that any draw of a frame can be reached directly.
LcgStep JitterSteps(std::uint64_t n);

// The calling thread's generator state.
class Jitter {
public:
    static std::uint32_t State() { return state_; }
    static void SetState(std::uint32_t state) { state_ = state; }

private:
    static thread_local std::uint32_t state_;
};
