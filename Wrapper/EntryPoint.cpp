// The module's one export: routes each host command to its handler.
#include <type_traits>

#include "CommandGuard.h"
#include "Commands.h"

#if defined(_WIN32)
#define KV_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KV_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace {

using CommandHandler = PF_Err (*)(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*);

struct Route {
    PF_Cmd cmd;
    CommandHandler handler;
};

// Every other command, known or not, is answered with no error and no effect.
constexpr Route kRoutes[] = {
    {PF_Cmd_ABOUT, About},
    {PF_Cmd_GLOBAL_SETUP, GlobalSetup},
    {PF_Cmd_PARAMS_SETUP, ParamsSetup},
    {PF_Cmd_RENDER, Render},
};

}  // namespace

extern "C" KV_PLUGIN_EXPORT PF_Err PF_CDECL EntryPointFunc(PF_Cmd cmd, PF_InData* in_data,
                                                           PF_OutData* out_data,
                                                           PF_ParamDef* params[],
                                                           PF_LayerDef* output, void* /*extra*/) {
    for (const Route& route : kRoutes) {
        if (route.cmd == cmd) {
            return RunGuarded([&] { return route.handler(in_data, out_data, params, output); });
        }
    }
    return PF_Err_NONE;
}

static_assert(std::is_same_v<decltype(&EntryPointFunc), PF_EntryPointFunc>,
              "EntryPointFunc has the host's entry-point type");
