#pragma once

// Host time counted in frames. The host measures time in units of
// 1/time_scale second, and one frame of the layer lasts time_step units (a
// negative step plays the layer backwards).

#include "hostsdk/InData.h"

struct FramePosition {
    A_long index;  // current_time / time_step, truncated toward zero, sign kept
    A_long count;  // |total_time / time_step|, truncated toward zero
};

// Where the command's current time lies, for the engine's frameIndex and
// frameCount. Quotients beyond the 32-bit range (INT_MIN / -1, or the
// magnitude of INT_MIN / 1) saturate at INT32_MAX. A time_step of 0 measures
// no frames: the result is index 0 of 1, so the engine clamps every trail
// frame to the current one, and each checkout asks for current_time.
FramePosition FramePositionOf(const PF_InData& in_data);

// current_time + frameOffset * time_step, saturated to the 32-bit range: a
// time past either end stays past it rather than wrapping round into the
// layer.
A_long FrameOffsetTime(A_long currentTime, A_long frameOffset, A_long timeStep);
