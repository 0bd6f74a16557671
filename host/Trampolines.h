#pragma once

// The C functions the host hands to the effect. Each finds the active
// EffectHost, records the call when a test has the host record, and answers
// it.

#include "kvhost/EffectHost.h"

namespace kvhost {

struct Trampolines {
    static EffectHost& Host();

    // The checkouts of parameters and of the layer's frames (Rendering.cpp).
    static PF_Err PF_CDECL CheckoutParam(PF_ProgPtr effect_ref, A_long index, A_long time,
                                         A_long time_step, A_u_long time_scale, PF_ParamDef* param);
    static PF_Err PF_CDECL CheckinParam(PF_ProgPtr effect_ref, PF_ParamDef* param);

    // Interaction and utility callbacks (EffectHost.cpp).
    static PF_Err PF_CDECL AddParam(PF_ProgPtr effect_ref, A_long index, PF_ParamDef* def);
    static int PF_CDECL Sprintf(A_char* dst, const A_char* format, ...);
    static A_char* PF_CDECL Strcpy(A_char* dst, const A_char* src);

    // The basic suite and the suites it hands out (HostSuites.cpp).
    static SPErr PF_CDECL AcquireSuite(const char* name, A_long version, const void** suite);
    static SPErr PF_CDECL ReleaseSuite(const char* name, A_long version);
    static A_Err PF_CDECL RegisterWithAEGP(void* global_refcon, const A_char* plugin_name,
                                           AEGP_PluginID* plugin_id);
    static PF_Err PF_CDECL AddSupportedPixelFormat(PF_ProgPtr effect_ref, A_long pixel_format);
    static PF_Err PF_CDECL ClearSupportedPixelFormats(PF_ProgPtr effect_ref);
    static PF_Err PF_CDECL Copy(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst,
                                PF_Rect* src_r, PF_Rect* dst_r);
    static A_Err PF_CDECL NewMemHandle(AEGP_PluginID plugin_id, const A_char* what, A_u_long size,
                                       A_long flags, AEGP_MemHandle* handle);
    static A_Err PF_CDECL FreeMemHandle(AEGP_MemHandle handle);
    static A_Err PF_CDECL LockMemHandle(AEGP_MemHandle handle, void** ptr);
    static A_Err PF_CDECL UnlockMemHandle(AEGP_MemHandle handle);
};

}  // namespace kvhost
