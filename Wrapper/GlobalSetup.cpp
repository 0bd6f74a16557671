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
    const AEGP_UtilitySuite11* utility = nullptr;
    AcquireHostSuite(in_data, out_data, kAEGPUtilitySuite, kAEGPUtilitySuiteVersion11, nullptr,
                     &utility);
    if (!utility) {
        return;
    }
    utility->AEGP_RegisterWithAEGP(nullptr, kPluginName, &pluginId);
    ReleaseHostSuite(in_data, out_data, kAEGPUtilitySuite, kAEGPUtilitySuiteVersion11, nullptr);
}

void DeclarePixelFormats(PF_InData* in_data, PF_OutData* out_data) {
    const PF_PixelFormatSuite1* formats = nullptr;
    AcquireHostSuite(in_data, out_data, kPFPixelFormatSuite, kPFPixelFormatSuiteVersion1, nullptr,
                     &formats);
    if (!formats) {
        return;
    }
    formats->ClearSupportedPixelFormats(in_data->effect_ref);
    for (const A_long format : kPremierePixelFormats) {
        formats->AddSupportedPixelFormat(in_data->effect_ref, format);
    }
    ReleaseHostSuite(in_data, out_data, kPFPixelFormatSuite, kPFPixelFormatSuiteVersion1, nullptr);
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
