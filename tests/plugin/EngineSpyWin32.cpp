// The Windows binding of the engine spy: the loader binds the module's
// imports by name through the engine library's export table, so before any
// test loads the module, that table's three entries are pointed at the spy.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "EngineSpy.h"

namespace {

EngineLibrary original{};

// Points the export `name` of the loaded `module` at `replacement`; returns
// the address it had, or null when the module exports no such name.
void* RedirectExport(HMODULE module, const char* name, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* indices = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    auto* functions = reinterpret_cast<DWORD*>(base + exports->AddressOfFunctions);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        if (std::strcmp(reinterpret_cast<const char*>(base + names[i]), name) != 0) continue;
        DWORD& slot = functions[indices[i]];
        void* original = base + slot;
        DWORD protection;
        if (!VirtualProtect(&slot, sizeof slot, PAGE_READWRITE, &protection)) return nullptr;
        // An entry is relative to the image base; on 32 bits every address is in reach.
        slot = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(replacement) -
                                  reinterpret_cast<std::uintptr_t>(base));
        VirtualProtect(&slot, sizeof slot, protection, &protection);
        return original;
    }
    return nullptr;
}

// Before main, so before the module is first loaded; the engine library
// stays loaded, so the module binds to this copy of it.
const bool installed = [] {
    HMODULE engine = LoadLibraryA("KestroVaskLib.dll");
    if (engine) {
        original.InitPlugin = reinterpret_cast<decltype(&Filter_InitPlugin)>(
            RedirectExport(engine, "Filter_InitPlugin", reinterpret_cast<void*>(&SpyInitPlugin)));
        original.SetParameters = reinterpret_cast<decltype(&Filter_SetParameters)>(
            RedirectExport(engine, "Filter_SetParameters", reinterpret_cast<void*>(&SpySetParameters)));
        original.ProcessFrame = reinterpret_cast<decltype(&Filter_ProcessFrame)>(
            RedirectExport(engine, "Filter_ProcessFrame", reinterpret_cast<void*>(&SpyProcessFrame)));
    }
    const bool all = original.InitPlugin && original.SetParameters && original.ProcessFrame;
    if (!all) std::fprintf(stderr, "engine spy not installed\n");
    return all;
}();

}  // namespace

const EngineLibrary& Engine() { return original; }
