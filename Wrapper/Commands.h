#pragma once

// The command handlers behind EntryPointFunc. Each gets the command's records
// as the host passed them and returns the host's error code; a handler may
// throw SuiteError or std::bad_alloc, which the entry point maps to a result.

#include "hostsdk/Constants.h"
#include "hostsdk/EntryPoint.h"

// Writes the about text into return_msg. Always PF_Err_NONE.
PF_Err About(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// Registers with the host, initialises the engine, reports the version and,
// under Premiere Pro, the pixel formats. Suites that cannot be had are
// skipped (with the pair's message); always PF_Err_NONE.
PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                   PF_LayerDef* output);

// Adds the 14 effect parameters and sets num_params to 15; stops at, and
// returns, the first add_param error (num_params then unwritten).
PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                   PF_LayerDef* output);

// Hands the frame and the parameters to the engine, or has the host copy
// input to output when their sizes differ (the copy's result is returned).
// PF_Err_OUT_OF_MEMORY when the engine could not render the frame.
PF_Err Render(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
