/*
 * Allocates and frees locked host memory blocks through the AEGP memory suite, which each call
 * reaches through its own SuiteHandler.
 */
#include "HostMemory.h"

#include "PluginGlobals.h"
#include "SuiteHandler.h"
#include "hostsdk/Constants.h"

namespace {

// The name given to every block made here.
constexpr char kBlockName[] = "cannot alloc memory";

}  // namespace

void* AllocHostMemory(A_u_long size, PF_InData* in_data, AEGP_MemHandle* handle) {
    *handle = nullptr;
    SuiteHandler suites(in_data->pica_basicP);
    const AEGP_MemorySuite1* memory = suites.MemorySuite1();
    const A_Err err =
        memory->AEGP_NewMemHandle(pluginId, kBlockName, size, AEGP_MemFlag_CLEAR, handle);
    void* block = nullptr;
    // The block is locked only when the host reported success and made a handle; block stays null
    // unless the lock writes it.
    if (err == PF_Err_NONE && *handle) {
        memory->AEGP_LockMemHandle(*handle, &block);
    }
    return block;
}

void FreeHostMemory(PF_InData* in_data, AEGP_MemHandle handle) {
    SuiteHandler suites(in_data->pica_basicP);
    if (!handle) {
        return;
    }
    const AEGP_MemorySuite1* memory = suites.MemorySuite1();
    // The block is freed only after a successful unlock.
    if (memory->AEGP_UnlockMemHandle(handle) == PF_Err_NONE) {
        memory->AEGP_FreeMemHandle(handle);
    }
}
