// kestrovask: renders a clip through the KestroVask plug-in the way a host
// does, loading the module by its entry point, and writes the frames as PNG.
#if defined(__linux__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CliError.h"
#include "CommandLine.h"
#include "ContactSheet.h"
#include "DemoClip.h"
#include "FrameCache.h"
#include "FrameWriter.h"
#include "InputFrames.h"
#include "Interruption.h"
#include "MemoryPlan.h"
#include "OutputFolder.h"
#include "ParamOptions.h"
#include "Progress.h"
#include "Workers.h"
#include "kvhost/EffectHost.h"
#include "kvhost/ModuleLoader.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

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
    if (err == PF_Err_OUT_OF_MEMORY) {
        throw Failure("out of memory: the plug-in's " + what + " failed");
    }
    if (err != PF_Err_NONE) {
        throw Failure("the plug-in's " + what + " failed with error " + std::to_string(err));
    }
}

std::string Usage(const ParamOptions& params) {
    return "Usage: kestrovask [options] [FRAMES...]\n"
           "\n"
           "Renders a clip through the KestroVask plug-in and writes its frames as PNG.\n"
           "FRAMES are PNG or JPEG files, or folders of them (*.png, *.jpg, *.jpeg), taken\n"
           "in name order, numbers by their value (f_2.png before f_10.png); all must be\n"
           "one size. Without FRAMES a built-in demo clip is rendered. The effect's\n"
           "\"Source layer\" is the clip itself.\n"
           "\n"
           "Memory: up to --cache for input frames, plus the effect's trail at 3 bytes a\n"
           "pixel a frame (6.2 MB at 1920 x 1080; 13 frames at --vask-intensity 0.3, 96\n"
           "at 1), plus up to two frames for the render and for each worker.\n"
           "\n"
           "Writes frame_0001.png, frame_0002.png, ... and contact-sheet.png (inputs above\n"
           "outputs) into the output folder, all of them once every one is written: a run\n"
           "that fails or is stopped leaves the folder as it was. Files of those names\n"
           "already there are replaced only with --overwrite; a folder holding inputs is\n"
           "never written to.\n"
           "\n"
           "Options:\n" +
           GeneralHelp() +
           "\n"
           "Effect parameters (ranges and defaults from the plug-in):\n" +
           params.Help();
}

// Frames the cache may hold; throws a failure when not even one fits.
int CacheCapacity(int cacheMiB, A_long width, A_long height) {
    const std::int64_t frameBytes = std::int64_t{width} * height * std::int64_t{sizeof(PF_Pixel)};
    const std::int64_t capacity = (std::int64_t{cacheMiB} << 20) / frameBytes;
    if (capacity < 1) {
        const std::int64_t needed = (frameBytes + (1 << 20) - 1) >> 20;
        throw Failure("a frame of " + std::to_string(width) + " x " + std::to_string(height) +
                      " needs " + std::to_string(needed) + " MiB, more than the " +
                      std::to_string(cacheMiB) + " MiB of --cache");
    }
    return static_cast<int>(std::min<std::int64_t>(capacity, std::numeric_limits<int>::max()));
}

