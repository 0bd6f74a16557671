#pragma once

// The effect at a glance: up to six frames sampled evenly through the clip,
// three to a row, each as a thumbnail of its input above one of its output.
// Thumbnails are the frames scaled down (never up) to fit 240 x 160 pixels,
// averaging the pixels each covers:
//
//   +------------------------------+
//   |  [in a]   [in b]   [in c]    |
//   |  [out a]  [out b]  [out c]   |
//   |                              |
//   |  [in d]   [in e]   [in f]    |
//   |  [out d]  [out e]  [out f]   |
//   +------------------------------+

#include <vector>

#include "kvhost/Frame.h"

class ContactSheet {
public:
    // For a clip of `frameCount` frames (at least 1) of this size.
    ContactSheet(int frameCount, A_long width, A_long height);

    // Whether frame k is one of the samples.
    bool Samples(int k) const;
    // Places frame k's thumbnails, if it is a sample.
    void Add(int k, const kvhost::Frame& input, const kvhost::Frame& output);

    const kvhost::Frame& sheet() const { return sheet_; }

private:
    void Place(const kvhost::Frame& frame, A_long left, A_long top);

    std::vector<int> samples_;
    A_long thumbWidth_;
    A_long thumbHeight_;
    kvhost::Frame sheet_;
};
