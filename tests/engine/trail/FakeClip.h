/*
 * Acts as the host's frame source for Filter_ProcessFrame. Fetch and Release are static callbacks
 * that receive the FakeClip as their context. Fetch resolves current + offset to a frame, logs the
 * offset and an 'F', and marks a frame outstanding; Release logs an 'R' and clears that mark.
 * Breaches of the contract are appended to faults instead of failing at once, so a test reads
 * faults, events and outstanding after rendering. Tests set current, refused, empty and the
 * delivered sizes before calling the engine.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <thread>
#include <vector>

#include "KestroVaskLib.h"

// A source clip for Filter_ProcessFrame: frame f, pixel (x, y) is
// (red f, green x, blue y) unless a test paints it. Records every callback
// and checks the fetch/release pairing.
struct FakeClip {
    // scanline is in bytes: 4 × scanlinePixels, or 4 × width when none is given; e.g. width 4 with
    // 7 scanline pixels gives 28.
    FakeClip(int frames, int width, int height, int scanlinePixels = 0)
        : width(width), height(height), scanline(4 * (scanlinePixels ? scanlinePixels : width)),
          current(0) {
        for (int f = 0; f < frames; ++f) {
            // Each row is first filled with {7, 1, 2, 3}, so the padding past width keeps that
            // value; only the width × height part is then overwritten.
            pixels.emplace_back(static_cast<std::size_t>(scanline / 4) * height, PF_Pixel{7, 1, 2, 3});
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    At(f, x, y) = PF_Pixel{0, static_cast<std::uint8_t>(f),
                                           static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
        }
    }

    // scanline / 4 turns row bytes into pixels, so a padded row is indexed by its full stride.
    PF_Pixel& At(int frame, int x, int y) { return pixels[frame][y * (scanline / 4) + x]; }

    static std::int32_t FILTER_CALL Fetch(void* context, std::int32_t offset, std::int32_t* w,
                                          std::int32_t* h, std::int32_t* rowBytes,
                                          PF_Pixel** out, void** handle) {
        FakeClip& clip = *static_cast<FakeClip*>(context);
        clip.offsets.push_back(offset);
        clip.events.push_back('F');
        if (std::this_thread::get_id() != clip.caller) clip.faults.push_back("fetch on another thread");
        if (clip.outstanding) clip.faults.push_back("fetch while a frame is outstanding");
        // A refused offset returns -1 before any handle is made or outstanding is set, so no
        // Release is expected for it.
        if (clip.refused.count(offset)) return -1;
        *handle = &clip.handles.emplace_back(offset);
        clip.outstanding = true;
        const int frame = clip.current + offset;
        // An empty offset, or one outside the clip, still counts as delivered: it gets a handle
        // and is outstanding, yet reports a 0 × 0 frame with no pixels, so it must still be
        // released.
        if (clip.empty.count(offset) || frame < 0 || frame >= static_cast<int>(clip.pixels.size())) {
            *w = *h = 0;
            *out = nullptr;
            return 0;
        }
        *w = clip.deliveredWidth ? clip.deliveredWidth : clip.width;
        *h = clip.deliveredHeight ? clip.deliveredHeight : clip.height;
        *rowBytes = clip.scanline;
        *out = clip.pixels[frame].data();
        return 0;
    }

    static std::int32_t FILTER_CALL Release(void* context, void* handle) {
        FakeClip& clip = *static_cast<FakeClip*>(context);
        clip.events.push_back('R');
        if (std::this_thread::get_id() != clip.caller) clip.faults.push_back("release on another thread");
        // A fault unless a frame is outstanding and the handle is the one made by the latest
        // delivered fetch.
        if (!clip.outstanding || handle != &clip.handles.back())
            clip.faults.push_back("release of a handle that is not the outstanding one");
        clip.outstanding = false;
        return 0;
    }

    int width, height, scanline, current;
    int deliveredWidth = 0, deliveredHeight = 0;  // report another size than the clip's
    std::vector<std::vector<PF_Pixel>> pixels;
    std::set<std::int32_t> refused, empty;  // offsets answered with -1 / no pixels
    std::vector<std::int32_t> offsets;
    std::vector<char> events;  // 'F' fetch, 'R' release
    std::vector<const char*> faults;
    // emplace_back on a deque never moves earlier elements, so the handle pointers given out stay
    // valid.
    std::deque<int> handles;  // one per delivered fetch; stable addresses
    bool outstanding = false;
    // Captured at construction, so the clip must be built on the thread that calls
    // Filter_ProcessFrame.
    std::thread::id caller = std::this_thread::get_id();  // the thread that renders
};
