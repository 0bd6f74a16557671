#pragma once

// What a run holds in memory, and what the user can change about it. Beside
// the cache of decoded input frames (--cache) the effect keeps its trail:
// every frame of it, and its output, at 3 bytes a pixel, for as long as the
// run lasts. The longer the trail (the higher the Vask intensity), the more
// frames. The render and each worker hold a few frames more while they work.

#include <cstdint>
#include <string>

#include "hostsdk/Basics.h"

// The frames the effect keeps at this Vask intensity: its trail and its
// output (2 at 0, 13 at the default 0.3, 96 at 1). As the effect derives the
// trail's length; an estimate, which may miss by one at a boundary.
int EffectFrames(double vaskIntensity);

struct MemoryPlan {
    A_long width = 0;
    A_long height = 0;
    double vaskIntensity = 0;
    int cacheMiB = 0;
    int cacheFrames = 0;  // what the cache can hold, at most the clip
    int workers = 0;

    std::int64_t frameBytes() const;   // a decoded frame, 4 bytes a pixel
    std::int64_t effectBytes() const;  // the effect's frames, 3 bytes a pixel
    std::int64_t cacheBytes() const;
    // The frame being rendered, and on each worker up to a frame being
    // decoded and one waiting to be written, with their files' bytes: about
    // two frames each at most.
    std::int64_t besideBytes() const;

    // Why a run that ran out of memory did, and what to lower.
    std::string OutOfMemory() const;
};

// "62 MB", "1.07 GB", "32.2 GB": decimal units, as a system monitor shows
// them.
std::string Megabytes(std::int64_t bytes);
