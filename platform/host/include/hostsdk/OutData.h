/*
 * Declares the block an effect fills in to answer the host after a command, laid out byte for byte
 * as the host reads it. Packing at 2 bytes and the static_asserts fix each field's offset for both
 * pointer sizes: PF_ABI's first value fits 4-byte pointers, its second 8-byte ones. A change to a
 * field's order or type then fails to compile instead of misplacing data.
 */
#pragma once

// What the effect tells the host back from a command.

#include "hostsdk/Sound.h"

#pragma pack(push, 2)
// 2-byte packing lets global_data sit at 36 with no padding to 40.
typedef struct PF_OutData {
    A_u_long my_version;  // PF_Version word, from global set-up
    A_char name[32];
    void* global_data;
    A_long num_params;  // from params set-up: the input layer and every added parameter
    void* sequence_data;
    A_long flat_sdata_size;
    void* frame_data;
    A_long width;
    A_long height;
    struct {
        A_short v;
        A_short h;
    } origin;
    A_long out_flags;
    A_char return_msg[256];  // 255 characters and the terminating zero
    A_long start_sampL;
    A_long dur_sampL;
    PF_SoundWorld dest_snd;
    A_long out_flags2;
} PF_OutData;
#pragma pack(pop)

// 255: the text that fits after the terminating zero is reserved.
constexpr size_t PF_MAX_RETURN_MSG_LEN = sizeof(PF_OutData::return_msg) - 1;

static_assert(offsetof(PF_OutData, my_version) == 0, "PF_OutData layout");
static_assert(offsetof(PF_OutData, name) == 4, "PF_OutData layout");
static_assert(offsetof(PF_OutData, global_data) == 36, "PF_OutData layout");
// The pointer at 36 ends at 40 when 4 bytes wide and at 44 when 8.
static_assert(offsetof(PF_OutData, num_params) == PF_ABI(40, 44), "PF_OutData layout");
static_assert(offsetof(PF_OutData, frame_data) == PF_ABI(52, 60), "PF_OutData layout");
static_assert(offsetof(PF_OutData, origin) == PF_ABI(64, 76), "PF_OutData layout");
static_assert(offsetof(PF_OutData, out_flags) == PF_ABI(68, 80), "PF_OutData layout");
static_assert(offsetof(PF_OutData, return_msg) == PF_ABI(72, 84), "PF_OutData layout");
// return_msg's 256 bytes end here: 72 + 256 = 328, 84 + 256 = 340.
static_assert(offsetof(PF_OutData, start_sampL) == PF_ABI(328, 340), "PF_OutData layout");
static_assert(offsetof(PF_OutData, dest_snd) == PF_ABI(336, 348), "PF_OutData layout");
// dest_snd is 22 or 26 bytes, so 336 + 22 = 358 and 348 + 26 = 374.
static_assert(offsetof(PF_OutData, out_flags2) == PF_ABI(358, 374), "PF_OutData layout");
// out_flags2 adds its 4 bytes: 358 + 4 = 362, 374 + 4 = 378.
static_assert(sizeof(PF_OutData) == PF_ABI(362, 378), "PF_OutData size");
