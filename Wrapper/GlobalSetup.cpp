#include "Commands.h"
#include "EngineImports.h"
#include "PluginGlobals.h"
#include "PluginInfo.h"
#include "SuiteAccess.h"

AEGP_PluginID pluginId = 0;

namespace {

// The 8-bit four-channel layouts offered to Premiere Pro, in the order
// declared (bytes in memory: V U y a, B G r a, v u y a, b g r a).
constexpr A_long kPremierePixelFormats[] = {0x61795556, 0x61724742, 0x61797576, 0x61726762};

void RegisterWithHost(PF_InData* in_data, PF_OutData* out_data) {
    const ScopedSuite<AEGP_UtilitySuite11> utility(in_data, out_data, kAEGPUtilitySuite,
                                                   kAEGPUtilitySuiteVersion11);
    if (utility) {
        utility->AEGP_RegisterWithAEGP(nullptr, kPluginName, &pluginId);
    }
}

void DeclarePixelFormats(PF_InData* in_data, PF_OutData* out_data) {
    const ScopedSuite<PF_PixelFormatSuite1> formats(in_data, out_data, kPFPixelFormatSuite,
                                                    kPFPixelFormatSuiteVersion1);
    if (!formats) {
        return;
    }
    formats->ClearSupportedPixelFormats(in_data->effect_ref);
    for (const A_long format : kPremierePixelFormats) {
        formats->AddSupportedPixelFormat(in_data->effect_ref, format);
    }
}

}  // namespace

// Every step goes ahead whatever the one before reported: a host without a
// suite still gets a working effect.
PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* /*params*/[],
                   PF_LayerDef* /*output*/) {
    RegisterWithHost(in_data, out_data);
    kEngine.InitPlugin(0);
    out_data->my_version = kPluginVersion;
    if (in_data->appl_id == PF_FourCharCode("PPro")) {
        DeclarePixelFormats(in_data, out_data);
    }
    return PF_Err_NONE;
}
