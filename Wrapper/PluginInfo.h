#pragma once

// Who the plug-in is, as the host's property list and commands report it.

#include "hostsdk/Constants.h"

inline constexpr char kPluginName[] = "KestroVask";  // also the name registered with the host
inline constexpr char kMatchName[] = "KestroVask";
inline constexpr char kCategory[] = "Kestro";
inline constexpr char kAboutText[] = "Kestro Vask FX v 1.0";

// 3.0, stage 0, build 1: the property list's eVER and global set-up's my_version.
inline constexpr A_u_long kPluginVersion = PF_Version(3, 0, 0, 0, 1);
static_assert(kPluginVersion == 0x00180001, "plug-in version word");
