#pragma once

// The host's 8-bit pixel and its rectangle.

#include "hostsdk/Basics.h"

// Same guard and layout as the engine's public header, so both may be included.
#ifndef PF_PIXEL_DECLARED
#define PF_PIXEL_DECLARED
typedef struct PF_Pixel {
    uint8_t alpha;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
} PF_Pixel;
#endif

static_assert(sizeof(PF_Pixel) == 4 && alignof(PF_Pixel) == 1, "PF_Pixel: 4 bytes, byte aligned");
static_assert(offsetof(PF_Pixel, alpha) == 0 && offsetof(PF_Pixel, red) == 1 &&
                  offsetof(PF_Pixel, green) == 2 && offsetof(PF_Pixel, blue) == 3,
              "PF_Pixel: alpha, red, green, blue");

#pragma pack(push, 2)
typedef struct PF_Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
} PF_Rect;
#pragma pack(pop)

static_assert(sizeof(PF_Rect) == 8, "PF_Rect size");
