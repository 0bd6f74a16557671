#pragma once

// The one function an effect module exports. The host calls it for every
// command, on one thread, one command at a time; `extra` is command-specific
// and may be null. The result is a PF_Err.

#include "hostsdk/InData.h"
#include "hostsdk/OutData.h"

typedef PF_Err(PF_CDECL* PF_EntryPointFunc)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                            PF_ParamDef* params[], PF_LayerDef* output,
                                            void* extra);

// The export name, undecorated, as the property list names it.
inline constexpr char PF_EntryPointName[] = "EntryPointFunc";
