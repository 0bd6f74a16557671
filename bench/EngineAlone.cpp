// The baseline of the command-line host's benchmark: the plug-in's own render
// of a clip, every frame decoded beforehand and nothing written, loaded and
// driven by our host exactly as kestrovask drives it, with the same options.
//   engine_alone [kestrovask's parameter options] FRAMES...
// Prints the seconds the render commands took, and frames per second.
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "InputFrames.h"
#include "ParallelFor.h"
#include "kvhost/EffectHost.h"
#include "kvhost/ModuleLoader.h"

namespace {

kvhost::Clip DecodeAll(const std::vector<std::string>& args) {
    InputFrames inputs(ListInputFiles(args));
    std::vector<kvhost::Frame> frames(static_cast<std::size_t>(inputs.count()));
    ParallelFor(inputs.count(),
                [&](int k) { frames[static_cast<std::size_t>(k)] = inputs.Read(k); });
    kvhost::Clip clip;
    for (kvhost::Frame& frame : frames) clip.Add(std::move(frame));
    return clip;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        kvhost::EffectHost host(kvhost::LoadEffectModule(KV_PLUGIN_PATH));
        if (host.Send(PF_Cmd_GLOBAL_SETUP) != PF_Err_NONE ||
            host.Send(PF_Cmd_PARAMS_SETUP) != PF_Err_NONE) {
            throw std::runtime_error("the plug-in's set-up failed");
        }
        ParamOptions params(host.addedParams());
        const Settings settings =
            ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), params);
        for (std::size_t k = 0; k < params.params().size(); ++k) {
            host.Param(static_cast<A_long>(k + 1)) = params.params()[k];
        }
        host.SetLayer(DecodeAll(settings.inputs));
        const kvhost::Clip& clip = host.layer();
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < clip.frameCount(); ++k) {
            kvhost::Frame output(clip.frame(k).width(), clip.frame(k).height());
            if (host.RenderFrame(k, output) != PF_Err_NONE) {
                throw std::runtime_error("the render of frame " + std::to_string(k + 1) +
                                         " failed");
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%.3f s, %.1f frames/s\n", seconds, clip.frameCount() / seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine_alone: %s\n", e.what());
        return 1;
    }
}
