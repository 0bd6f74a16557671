#pragma once

// The frames of a layer as the host shows them over time: frame k covers the
// times k * frameDuration up to (k + 1) * frameDuration, in the host's time
// units (1/time_scale second). Times before 0 or past the last frame show an
// empty layer. A clip holds its frames, or has them made on demand by a
// FrameSource. For tests a frame can be made to answer checkouts with a
// refusal or with a layer without pixels; its own pixels stay as they are.

#include <memory>
#include <set>
#include <vector>

#include "kvhost/Frame.h"
#include "kvhost/FrameSource.h"

namespace kvhost {

class Clip {
public:
    // Throws std::invalid_argument unless frameDuration is positive.
    explicit Clip(A_long frameDuration = 1);
    // `frameCount` frames made by `source` when asked for; Add is not for such
    // a clip, nor frame(k).
    Clip(int frameCount, std::shared_ptr<FrameSource> source, A_long frameDuration = 1);

    void Add(Frame frame) { frames_.push_back(std::move(frame)); }

    int frameCount() const { return source_ ? sourceFrames_ : static_cast<int>(frames_.size()); }
    A_long frameDuration() const { return frameDuration_; }
    // frameCount * frameDuration, at most INT32_MAX.
    A_long length() const;

    Frame& frame(int k) { return frames_.at(static_cast<std::size_t>(k)); }
    const Frame& frame(int k) const { return frames_.at(static_cast<std::size_t>(k)); }
    // Frame k, held or made, alive while the caller holds it. Throws
    // std::out_of_range outside the clip, and what the source throws.
    std::shared_ptr<Frame> Lend(int k);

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
    std::shared_ptr<FrameSource> source_;
    int sourceFrames_ = 0;
    std::set<int> refused_;
    std::set<int> blank_;
};

}  // namespace kvhost