int WorkerCount(int option) {
    if (option > 0) return option;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Renders every frame in order through the host, each handed on to be
// written, until a signal stops it. Returns the time spent in the plug-in's
// renders, less the time their checkouts waited for frames.
Clock::duration RenderAll(kvhost::EffectHost& host, FrameCache& cache, FrameWriter& writer,
                          ContactSheet& sheet, Interruption& interruption,
                          const MemoryPlan& plan) {
    Clock::duration rendering{};
    const int frames = host.layer().frameCount();
    // A run that stops drops the frames planned ahead first: the writer's
    // jobs, which it waits for next, would otherwise queue behind them.
    struct DropOnFailure {
        FrameCache& cache;
        ~DropOnFailure() {
            if (std::uncaught_exceptions() > 0) cache.Drop();
        }
    } drop{cache};
    for (int k = 0; k < frames; ++k) {
        interruption.Check();
        cache.Prepare(k);
        const std::shared_ptr<kvhost::Frame> input = host.layer().Lend(k);
        kvhost::Frame rendered(input->width(), input->height());
        const Clock::duration waited = cache.waited();
        const auto start = Clock::now();
        const PF_Err err = host.RenderFrame(k, rendered);
        // A render a signal cut short lacks frames of its trail.
        interruption.Check();
        if (err == PF_Err_OUT_OF_MEMORY) throw Failure(plan.OutOfMemory());
        Check(err, "render of frame " + std::to_string(k + 1));
        rendering += Clock::now() - start - (cache.waited() - waited);
        sheet.Add(k, *input, rendered);
        writer.Submit(k, std::move(rendered));
    }
    writer.Finish();
    return rendering;
}

// One line each for what earlier runs left in the output folder.
void SayLeftovers(const fs::path& folder, const OutputFolder::Leftovers& left) {
    if (left.removed > 0) {
        std::fprintf(stderr,
                     "kestrovask: removed %d temporary file%s left in %s by runs that did not "
                     "finish\n",
                     left.removed, left.removed == 1 ? "" : "s", folder.string().c_str());
    }
    if (left.kept > 0) {
        std::fprintf(stderr,
                     "kestrovask: kept %d old file%s in %s that a run killed while it put its "
                     "files in place had set aside (.NAME.kestrovask-old-PID-N); rename them "
                     "back or remove them\n",
                     left.kept, left.kept == 1 ? "" : "s", folder.string().c_str());
    }
}

// Throws `failure` and why, unless stdout took everything written to it. A
// reader that stopped reading (a pipe into head) wanted no more: no failure.
void FlushOutput(const std::string& failure) {
    if ((std::fflush(stdout) == 0 && !std::ferror(stdout)) || errno == EPIPE) return;
    throw Failure(failure + ": " + std::strerror(errno));
}

int Run(const std::vector<std::string>& args, Clock::time_point started,
        Interruption& interruption) {
    const std::string module = ModulePath(PluginOption(args));
    PF_EntryPointFunc entry = nullptr;
    try {
        entry = kvhost::LoadEffectModule(module);
    } catch (const std::exception& e) {
        throw Failure(std::string("cannot load the plug-in: ") + e.what());
    }
    // Made before the host, so that they outlast the cache its layer holds,
    // whose jobs run on the workers and read the inputs: the cache goes
    // first, dropping the frames planned ahead (rather than the workers
    // making every one before they end) and waiting for those being made.
    std::optional<Workers> workers;
    std::optional<InputFrames> inputs;
    kvhost::EffectHost host(entry);
    Check(host.Send(PF_Cmd_GLOBAL_SETUP), "global set-up");
    Check(host.Send(PF_Cmd_PARAMS_SETUP), "parameter set-up");

    ParamOptions params(host.addedParams());
    const Settings settings = ParseCommandLine(args, params);
    if (settings.help) {
        std::fputs(Usage(params).c_str(), stdout);
        FlushOutput("cannot write the help to stdout");
        return 0;
    }

    const Checkpoint checkpoint = [&interruption] { interruption.Check(); };
    std::vector<fs::path> files = settings.inputs.empty()
                                      ? std::vector<fs::path>{}
                                      : ListInputFiles(settings.inputs, checkpoint);
    const int frames = files.empty() ? settings.demoFrames : static_cast<int>(files.size());
    OutputFolder output(settings.output, frames, settings.overwrite, files);
    SayLeftovers(output.folder(), output.RemoveLeftovers());
    if (!files.empty()) {
        inputs.emplace(files);
        std::vector<fs::path>().swap(files);  // the run keeps one list of names
    }
    const A_long width = inputs ? inputs->width() : settings.demoWidth;
    const A_long height = inputs ? inputs->height() : settings.demoHeight;
    params.CheckBounds(width, height);
    for (std::size_t k = 0; k < params.params().size(); ++k) {
        host.Param(static_cast<A_long>(k + 1)) = params.params()[k];
    }
    const int capacity = CacheCapacity(settings.cacheMiB, width, height);

    workers.emplace(WorkerCount(settings.workers));
    const int threads = workers->threads();
    MemoryPlan plan;
    plan.width = width;
    plan.height = height;
    plan.vaskIntensity = params.SliderValue("vask-intensity");
    plan.cacheMiB = settings.cacheMiB;
    plan.cacheFrames = std::min(capacity, frames);
    plan.workers = threads;
    Clock::duration rendering{};
    try {
        FrameCache::Maker make;
        if (inputs) {
            make = [&inputs](int k) { return inputs->Read(k); };
        } else {
            make = [width, height](int k) { return DemoFrame(k, width, height); };
        }
        const auto cache =
            std::make_shared<FrameCache>(frames, capacity, threads, make, *workers, checkpoint);
        host.SetLayer(kvhost::Clip(frames, cache));
        host.SetAbortCheck([&interruption] { return interruption.Take() != 0; });

        ContactSheet sheet(frames, width, height);
        {
            Progress progress(frames);
            FrameWriter writer(output, *workers, threads,
                               [&progress](int staged) { progress.Show(staged); }, checkpoint);
            rendering = RenderAll(host, *cache, writer, sheet, interruption, plan);
        }
        output.Stage(output.ContactSheetPath(),
                     EncodeForFile(sheet.sheet(), output.ContactSheetPath()));
    } catch (const std::bad_alloc&) {
        throw Failure(plan.OutOfMemory());
    }
    interruption.Check();
    // From here a signal waits until the files are in place: a moment, and
    // the commit is all or nothing by itself.
    output.Commit();
    if (const int signal = interruption.Take()) {
        std::fprintf(stderr,
                     "kestrovask: interrupted by %s as the files were put in place; all of them "
                     "were written first\n",
                     SignalName(signal));
        return kExitFailure;  // main then ends the program by the signal
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const double rendered = std::chrono::duration<double>(rendering).count();
    const auto rate = [frames](double s) { return s > 0 ? frames / s : 0.0; };
    std::printf(
        "Rendered %d frames of %d x %d in %.2f s (%.1f frames/s; the render itself %.2f s, "
        "%.1f frames/s) into %s; contact sheet: %s\n",
        frames, width, height, seconds, rate(seconds), rendered, rate(rendered),
        output.folder().string().c_str(), output.ContactSheetPath().string().c_str());
    FlushOutput("the frames are in place, but the closing line could not be written to stdout");
    return 0;
}

// Run, with any failure said in one line; the exit status.
int RunReporting(const std::vector<std::string>& args, Clock::time_point started,
                 Interruption& interruption) {
    try {
        return Run(args, started, interruption);
    } catch (const std::bad_alloc&) {
        // Before the frames' size is known: nothing to advise yet.
        std::fputs("kestrovask: out of memory\n", stderr);
        return kExitFailure;
    } catch (const CliError& e) {
        std::fprintf(stderr, "kestrovask: %s\n", e.what());
        return e.status();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrovask: %s\n", e.what());
        return kExitFailure;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    // Frames are made on the workers and let go on other threads: with an
    // arena per thread, each arena keeps its own high-water mark and memory
    // creeps up through a long clip. One arena keeps it flat.
#if defined(M_ARENA_MAX)
    mallopt(M_ARENA_MAX, 1);
#endif
    // A file-size limit then fails the write that passes it, which says so,
    // instead of killing the program; and a reader of stdout that stops
    // reading no longer kills a run whose files are in place.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    Interruption interruption;
    const int status =
        RunReporting(std::vector<std::string>(argv + 1, argv + argc), started, interruption);
    // Whatever the run's end, a signal it took ends the program as the caller
    // expects of one: a shell script stops too.
    interruption.EndIfTaken();
    return status;
}
