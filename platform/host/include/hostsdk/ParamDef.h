/*
 * Mirrors the host's parameter record: a 56-byte header of id or change flags, UI size, type, name
 * and flags, then a 92-byte union of per-type bodies, 148 bytes under 2-byte packing on both ABIs.
 * The static_asserts pin each offset that host and plug-in both touch. Only the layer body's
 * fields after `data` differ between the ABIs, shifting by four bytes, so `data` is 4 bytes wide
 * in one and 8 in the other.
 */
#pragma once

// One effect parameter: its definition when added, its value when the host
// hands it to a command or a checkout. Which member of `u` is live follows
// `param_type`.

#include "hostsdk/LayerDef.h"

#pragma pack(push, 2)

// 80 bytes: two doubles (16), the description (32), five floats (20), two shorts (4), the flag
// word (4) and the tolerance (4).
typedef struct PF_FloatSliderDef {
    // The current value is a double although its limits and default are floats.
    double value;
    double phase;
    A_char value_desc[32];
    float valid_min;
    float valid_max;
    float slider_min;
    float slider_max;
    float dephault;
    A_short precision;
    A_short display_flags;
    A_u_long fs_flags;
    float curve_tolerance;
} PF_FloatSliderDef;

typedef struct PF_PointDef {
    PF_Fixed x_value;
    PF_Fixed y_value;
    // Pads restrict_bounds to offset 11 so the defaults start 4-aligned at 12 and the whole body
    // is 20 bytes.
    A_char reserved[3];
    A_char restrict_bounds;
    PF_Fixed x_dephault;
    PF_Fixed y_dephault;
} PF_PointDef;

typedef struct PF_AngleDef {
    PF_Fixed value;  // degrees
    PF_Fixed dephault;
} PF_AngleDef;

// Two 4-byte pixels, 8 bytes, the same size as the angle body.
typedef struct PF_ColorDef {
    PF_Pixel value;
    PF_Pixel dephault;
} PF_ColorDef;

// Not used by the plug-in; it is the largest member and so sizes the union.
typedef struct PF_FixedSliderDef {
    // 4 + 32 + 32 + 5 × 4 + 2 + 2 = 92 bytes, the size the union takes.
    PF_Fixed value;
    A_char value_str[32];
    A_char value_desc[32];
    PF_Fixed valid_min;
    PF_Fixed valid_max;
    PF_Fixed slider_min;
    PF_Fixed slider_max;
    PF_Fixed dephault;
    A_short precision;
    A_short display_flags;
} PF_FixedSliderDef;

// Its size is that of its largest member, the fixed slider, so every body fits within the same 92
// bytes at offset 56.
typedef union PF_ParamDefUnion {
    PF_LayerDef ld;
    PF_FixedSliderDef fd;
    PF_FloatSliderDef fs_d;
    PF_PointDef td;
    PF_AngleDef ad;
    PF_ColorDef cd;
} PF_ParamDefUnion;

// Header fields run to offset 56; u fills 56 to 148.
typedef struct PF_ParamDef {
    union {
        A_long id;  // set in a definition
        A_long change_flags;
    } uu;
    A_long ui_flags;
    A_short ui_width;
    A_short ui_height;
    // Decides which member of u the code may read.
    PF_ParamType param_type;
    A_char name[32];  // 31 characters and the terminating zero
    A_long flags;
    A_long unused;
    PF_ParamDefUnion u;
} PF_ParamDef;

#pragma pack(pop)

// An unsized array of pointers: the host supplies the pointers and their count, and the type
// itself records no length.
typedef PF_ParamDef* PF_ParamList[];

static_assert(sizeof(PF_FloatSliderDef) == 80, "PF_FloatSliderDef size");
static_assert(sizeof(PF_PointDef) == 20, "PF_PointDef size");
static_assert(sizeof(PF_AngleDef) == 8 && sizeof(PF_ColorDef) == 8, "angle, colour sizes");
static_assert(sizeof(PF_FixedSliderDef) == 92, "PF_FixedSliderDef size");
// Equal to PF_FixedSliderDef's 92 bytes, so any larger body would break the whole record's size.
static_assert(sizeof(PF_ParamDefUnion) == 92, "PF_ParamDef::u size");

