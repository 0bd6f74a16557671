// The effect's parameters, the layer it is applied to, the checkouts of that
// layer's frames and the render command.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "Trampolines.h"

namespace kvhost {

namespace {

// What a host answers for a frame it cannot produce.
constexpr PF_Err kRefusal = PF_Err_OUT_OF_MEMORY;

}  // namespace

void EffectHost::SetLayer(Clip clip) {
    layer_ = std::move(clip);
    in_.time_step = layer_->frameDuration();
    in_.total_time = layer_->length();
}

Clip& EffectHost::layer() {
    if (!layer_) {
        throw std::logic_error("the host has no layer yet");
    }
    return *layer_;
}

PF_ParamDef& EffectHost::Param(A_long index) {
    if (index == 0) {
        return input_;
    }
    if (index < 0 || static_cast<std::size_t>(index) > addedParams_.size()) {
        throw std::out_of_range("no parameter " + std::to_string(index));
    }
    return addedParams_[static_cast<std::size_t>(index) - 1];
}

PF_ParamDef& EffectHost::Param(const std::string& name) {
    for (PF_ParamDef& def : addedParams_) {
        if (name == std::string(def.name, strnlen(def.name, sizeof def.name))) {
            return def;
        }
    }
    throw std::out_of_range("no parameter named " + name);
}

std::vector<PF_ParamDef*> EffectHost::ParamList() {
    std::vector<PF_ParamDef*> list{&input_};
    for (PF_ParamDef& def : addedParams_) {
        list.push_back(&def);
    }
    return list;
}

PF_Err EffectHost::Render(Frame& input, Frame& output) {
    input_.u.ld = input.World();
    PF_EffectWorld world = output.World();
    std::vector<PF_ParamDef*> params = ParamList();
    lendFailure_ = nullptr;
    cancelled_ = false;
    const PF_Err err = Send(PF_Cmd_RENDER, params.data(), &world);
    if (lendFailure_) {
        std::rethrow_exception(std::exchange(lendFailure_, nullptr));
    }
    return (cancelled_ && err == PF_Err_NONE) ? PF_Err_INTERRUPT_CANCEL : err;
}

PF_Err EffectHost::RenderFrame(int k, Frame& output) {
    Clip& clip = layer();
    const std::int64_t time = std::int64_t{k} * clip.frameDuration();
    in_.current_time = static_cast<A_long>(std::clamp<std::int64_t>(
        time, std::numeric_limits<A_long>::min(), std::numeric_limits<A_long>::max()));
    const std::shared_ptr<Frame> input = clip.Lend(k);
    return Render(*input, output);
}

// A parameter at any time is its one value; a layer parameter shows the layer.
PF_Err EffectHost::CheckOut(A_long index, A_long time, PF_ParamDef& param,
                            std::shared_ptr<Frame>& lent) {
    if (index < 0 || static_cast<std::size_t>(index) > addedParams_.size()) {
        return PF_Err_INVALID_INDEX;
    }
    param = Param(index);
    if (param.param_type != PF_Param_LAYER) {
        return PF_Err_NONE;
    }
    if (!layer_) {
        return PF_Err_INVALID_INDEX;
    }
    std::memset(&param.u.ld, 0, sizeof param.u.ld);
    const int k = layer_->FrameAt(time);
    switch (layer_->AnswerFor(k)) {
        case Clip::Answer::Refused:
            return kRefusal;
        case Clip::Answer::NoPixels:
            return PF_Err_NONE;
        case Clip::Answer::Pixels:
            break;
    }
    // Once cancelled, for the rest of the render: the effect goes on asking.
    if (cancelled_ || (aborted_ && aborted_())) {
        cancelled_ = true;
        return PF_Err_INTERRUPT_CANCEL;
    }
    try {
        lent = layer_->Lend(k);
    } catch (...) {
        if (!lendFailure_) lendFailure_ = std::current_exception();
        return kRefusal;
    }
    param.u.ld = lent->World();
    return PF_Err_NONE;
}

PF_Err Trampolines::CheckoutParam(PF_ProgPtr effect_ref, A_long index, A_long time,
                                  A_long time_step, A_u_long time_scale, PF_ParamDef* param) {
    EffectHost& host = Host();
    // A line for each of the many checkouts of a render only when recording.
    if (host.recording()) {
        const bool reused = host.checkedOut_.count(param) != 0;
        host.Record("checkout_param(" + std::to_string(index) + ", " + std::to_string(time) +
                    ", " + std::to_string(time_step) + ", " + std::to_string(time_scale) + ")" +
                    host.Tag(effect_ref) + (reused ? " [record already checked out]" : ""));
    }
    std::shared_ptr<Frame> lent;
    const PF_Err err = host.CheckOut(index, time, *param, lent);
    if (err == PF_Err_NONE) {
        host.checkedOut_[param] = {param->u.ld.data, std::move(lent)};
    }
    return err;
}

// The record is read back, so that one freed before its check-in shows under
// the sanitizers. A failing check-in still ends the checkout.
PF_Err Trampolines::CheckinParam(PF_ProgPtr effect_ref, PF_ParamDef* param) {
    EffectHost& host = Host();
    const auto lent = host.checkedOut_.find(param);
    const char* misuse = "";
    if (lent == host.checkedOut_.end()) {
        misuse = " [not checked out]";
    } else if (param->u.ld.data != lent->second.pixels) {
        misuse = " [record changed]";
    }
    if (host.recording()) host.Record("checkin_param()" + host.Tag(effect_ref) + misuse);
    if (lent == host.checkedOut_.end()) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    host.checkedOut_.erase(lent);
    return host.FailureOf("checkin_param");
}

}  // namespace kvhost
