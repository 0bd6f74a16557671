#include <cstdint>

#include "Commands.h"
#include "EngineImports.h"
#include "FrameCallbacks.h"
#include "FrameTime.h"
#include "ParamTable.h"
#include "SuiteHandler.h"

namespace {

float Slider(PF_ParamDef* params[], ParamIndex index) {
    return static_cast<float>(params[index]->u.fs_d.value);
}

// Angles and points cross as their raw 16.16 numbers; the engine scales them.
float Fixed(PF_Fixed value) { return static_cast<float>(value); }

// The engine reads the key colour from the host's own record during the call.
void SetEngineParameters(PF_ParamDef* params[]) {
    const PF_LayerDef& input = params[kParamInput]->u.ld;
    const PF_PointDef& center = params[kParamZoomCenter]->u.td;
    kEngine.SetParameters(input.width, input.height, input.rowbytes,
                          Slider(params, kParamVaskIntensity), Slider(params, kParamTraceLength),
                          Slider(params, kParamOscillate), Slider(params, kParamFrequency),
                          Slider(params, kParamPhase), Slider(params, kParamZoomIntensity),
                          Slider(params, kParamDesaturate), Slider(params, kParamWindIntensity),
                          Fixed(params[kParamWindDirection]->u.ad.value),
                          Slider(params, kParamRandomizeZoom), Fixed(center.x_value),
                          Fixed(center.y_value), &params[kParamColor]->u.cd.value,
                          Slider(params, kParamAreaColor));
}

}  // namespace

PF_Err Render(PF_InData* in_data, PF_OutData* /*out_data*/, PF_ParamDef* params[],
              PF_LayerDef* output) {
    SuiteHandler suites(in_data->pica_basicP);
    PF_LayerDef& input = params[kParamInput]->u.ld;
    // Every render, before the sizes are compared: the engine sizes its
    // history from these. A failure shows in Filter_ProcessFrame's result.
    SetEngineParameters(params);

    if (output->width != input.width || output->height != input.height) {
        return suites.WorldTransformSuite1()->copy(in_data->effect_ref, &input, output, nullptr,
                                                   nullptr);
    }
    const FramePosition position = FramePositionOf(*in_data);
    const std::int32_t status = kEngine.ProcessFrame(
        input.data, output->data, input.rowbytes, output->rowbytes, output->width,
        output->height, CheckoutSourceFrame, CheckinSourceFrame, in_data, position.index,
        position.count);
    // The size has just been set, so the engine fails only when it could not
    // hold the frame; its output is then unwritten.
    return status == 0 ? PF_Err_NONE : PF_Err_OUT_OF_MEMORY;
}
