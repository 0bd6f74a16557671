#pragma once

// The audio block at the end of PF_InData and PF_OutData; effects here leave
// it alone, but its size places the fields after it.

#include "hostsdk/Basics.h"

#pragma pack(push, 2)
typedef struct PF_SoundWorld {
    double rate;
    A_short num_channels;
    A_short format;
    A_short sample_size;
    A_long num_samples;
    void* dataP;
} PF_SoundWorld;
#pragma pack(pop)

static_assert(sizeof(PF_SoundWorld) == PF_ABI(22, 26), "PF_SoundWorld size");
