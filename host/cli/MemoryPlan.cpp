/*
 * Estimates the memory a run holds from frame size, Vask intensity, cache and workers, and builds
 * the out-of-memory message that splits it into trail, cache and working frames. Sizes are widened
 * to std::int64_t before they are multiplied.
 */
#include "MemoryPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kMostTrailFrames = 101;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

int EffectFrames(double vaskIntensity) {
    // The blend weight of each newer frame; the trail ends where the oldest
    // frame would weigh less than 1/128.
    const double weight = 1 - 0.95 * std::pow(std::max(vaskIntensity, 0.0), 0.3);
    int trail = 1;
    // An intensity of 0 or below gives a weight of 1: only the newest frame counts, so the trail
    // is 1.
    if (weight < 1) {
        // At intensity 0.3 the weight is about 0.338, so steps is about 4.85 / 0.413 ≈ 11.8. This
        // truncates to 11, giving a trail of 12 and 13 frames with the output.
        const double steps = std::log(128.0) / std::log(1 / (1 - weight));
        // The cap keeps the trail at most 101 frames, 102 with the output.
        trail += static_cast<int>(std::min(steps, kMostTrailFrames - 1.0));
    }
    return trail + 1;  // and the output
}

std::int64_t MemoryPlan::frameBytes() const { return std::int64_t{width} * height * 4; }

std::int64_t MemoryPlan::effectBytes() const {
    return std::int64_t{EffectFrames(vaskIntensity)} * width * height * 3;
}

std::int64_t MemoryPlan::cacheBytes() const { return cacheFrames * frameBytes(); }

// Two frames per worker plus the one being rendered: 4 workers hold 9 frames.
std::int64_t MemoryPlan::besideBytes() const { return (2 * std::int64_t{workers} + 1) * frameBytes(); }

std::string MemoryPlan::OutOfMemory() const {
    return "out of memory: frames of " + std::to_string(width) + " x " + std::to_string(height) +
           " take " + Megabytes(effectBytes()) + " in the effect's trail (" +
           std::to_string(EffectFrames(vaskIntensity)) + " frames at --vask-intensity " +
           Number(vaskIntensity) + "), up to " + Megabytes(cacheBytes()) + " in the cache (--cache " +
           std::to_string(cacheMiB) + ") and up to " + Megabytes(besideBytes()) +
           " for the render and " + std::to_string(workers) + " worker" + (workers == 1 ? "" : "s") +
           "; lower --vask-intensity, --cache or --workers, or render smaller frames";
}

std::string Megabytes(std::int64_t bytes) {
    char text[32];
    if (bytes >= 1000000000) {
        const double gigabytes = static_cast<double>(bytes) / 1e9;
        std::snprintf(text, sizeof text, gigabytes < 10 ? "%.2f GB" : "%.1f GB", gigabytes);
    } else {
        // Sizes below 1e9 bytes are rounded up to whole MB, so 1 byte shows as "1 MB".
        std::snprintf(text, sizeof text, "%.0f MB", std::ceil(static_cast<double>(bytes) / 1e6));
    }
    return text;
}
