#include "Commands.h"

// Not wired to the engine yet: answers without touching the output.
PF_Err Render(PF_InData* /*in_data*/, PF_OutData* /*out_data*/, PF_ParamDef* /*params*/[],
              PF_LayerDef* /*output*/) {
    return PF_Err_NONE;
}
