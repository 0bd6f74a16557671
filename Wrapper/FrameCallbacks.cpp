/*
 * Implements the engine's source-frame callbacks over the host's parameter checkout. Each fetch
 * heap-allocates a record, checks the Source layer out into it at an offset time, and returns the
 * record's address as the handle. The release later checks that handle in and deletes it.
 */
#include "FrameCallbacks.h"

#include <cstring>
#include <new>

#include "FrameTime.h"
#include "ParamTable.h"
#include "hostsdk/InData.h"

namespace {

// The only two results either callback returns.
constexpr std::int32_t kDelivered = 0;
constexpr std::int32_t kFailed = -1;

}  // namespace

std::int32_t FILTER_CALL CheckoutSourceFrame(void* context, std::int32_t frameOffset,
                                             std::int32_t* width, std::int32_t* height,
                                             std::int32_t* scanline, PF_Pixel** pixels,
                                             void** handle) noexcept {
    // An exception would have to cross the engine's C frames: a missing
    // record is a refused fetch instead.
    PF_ParamDef* record = new (std::nothrow) PF_ParamDef;
    *handle = record;
    // *handle is already written, so a failed allocation leaves it null when -1 goes back.
    if (!record) {
        return kFailed;
    }
    std::memset(record, 0, sizeof *record);

    const PF_InData& in_data = *static_cast<const PF_InData*>(context);
    // With current_time 200, frameOffset -3 and time_step 100, the checkout asks for time -100.
    const A_long time = FrameOffsetTime(in_data.current_time, frameOffset, in_data.time_step);
    if (in_data.inter.checkout_param(in_data.effect_ref, kParamSourceLayer, time,
                                     in_data.time_step, in_data.time_scale,
                                     record) != PF_Err_NONE) {
        delete record;
        return kFailed;
    }
    const PF_LayerDef& layer = record->u.ld;
    // A null data pointer marks an empty layer: 0 is still returned, so the engine holds a handle
    // it must release.
    if (layer.data) {
        *width = layer.width;
        *height = layer.height;
        *pixels = layer.data;
        *scanline = layer.rowbytes;
    } else {
        *width = 0;
        *height = 0;
        *pixels = nullptr;
    }
    return kDelivered;
}

std::int32_t FILTER_CALL CheckinSourceFrame(void* context, void* handle) noexcept {
    const PF_InData& in_data = *static_cast<const PF_InData*>(context);
    PF_ParamDef* record = static_cast<PF_ParamDef*>(handle);
    const PF_Err err = in_data.inter.checkin_param(in_data.effect_ref, record);
    // The record is deleted even when the checkin fails, so it never outlives this call.
    delete record;
    return err == PF_Err_NONE ? kDelivered : kFailed;
}
