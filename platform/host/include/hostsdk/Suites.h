#pragma once

// The basic suite and the host suites the plug-in acquires through it, by
// exact name and version. A suite pointer stays valid until its release; every
// acquire is matched by one release of the same name and version.

#include "hostsdk/LayerDef.h"

typedef A_long A_Err;          // suite function result, 0 for success
typedef A_long AEGP_PluginID;  // the host's number for a registered plug-in
typedef struct AEGP_MemHandleOpaque* AEGP_MemHandle;

#pragma pack(push, 2)

typedef struct SPBasicSuite {
    // Writes the suite's function table to *suite; 0 on success.
    SPErr(PF_CDECL* AcquireSuite)(const char* name, A_long version, const void** suite);
    SPErr(PF_CDECL* ReleaseSuite)(const char* name, A_long version);
    PF_UnusedProc IsEqual;
    PF_UnusedProc AllocateBlock;
    PF_UnusedProc FreeBlock;
    PF_UnusedProc ReallocateBlock;
    PF_UnusedProc Undefined;
} SPBasicSuite;

inline constexpr char kAEGPUtilitySuite[] = "AEGP Utility Suite";
inline constexpr A_long kAEGPUtilitySuiteVersion11 = 11;

typedef struct AEGP_UtilitySuite11 {
    PF_UnusedProc procs_0_7[8];
    // `plugin_name` at most 31 characters; writes the plug-in's ID.
    A_Err(PF_CDECL* AEGP_RegisterWithAEGP)(void* global_refcon, const A_char* plugin_name,
                                           AEGP_PluginID* plugin_id);
    PF_UnusedProc procs_9_30[22];
} AEGP_UtilitySuite11;

inline constexpr char kPFPixelFormatSuite[] = "PF Pixel Format Suite";
inline constexpr A_long kPFPixelFormatSuiteVersion1 = 1;

// Only the first two entries are used.
typedef struct PF_PixelFormatSuite1 {
    PF_Err(PF_CDECL* AddSupportedPixelFormat)(PF_ProgPtr effect_ref, A_long pixel_format);
    PF_Err(PF_CDECL* ClearSupportedPixelFormats)(PF_ProgPtr effect_ref);
} PF_PixelFormatSuite1;

inline constexpr char kPFWorldTransformSuite[] = "PF World Transform Suite";
inline constexpr A_long kPFWorldTransformSuiteVersion1 = 1;

typedef struct PF_WorldTransformSuite1 {
    PF_UnusedProc composite_rect;
    PF_UnusedProc blend;
    PF_UnusedProc convolve;
    // Null rectangles: the whole source into the whole destination.
    PF_Err(PF_CDECL* copy)(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst,
                           PF_Rect* src_r, PF_Rect* dst_r);
    PF_UnusedProc copy_hq;
    PF_UnusedProc transfer_rect;
    PF_UnusedProc transform_world;
} PF_WorldTransformSuite1;

inline constexpr char kAEGPMemorySuite[] = "AEGP Memory Suite";
inline constexpr A_long kAEGPMemorySuiteVersion1 = 1;

constexpr A_long AEGP_MemFlag_NONE = 0;
constexpr A_long AEGP_MemFlag_CLEAR = 1;
constexpr A_long AEGP_MemFlag_QUIET = 2;

// Only the first four entries are used.
typedef struct AEGP_MemorySuite1 {
    A_Err(PF_CDECL* AEGP_NewMemHandle)(AEGP_PluginID plugin_id, const A_char* what, A_u_long size,
                                       A_long flags, AEGP_MemHandle* handle);
    A_Err(PF_CDECL* AEGP_FreeMemHandle)(AEGP_MemHandle handle);
    A_Err(PF_CDECL* AEGP_LockMemHandle)(AEGP_MemHandle handle, void** ptr);
    A_Err(PF_CDECL* AEGP_UnlockMemHandle)(AEGP_MemHandle handle);
} AEGP_MemorySuite1;

#pragma pack(pop)

static_assert(offsetof(SPBasicSuite, ReleaseSuite) == PF_ABI(4, 8), "SPBasicSuite layout");
static_assert(sizeof(SPBasicSuite) == PF_ABI(28, 56), "SPBasicSuite size");
static_assert(offsetof(AEGP_UtilitySuite11, AEGP_RegisterWithAEGP) == PF_ABI(32, 64),
              "AEGP_UtilitySuite11 layout");
static_assert(sizeof(AEGP_UtilitySuite11) == PF_ABI(124, 248), "AEGP_UtilitySuite11: 31 entries");
static_assert(offsetof(PF_PixelFormatSuite1, ClearSupportedPixelFormats) == PF_ABI(4, 8),
              "PF_PixelFormatSuite1 layout");
static_assert(offsetof(PF_WorldTransformSuite1, copy) == PF_ABI(12, 24),
              "PF_WorldTransformSuite1 layout");
static_assert(sizeof(PF_WorldTransformSuite1) == PF_ABI(28, 56), "PF_WorldTransformSuite1 size");
static_assert(offsetof(AEGP_MemorySuite1, AEGP_FreeMemHandle) == PF_ABI(4, 8),
              "AEGP_MemorySuite1 layout");
static_assert(offsetof(AEGP_MemorySuite1, AEGP_LockMemHandle) == PF_ABI(8, 16),
              "AEGP_MemorySuite1 layout");
static_assert(offsetof(AEGP_MemorySuite1, AEGP_UnlockMemHandle) == PF_ABI(12, 24),
              "AEGP_MemorySuite1 layout");
