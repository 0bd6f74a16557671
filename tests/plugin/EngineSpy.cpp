// The test executable exports its own Filter_InitPlugin, which the dynamic
// linker binds ahead of the engine library's when it loads the plug-in module:
// every call shows in the active host's call record, then goes on to the
// engine.
#include <dlfcn.h>

#include <cstdint>
#include <string>

#include "kvhost/EffectHost.h"

extern "C" __attribute__((visibility("default"))) std::int32_t Filter_InitPlugin(
    std::int32_t reserved) {
    if (kvhost::EffectHost* host = kvhost::EffectHost::Active()) {
        host->Record("Filter_InitPlugin(" + std::to_string(reserved) + ")");
    }
    using Init = std::int32_t (*)(std::int32_t);
    static const Init engine = [] {
        void* library = dlopen("libKestroVaskLib.so", RTLD_NOW | RTLD_NOLOAD);
        return library ? reinterpret_cast<Init>(dlsym(library, "Filter_InitPlugin")) : nullptr;
    }();
    return engine ? engine(reserved) : -1;
}
