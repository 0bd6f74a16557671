#pragma once

#include <string>

#include "hostsdk/EntryPoint.h"

namespace kvhost {

// Loads the effect module at `path` as a host does, through the system loader
// and its exported EntryPointFunc, never by linking it. The module stays
// loaded for the rest of the process: the effect keeps its state for the
// library's lifetime. Throws std::runtime_error with the loader's message when
// the module, a library it needs, or the entry point cannot be found.
PF_EntryPointFunc LoadEffectModule(const std::string& path);

}  // namespace kvhost
