#pragma once

// Blocks of host memory, taken in the plug-in's name (pluginId) through the
// host's "AEGP Memory Suite" and held locked. Both run within one command,
// through that command's PF_InData; each call acquires the suite for itself
// and releases it before it returns. When the basic suite or the memory suite
// is out of reach they throw SuiteError (PF_Err_BAD_CALLBACK_PARAM), which
// ends the command with that result.

#include "hostsdk/InData.h"
#include "hostsdk/Suites.h"

// Asks for `size` bytes, cleared, and locks them. Returns the block's address,
// or null when the host made no block or would not lock it. *handle is always
// written: the block, to be given back with FreeHostMemory even when the lock
// failed, or null when no block was made.
void* AllocHostMemory(A_u_long size, PF_InData* in_data, AEGP_MemHandle* handle);

// Unlocks and frees a block from AllocHostMemory; a null handle is ignored.
// When the host will not unlock the block it is left, unreported.
void FreeHostMemory(PF_InData* in_data, AEGP_MemHandle handle);
