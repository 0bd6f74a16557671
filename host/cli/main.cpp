// kestrovask: renders a clip through the KestroVask plug-in the way a host
// does, loading the module by its entry point, and writes the frames as PNG.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "CliError.h"
#include "CommandLine.h"
#include "ContactSheet.h"
#include "DemoClip.h"
#include "InputFrames.h"
#include "OutputFolder.h"
#include "ParamOptions.h"
#include "Progress.h"
#include "kvhost/EffectHost.h"
#include "kvhost/ModuleLoader.h"

namespace fs = std::filesystem;

namespace {

// --plugin, else the module beside this program, else the one this build made.
std::string ModulePath(const std::string& option) {
    if (!option.empty()) {
        // The loader searches its library path for a bare name; a file is meant.
        const fs::path named(option);
        return (named.has_parent_path() ? named : fs::path(".") / named).string();
    }
    const fs::path built = KV_DEFAULT_PLUGIN;
    std::error_code error;
    const fs::path beside =
        fs::read_symlink("/proc/self/exe", error).parent_path() / built.filename();
    if (!error && fs::exists(beside, error)) return beside.string();
    return built.string();
}

void Check(PF_Err err, const std::string& what) {
    if (err != PF_Err_NONE) {
        throw Failure("the plug-in's " + what + " failed with error " + std::to_string(err));
    }
}

std::string Usage(const ParamOptions& params) {
    return "Usage: kestrovask [options] [FRAMES...]\n"
           "\n"
           "Renders a clip through the KestroVask plug-in and writes its frames as PNG.\n"
           "FRAMES are PNG or JPEG files, or folders of them (*.png, *.jpg, *.jpeg), taken\n"
           "in name order; all must be one size. Without FRAMES a built-in demo clip is\n"
           "rendered. The effect's \"Source layer\" is the clip itself.\n"
           "\n"
           "Writes frame_0001.png, frame_0002.png, ... and contact-sheet.png (inputs above\n"
           "outputs) into the output folder. Files of those names already there are\n"
           "replaced only with --overwrite; a folder holding inputs is never written to.\n"
           "\n"
           "Options:\n" +
           GeneralHelp() +
           "\n"
           "Effect parameters (ranges and defaults from the plug-in):\n" +
           params.Help();
}

kvhost::Clip ReadClip(const Settings& settings, const std::vector<fs::path>& files) {
    if (!files.empty()) return LoadClip(files);
    return DemoClip(settings.demoFrames, settings.demoWidth, settings.demoHeight);
}

int Run(const std::vector<std::string>& args) {
    const std::string module = ModulePath(PluginOption(args));
    PF_EntryPointFunc entry = nullptr;
    try {
        entry = kvhost::LoadEffectModule(module);
    } catch (const std::exception& e) {
        throw Failure(std::string("cannot load the plug-in: ") + e.what());
    }
    kvhost::EffectHost host(entry);
    Check(host.Send(PF_Cmd_GLOBAL_SETUP), "global set-up");
    Check(host.Send(PF_Cmd_PARAMS_SETUP), "parameter set-up");

    ParamOptions params(host.addedParams());
    const Settings settings = ParseCommandLine(args, params);
    if (settings.help) {
        std::fputs(Usage(params).c_str(), stdout);
        return 0;
    }

    const std::vector<fs::path> files =
        settings.inputs.empty() ? std::vector<fs::path>{} : ListInputFiles(settings.inputs);
    const int frames = files.empty() ? settings.demoFrames : static_cast<int>(files.size());
    const OutputFolder output(settings.output, frames, settings.overwrite, files);
    kvhost::Clip clip = ReadClip(settings, files);
    const A_long width = clip.frame(0).width();
    const A_long height = clip.frame(0).height();
    params.CheckBounds(width, height);
    for (std::size_t k = 0; k < params.params().size(); ++k) {
        host.Param(static_cast<A_long>(k + 1)) = params.params()[k];
    }
    host.SetLayer(std::move(clip));

    ContactSheet sheet(frames, width, height);
    std::chrono::steady_clock::duration rendering{};
    {
        Progress progress(frames);
        for (int k = 0; k < frames; ++k) {
            kvhost::Frame rendered(width, height);
            const auto start = std::chrono::steady_clock::now();
            Check(host.RenderFrame(k, rendered), "render of frame " + std::to_string(k + 1));
            rendering += std::chrono::steady_clock::now() - start;
            output.Write(output.FramePath(k), rendered);
            sheet.Add(k, host.layer().frame(k), rendered);
            progress.Show(k + 1);
        }
    }
    output.Write(output.ContactSheetPath(), sheet.sheet());

    const double seconds = std::chrono::duration<double>(rendering).count();
    std::printf(
        "Rendered %d frames of %d x %d in %.2f s (%.1f frames/s) into %s; contact sheet: %s\n",
        frames, width, height, seconds, seconds > 0 ? frames / seconds : 0.0,
        output.folder().string().c_str(), output.ContactSheetPath().string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const CliError& e) {
        std::fprintf(stderr, "kestrovask: %s\n", e.what());
        return e.status();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrovask: %s\n", e.what());
        return kExitFailure;
    }
}
