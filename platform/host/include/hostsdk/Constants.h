#pragma once

// Command selectors, parameter type codes, error codes and flags.

#include "hostsdk/Basics.h"

// Commands sent to the entry point.
constexpr PF_Cmd PF_Cmd_ABOUT = 0;
constexpr PF_Cmd PF_Cmd_GLOBAL_SETUP = 1;
constexpr PF_Cmd PF_Cmd_UNUSED_0 = 2;
constexpr PF_Cmd PF_Cmd_GLOBAL_SETDOWN = 3;
constexpr PF_Cmd PF_Cmd_PARAMS_SETUP = 4;
constexpr PF_Cmd PF_Cmd_SEQUENCE_SETUP = 5;
constexpr PF_Cmd PF_Cmd_SEQUENCE_RESETUP = 6;
constexpr PF_Cmd PF_Cmd_SEQUENCE_FLATTEN = 7;
constexpr PF_Cmd PF_Cmd_SEQUENCE_SETDOWN = 8;
constexpr PF_Cmd PF_Cmd_DO_DIALOG = 9;
constexpr PF_Cmd PF_Cmd_FRAME_SETUP = 10;
constexpr PF_Cmd PF_Cmd_RENDER = 11;
constexpr PF_Cmd PF_Cmd_FRAME_SETDOWN = 12;
constexpr PF_Cmd PF_Cmd_USER_CHANGED_PARAM = 13;
constexpr PF_Cmd PF_Cmd_UPDATE_PARAMS_UI = 14;
constexpr PF_Cmd PF_Cmd_EVENT = 15;
constexpr PF_Cmd PF_Cmd_NUM_CMDS = 23;

// Parameter types (PF_ParamDef::param_type).
constexpr PF_ParamType PF_Param_LAYER = 0;
constexpr PF_ParamType PF_Param_SLIDER = 1;
constexpr PF_ParamType PF_Param_FIX_SLIDER = 2;
constexpr PF_ParamType PF_Param_ANGLE = 3;
constexpr PF_ParamType PF_Param_CHECKBOX = 4;
constexpr PF_ParamType PF_Param_COLOR = 5;
constexpr PF_ParamType PF_Param_POINT = 6;
constexpr PF_ParamType PF_Param_POPUP = 7;
constexpr PF_ParamType PF_Param_CUSTOM = 8;
constexpr PF_ParamType PF_Param_NO_DATA = 9;
constexpr PF_ParamType PF_Param_FLOAT_SLIDER = 10;
constexpr PF_ParamType PF_Param_ARBITRARY_DATA = 11;
constexpr PF_ParamType PF_Param_PATH = 12;
constexpr PF_ParamType PF_Param_GROUP_START = 13;
constexpr PF_ParamType PF_Param_GROUP_END = 14;
constexpr PF_ParamType PF_Param_BUTTON = 15;

// Results of commands, interaction callbacks and effect suites.
constexpr PF_Err PF_Err_NONE = 0;
constexpr PF_Err PF_Err_OUT_OF_MEMORY = 4;
constexpr PF_Err PF_Err_INTERNAL_STRUCT_DAMAGED = 512;
constexpr PF_Err PF_Err_INVALID_INDEX = 513;
constexpr PF_Err PF_Err_UNRECOGNIZED_PARAM_TYPE = 514;
constexpr PF_Err PF_Err_INVALID_CALLBACK = 515;
constexpr PF_Err PF_Err_BAD_CALLBACK_PARAM = 516;
constexpr PF_Err PF_Err_INTERRUPT_CANCEL = 517;

// Results of the basic suite.
constexpr SPErr kSPNoError = 0;
constexpr SPErr kSPGenericError = 1;
constexpr SPErr kSPStructError = 2;
constexpr SPErr kSPParameterError = 3;
constexpr SPErr kSPAllocError = 4;
constexpr SPErr kSPSuiteNotFoundError = 13;

// PF_OutData::out_flags: the host shows return_msg.
constexpr A_long PF_OutFlag_DISPLAY_ERROR_MESSAGE = 0x100;

// Layer parameter default: the layer the effect is applied to.
constexpr A_long PF_LayerDefault_MYSELF = -1;

// The version word: major bits 19-21, minor 15-18, fix 11-14, stage 9-10,
// build 0-8.
constexpr A_u_long PF_Version(A_u_long major, A_u_long minor, A_u_long fix, A_u_long stage,
                              A_u_long build) {
    return ((major & 7u) << 19) | ((minor & 15u) << 15) | ((fix & 15u) << 11) |
           ((stage & 3u) << 9) | (build & 511u);
}
static_assert(PF_Version(3, 0, 0, 0, 1) == 0x00180001, "version word layout");
