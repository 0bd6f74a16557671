/*
 * A clip is a run of frames of equal duration, held in frames_ or lent by a FrameSource. Frame k
 * covers the times from k*frameDuration up to (k+1)*frameDuration. FrameAt maps a time to an
 * index, Lend hands the frame out, and AnswerFor tells the host how to answer a checkout of that
 * index from the refused_ and blank_ sets.
 */
#include "kvhost/Clip.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace kvhost {

Clip::Clip(A_long frameDuration) : frameDuration_(frameDuration) {
    // FrameAt divides by this duration, so zero or a negative value is rejected here.
    if (frameDuration <= 0) {
        throw std::invalid_argument("a clip's frames must last a positive time");
    }
}

Clip::Clip(int frameCount, std::shared_ptr<FrameSource> source, A_long frameDuration)
    : Clip(frameDuration) {
    if (frameCount < 0 || !source) {
        throw std::invalid_argument("a clip made on demand needs a source and a frame count");
    }
    source_ = std::move(source);
    sourceFrames_ = frameCount;
}

std::shared_ptr<Frame> Clip::Lend(int k) {
    if (k < 0 || k >= frameCount()) {
        throw std::out_of_range("no frame " + std::to_string(k) + " in the clip");
    }
    if (source_) {
        return source_->Lend(k);
    }
    // Held frames live as long as the clip: the pointer owns nothing.
    return std::shared_ptr<Frame>(std::shared_ptr<Frame>(), &frames_[static_cast<std::size_t>(k)]);
}

A_long Clip::length() const {
    // The product is formed in 64 bits and clamped, so a long clip reports the largest A_long
    // rather than wrapping.
    const std::int64_t length = std::int64_t{frameDuration_} * frameCount();
    return static_cast<A_long>(std::min<std::int64_t>(length, std::numeric_limits<A_long>::max()));
}

int Clip::FrameAt(A_long time) const {
    if (time < 0) {
        return -1;
    }
    // With a duration of 10, time 25 gives frame 2, and any time at or past the last frame's end
    // gives -1.
    const A_long k = time / frameDuration_;
    return k < frameCount() ? static_cast<int>(k) : -1;
}

Clip::Answer Clip::AnswerFor(int k) const {
    if (k < 0 || k >= frameCount()) {
        return Answer::NoPixels;
    }
    // Refusal is checked before blankness, so an index in both sets is refused.
    if (refused_.count(k)) {
        return Answer::Refused;
    }
    return blank_.count(k) ? Answer::NoPixels : Answer::Pixels;
}

}  // namespace kvhost
