#include "kvhost/ModuleLoader.h"

#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kvhost {

PF_EntryPointFunc LoadEffectModule(const std::string& path) {
#if defined(_WIN32)
    // As a host loads a plug-in from its folder: the libraries the module
    // imports are looked for beside it first.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        throw std::runtime_error("cannot load " + path + ": error " +
                                 std::to_string(GetLastError()));
    }
    FARPROC entry = GetProcAddress(module, PF_EntryPointName);
    if (!entry) {
        throw std::runtime_error(path + " exports no " + PF_EntryPointName);
    }
    return reinterpret_cast<PF_EntryPointFunc>(reinterpret_cast<void*>(entry));
#else
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        throw std::runtime_error(dlerror());
    }
    void* entry = dlsym(module, PF_EntryPointName);
    if (!entry) {
        throw std::runtime_error(path + " exports no " + PF_EntryPointName);
    }
    return reinterpret_cast<PF_EntryPointFunc>(entry);
#endif
}

}  // namespace kvhost
