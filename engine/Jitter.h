#pragma once

#include <cstdint>

// The per-pixel jitter: the classic 15-bit linear congruential rand(), with
// its state per thread, starting at 1 and never reseeded. The output depends
// on its exact sequence.
class Jitter {
public:
    static int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    static thread_local std::uint32_t state_;
};
