/*
 * Declares the record the host fills and hands to the entry point with every command. The 2-byte
 * packing puts each field where a 32-bit Windows host puts it when pointers are 4 bytes, and at
 * the native offsets when they are 8. The static_asserts pin both layouts, so a field added,
 * removed or resized anywhere breaks the build rather than the effect.
 */
#pragma once

// What the host tells the effect with every command. The plug-in only reads it.

#include "hostsdk/Callbacks.h"
#include "hostsdk/Sound.h"

// Only declared, so pica_basicP can be a pointer without this header needing the suite's layout.
struct SPBasicSuite;

#pragma pack(push, 2)

typedef struct PF_RationalScale {
    A_long num;
    A_u_long den;
} PF_RationalScale;

typedef struct PF_InData {
    PF_InteractCallbacks inter;
    PF_UtilCallbacks* utils;
    PF_ProgPtr effect_ref;
    A_long quality;
    struct {
        A_short major;
        A_short minor;
    } version;
    A_long serial_num;
    A_long appl_id;  // four-character code of the host application
    A_long num_params;
    A_long reserved;
    A_long what_cpu;
    A_long what_fpu;
    void* qd_globals;
    // One frame of a clip spans time_step units. For example, with a time_step of 20, a
    // current_time of 60 is frame 3.
    A_long current_time;  // times in units of 1/time_scale second
    A_long time_step;
    A_long total_time;
    A_long local_time_step;
    A_u_long time_scale;
    A_long field;
    A_long shutter_angle;
    A_long width;
    A_long height;
    PF_Rect extent_hint;
    A_long output_origin_x;
    A_long output_origin_y;
    PF_RationalScale downsample_x;
    PF_RationalScale downsample_y;
    PF_RationalScale pixel_aspect_ratio;
    A_long in_flags;
    void* global_data;
    void* sequence_data;
    void* frame_data;
    A_long start_sampL;
    A_long dur_sampL;
    A_long total_sampL;
    PF_SoundWorld src_snd;
    SPBasicSuite* pica_basicP;  // null when the host offers no suites
    A_long pre_effect_source_origin_x;
    A_long pre_effect_source_origin_y;
    A_long shutter_phase;
} PF_InData;

#pragma pack(pop)

// The embedded callback table is 124 bytes on 64-bit targets, so utils starts at 124, which is not
// a multiple of 8.
static_assert(offsetof(PF_InData, inter) == 0, "PF_InData layout");
static_assert(offsetof(PF_InData, utils) == PF_ABI(88, 124), "PF_InData layout");
static_assert(offsetof(PF_InData, effect_ref) == PF_ABI(92, 132), "PF_InData layout");
static_assert(offsetof(PF_InData, quality) == PF_ABI(96, 140), "PF_InData layout");
static_assert(offsetof(PF_InData, appl_id) == PF_ABI(108, 152), "PF_InData layout");
static_assert(offsetof(PF_InData, qd_globals) == PF_ABI(128, 172), "PF_InData layout");
static_assert(offsetof(PF_InData, current_time) == PF_ABI(132, 180), "PF_InData layout");
static_assert(offsetof(PF_InData, time_step) == PF_ABI(136, 184), "PF_InData layout");
static_assert(offsetof(PF_InData, total_time) == PF_ABI(140, 188), "PF_InData layout");
static_assert(offsetof(PF_InData, time_scale) == PF_ABI(148, 196), "PF_InData layout");
static_assert(offsetof(PF_InData, extent_hint) == PF_ABI(168, 216), "PF_InData layout");
static_assert(offsetof(PF_InData, downsample_x) == PF_ABI(184, 232), "PF_InData layout");
static_assert(offsetof(PF_InData, in_flags) == PF_ABI(208, 256), "PF_InData layout");
static_assert(offsetof(PF_InData, global_data) == PF_ABI(212, 260), "PF_InData layout");
static_assert(offsetof(PF_InData, start_sampL) == PF_ABI(224, 284), "PF_InData layout");
static_assert(offsetof(PF_InData, src_snd) == PF_ABI(236, 296), "PF_InData layout");
// Under the 2-byte packing, pica_basicP follows src_snd with no padding, so on 32-bit it sits at
// 258, which is not a multiple of 4.
static_assert(offsetof(PF_InData, pica_basicP) == PF_ABI(258, 322), "PF_InData layout");
static_assert(offsetof(PF_InData, pre_effect_source_origin_x) == PF_ABI(262, 330),
              "PF_InData layout");
static_assert(offsetof(PF_InData, shutter_phase) == PF_ABI(270, 338), "PF_InData layout");
// Neither size is a multiple of 4. A record placed after another type needs explicit alignment, as
// EffectHost gives its records.
static_assert(sizeof(PF_InData) == PF_ABI(274, 342), "PF_InData size");
