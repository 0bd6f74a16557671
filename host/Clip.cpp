#include "kvhost/Clip.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace kvhost {

Clip::Clip(A_long frameDuration) : frameDuration_(frameDuration) {
    if (frameDuration <= 0) {
        throw std::invalid_argument("a clip's frames must last a positive time");
    }
}

A_long Clip::length() const {
    const std::int64_t length = std::int64_t{frameDuration_} * frameCount();
    return static_cast<A_long>(std::min<std::int64_t>(length, std::numeric_limits<A_long>::max()));
}

int Clip::FrameAt(A_long time) const {
    if (time < 0) {
        return -1;
    }
    const A_long k = time / frameDuration_;
    return k < frameCount() ? static_cast<int>(k) : -1;
}

Clip::Answer Clip::AnswerFor(int k) const {
    if (k < 0 || k >= frameCount()) {
        return Answer::NoPixels;
    }
    if (refused_.count(k)) {
        return Answer::Refused;
    }
    return blank_.count(k) ? Answer::NoPixels : Answer::Pixels;
}

}  // namespace kvhost
