/*
 * Answers the about command by writing the plug-in's about text into return_msg.
 */
#include "Commands.h"
#include "PluginInfo.h"
#include "ReturnMessage.h"

PF_Err About(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* /*params*/[],
             PF_LayerDef* /*output*/) {
    WriteReturnMessage(in_data, out_data, kAboutText);
    return PF_Err_NONE;
}
