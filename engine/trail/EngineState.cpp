/*
 * Defines the one process-wide EngineState that the header declares extern.
 */
#include "EngineState.h"

EngineState Engine;
