#pragma once

// The frames of a layer as the host shows them over time: frame k covers the
// times k * frameDuration up to (k + 1) * frameDuration, in the host's time
// units (1/time_scale second). Times before 0 or past the last frame show an
// empty layer. For tests a frame can be made to answer checkouts with a
// refusal or with a layer without pixels; its own pixels stay as they are.

#include <set>
#include <vector>

#include "kvhost/Frame.h"

namespace kvhost {

class Clip {
public:
    // Throws std::invalid_argument unless frameDuration is positive.
    explicit Clip(A_long frameDuration = 1);

    void Add(Frame frame) { frames_.push_back(std::move(frame)); }

    int frameCount() const { return static_cast<int>(frames_.size()); }
    A_long frameDuration() const { return frameDuration_; }
    // frameCount * frameDuration, at most INT32_MAX.
    A_long length() const;

    Frame& frame(int k) { return frames_.at(static_cast<std::size_t>(k)); }
    const Frame& frame(int k) const { return frames_.at(static_cast<std::size_t>(k)); }

    // The frame shown at `time`, or -1 when the layer is empty there.
    int FrameAt(A_long time) const;

    // What a checkout of frame k answers.
    enum class Answer { Pixels, NoPixels, Refused };
    void Refuse(int k) { refused_.insert(k); }
    void Blank(int k) { blank_.insert(k); }
    Answer AnswerFor(int k) const;

private:
    A_long frameDuration_;
    std::vector<Frame> frames_;
    std::set<int> refused_;
    std::set<int> blank_;
};

}  // namespace kvhost
