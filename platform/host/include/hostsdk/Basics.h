#pragma once

// Scalar types, calling convention and layout selection shared by every host
// record. The records are declared once for both targets: 4-byte pointers give
// the 32-bit Windows host's layout, 8-byte pointers the native one that our own
// host uses. PF_ABI(win32, x64) names the expected value for the current target.

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define PF_CDECL __cdecl
#else
#define PF_CDECL
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu
#define PF_ABI(win32, x64) (win32)
#elif UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
#define PF_ABI(win32, x64) (x64)
#else
#error "host records are laid out for 4- or 8-byte pointers only"
#endif

typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef int16_t A_short;
typedef char A_char;
typedef int32_t PF_Err;
typedef int32_t PF_Cmd;
typedef int32_t PF_ParamType;
typedef int32_t PF_Fixed;  // 16.16 fixed point
typedef void* PF_ProgPtr;  // the host's opaque reference to one effect instance
typedef int32_t SPErr;     // basic-suite result

// A slot the plug-in never calls: only its size matters.
typedef void(PF_CDECL* PF_UnusedProc)(void);

// A four-character code: the first character is the most significant byte,
// so in little-endian memory the characters read backwards.
constexpr A_long PF_FourCharCode(const char (&code)[5]) {
    return static_cast<A_long>((static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
                               (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
                               (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
                               static_cast<uint32_t>(static_cast<uint8_t>(code[3])));
}
static_assert(PF_FourCharCode("PPro") == 0x5050726F, "four-character codes: first char high");
