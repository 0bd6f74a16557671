/*
 * Fills the import table with the engine's three function addresses.
 */
#include "EngineImports.h"

const EngineImports kEngine = {Filter_InitPlugin, Filter_SetParameters, Filter_ProcessFrame};
