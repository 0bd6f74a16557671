#pragma once

// Frames that a clip makes when they are asked for (decoded from files, drawn)
// rather than holds. Lend may be called from the host's thread while other
// threads prepare frames; a source serves it from any thread.

#include <memory>

#include "kvhost/Frame.h"

namespace kvhost {

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Frame k of the clip, 0 <= k < its frame count, alive for as long as the
    // caller holds it. Throws when the frame cannot be made.
    virtual std::shared_ptr<Frame> Lend(int k) = 0;
};

}  // namespace kvhost