static_assert(offsetof(PF_ParamDef, uu.id) == 0, "PF_ParamDef layout");
static_assert(offsetof(PF_ParamDef, ui_flags) == 4, "PF_ParamDef layout");
static_assert(offsetof(PF_ParamDef, ui_width) == 8, "PF_ParamDef layout");
static_assert(offsetof(PF_ParamDef, ui_height) == 10, "PF_ParamDef layout");
static_assert(offsetof(PF_ParamDef, param_type) == 12, "PF_ParamDef layout");
static_assert(offsetof(PF_ParamDef, name) == 16, "PF_ParamDef layout");
static_assert(offsetof(PF_ParamDef, flags) == 48, "PF_ParamDef layout");
static_assert(offsetof(PF_ParamDef, unused) == 52, "PF_ParamDef layout");
static_assert(offsetof(PF_ParamDef, u) == 56, "PF_ParamDef layout");
static_assert(sizeof(PF_ParamDef) == 148, "PF_ParamDef size");

// The layer body starts at 56, so its data field lies 12 bytes into it.
static_assert(offsetof(PF_ParamDef, u.ld.data) == 68, "u.ld layout");
static_assert(offsetof(PF_ParamDef, u.ld.rowbytes) == PF_ABI(72, 76), "u.ld layout");
static_assert(offsetof(PF_ParamDef, u.ld.width) == PF_ABI(76, 80), "u.ld layout");
static_assert(offsetof(PF_ParamDef, u.ld.height) == PF_ABI(80, 84), "u.ld layout");
static_assert(offsetof(PF_ParamDef, u.ld.dephault) == PF_ABI(128, 132), "u.ld layout");

// The double value starts at 56, which is 8-aligned even under 2-byte packing.
static_assert(offsetof(PF_ParamDef, u.fs_d.value) == 56, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.phase) == 64, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.value_desc) == 72, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.valid_min) == 104, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.valid_max) == 108, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.slider_min) == 112, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.slider_max) == 116, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.dephault) == 120, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.precision) == 124, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.display_flags) == 126, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.fs_flags) == 128, "u.fs_d layout");
static_assert(offsetof(PF_ParamDef, u.fs_d.curve_tolerance) == 132, "u.fs_d layout");

static_assert(offsetof(PF_ParamDef, u.td.x_value) == 56, "u.td layout");
static_assert(offsetof(PF_ParamDef, u.td.y_value) == 60, "u.td layout");
static_assert(offsetof(PF_ParamDef, u.td.reserved) == 64, "u.td layout");
static_assert(offsetof(PF_ParamDef, u.td.restrict_bounds) == 67, "u.td layout");
static_assert(offsetof(PF_ParamDef, u.td.x_dephault) == 68, "u.td layout");
static_assert(offsetof(PF_ParamDef, u.td.y_dephault) == 72, "u.td layout");

static_assert(offsetof(PF_ParamDef, u.ad.value) == 56, "u.ad layout");
static_assert(offsetof(PF_ParamDef, u.ad.dephault) == 60, "u.ad layout");
static_assert(offsetof(PF_ParamDef, u.cd.value) == 56, "u.cd layout");
static_assert(offsetof(PF_ParamDef, u.cd.dephault) == 60, "u.cd layout");

// fd.value fills 56 to 60; the two 32-byte strings follow.
static_assert(offsetof(PF_ParamDef, u.fd.value_str) == 60, "u.fd layout");
static_assert(offsetof(PF_ParamDef, u.fd.value_desc) == 92, "u.fd layout");
static_assert(offsetof(PF_ParamDef, u.fd.valid_min) == 124, "u.fd layout");
// valid_min at 124 plus four 4-byte limits reaches the default at 140.
static_assert(offsetof(PF_ParamDef, u.fd.dephault) == 140, "u.fd layout");
static_assert(offsetof(PF_ParamDef, u.fd.precision) == 144, "u.fd layout");
static_assert(offsetof(PF_ParamDef, u.fd.display_flags) == 146, "u.fd layout");
