#pragma once

// The engine's fetch and release callbacks: they lend it frames of the
// "Source layer" parameter through the host's checkout. `context` is the
// render command's PF_InData; both run nested in Filter_ProcessFrame, during
// that command, and throw nothing.
//
// Each fetch allocates its own zeroed PF_ParamDef, the host checks the layer
// out into it, and its address is the handle. The pixels stay the host's and
// valid until CheckinSourceFrame hands the record back and deletes it.

#include <cstdint>

#include "KestroVaskLib.h"

// Checks parameter 1 out at current_time + frameOffset * time_step (see
// FrameOffsetTime) with the command's time_step and time_scale.
//  0: a frame; with pixels, the four size outputs are the layer's; without
//     (the layer is empty), width and height are 0, pixels null, scanline
//     untouched. The handle must go to CheckinSourceFrame.
// -1: the host refused, or no record could be allocated; the record is
//     already freed and width, height, scanline and pixels are untouched.
std::int32_t FILTER_CALL CheckoutSourceFrame(void* context, std::int32_t frameOffset,
                                             std::int32_t* width, std::int32_t* height,
                                             std::int32_t* scanline, PF_Pixel** pixels,
                                             void** handle) noexcept;

// Checks the record in and deletes it, whatever the host answered: 0, or -1
// when the host reported an error.
std::int32_t FILTER_CALL CheckinSourceFrame(void* context, void* handle) noexcept;
