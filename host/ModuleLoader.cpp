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
    HMODULE module = LoadLibraryA(path.c_str());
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
