// Compiled, never run, for a 32-bit target: every static_assert of the host
// declarations then checks the 32-bit Windows host's layout.
#include "hostsdk/Host.h"

static_assert(sizeof(void*) == 4, "compile this for a 32-bit target");
static_assert(sizeof(PF_ParamDef) == 148, "PF_ParamDef on the 32-bit host");
static_assert(sizeof(PF_InData) == 274 && sizeof(PF_OutData) == 362, "records on the 32-bit host");
