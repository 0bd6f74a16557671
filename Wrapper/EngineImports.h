#pragma once

// The engine functions this module uses, and the only ones it imports. They sit
// in a table of addresses, not just behind calls, so that the system loader
// binds all three when it loads the module (as a Windows import table does):
// an engine library without one of them keeps the module from loading, rather
// than failing later inside a command.

#include "KestroVaskLib.h"

struct EngineImports {
    decltype(&Filter_InitPlugin) InitPlugin;
    decltype(&Filter_SetParameters) SetParameters;
    decltype(&Filter_ProcessFrame) ProcessFrame;
};

extern const EngineImports kEngine;
