#pragma once

// A host image ("world"): `height` rows of `width` PF_Pixels, row j starting
// j * rowbytes bytes after `data`. The host owns the pixels.

#include "hostsdk/Pixel.h"

#pragma pack(push, 2)
typedef struct PF_LayerDef {
    A_long reserved0;
    A_long reserved1;
    A_long world_flags;
    PF_Pixel* data;
    A_long rowbytes;
    A_long width;
    A_long height;
    PF_Rect extent_hint;
    A_long platform_ref;
    A_long reserved[8];
    A_long dephault;  // as a layer parameter's default: PF_LayerDefault_MYSELF
} PF_LayerDef;
#pragma pack(pop)

typedef PF_LayerDef PF_EffectWorld;

static_assert(offsetof(PF_LayerDef, world_flags) == 8, "PF_LayerDef layout");
static_assert(offsetof(PF_LayerDef, data) == 12, "PF_LayerDef layout");
static_assert(offsetof(PF_LayerDef, rowbytes) == PF_ABI(16, 20), "PF_LayerDef layout");
static_assert(offsetof(PF_LayerDef, width) == PF_ABI(20, 24), "PF_LayerDef layout");
static_assert(offsetof(PF_LayerDef, height) == PF_ABI(24, 28), "PF_LayerDef layout");
static_assert(offsetof(PF_LayerDef, extent_hint) == PF_ABI(28, 32), "PF_LayerDef layout");
static_assert(offsetof(PF_LayerDef, platform_ref) == PF_ABI(36, 40), "PF_LayerDef layout");
static_assert(offsetof(PF_LayerDef, reserved) == PF_ABI(40, 44), "PF_LayerDef layout");
static_assert(offsetof(PF_LayerDef, dephault) == PF_ABI(72, 76), "PF_LayerDef layout");
static_assert(sizeof(PF_LayerDef) == PF_ABI(76, 80), "PF_LayerDef size");
