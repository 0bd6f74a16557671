#pragma once

// The callback tables the host hands in with PF_InData. Every callback is
// cdecl and valid only during the command that carries it.

#include "hostsdk/ParamDef.h"

#pragma pack(push, 2)

typedef struct PF_InteractCallbacks {
    // Fills `param` with parameter `param_index` at `what_time` (in units of
    // 1/time_scale second); a layer's pixels stay the host's until checkin_param.
    PF_Err(PF_CDECL* checkout_param)(PF_ProgPtr effect_ref, A_long param_index, A_long what_time,
                                     A_long time_step, A_u_long time_scale, PF_ParamDef* param);
    PF_Err(PF_CDECL* checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
    // Index -1 appends. The host copies what it needs from `def` during the call.
    PF_Err(PF_CDECL* add_param)(PF_ProgPtr effect_ref, A_long index, PF_ParamDef* def);
    PF_UnusedProc abort;
    PF_UnusedProc progress;
    PF_UnusedProc register_ui;
    PF_UnusedProc checkout_layer_audio;
    PF_UnusedProc checkin_layer_audio;
    PF_UnusedProc get_audio_data;
    A_long reserved_str[3];
    A_long reserved[10];
} PF_InteractCallbacks;

typedef struct PF_ANSICallbacks {
    // atan atan2 ceil cos exp fabs floor fmod hypot log log10 pow sin sqrt tan
    PF_UnusedProc math_procs[15];
    // No bound on `dst`: the caller makes sure the result fits.
    int(PF_CDECL* sprintf)(A_char* dst, const A_char* format, ...);
    A_char*(PF_CDECL* strcpy)(A_char* dst, const A_char* src);
    PF_UnusedProc inverse_trig_procs[2];  // asin acos
    A_long ansi_procs[1];
} PF_ANSICallbacks;

typedef struct PF_UtilCallbacks {
    PF_UnusedProc procs[27];  // sampling, world and colour helpers; 15 is get_platform_refs
    PF_ANSICallbacks ansi;
    PF_UnusedProc colorCB[8];
    PF_UnusedProc more_procs[15];
    A_long reserved[1];
} PF_UtilCallbacks;

#pragma pack(pop)

static_assert(offsetof(PF_InteractCallbacks, checkout_param) == 0, "PF_InteractCallbacks layout");
static_assert(offsetof(PF_InteractCallbacks, checkin_param) == PF_ABI(4, 8),
              "PF_InteractCallbacks layout");
static_assert(offsetof(PF_InteractCallbacks, add_param) == PF_ABI(8, 16),
              "PF_InteractCallbacks layout");
static_assert(offsetof(PF_InteractCallbacks, reserved_str) == PF_ABI(36, 72),
              "PF_InteractCallbacks layout");
static_assert(sizeof(PF_InteractCallbacks) == PF_ABI(88, 124), "PF_InteractCallbacks size");

static_assert(offsetof(PF_UtilCallbacks, ansi) == PF_ABI(108, 216), "PF_UtilCallbacks layout");
static_assert(offsetof(PF_UtilCallbacks, ansi.sprintf) == PF_ABI(168, 336),
              "PF_UtilCallbacks layout");
static_assert(offsetof(PF_UtilCallbacks, ansi.strcpy) == PF_ABI(172, 344),
              "PF_UtilCallbacks layout");
static_assert(offsetof(PF_UtilCallbacks, colorCB) == PF_ABI(188, 372), "PF_UtilCallbacks layout");
static_assert(sizeof(PF_UtilCallbacks) == PF_ABI(284, 560), "PF_UtilCallbacks size");
