/*
 * Turns the argument list into Settings. General options come from one table, each with its own
 * apply function, and any other long name is handed to the effect's ParamOptions. Arguments that
 * are not options, and every argument after "--", are input paths. PluginOption scans for the
 * plug-in path alone, needing neither the table nor the parameters. GeneralHelp builds the help
 * rows from the same table.
 */
#include "CommandLine.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "CliError.h"
#include "HelpTable.h"

namespace {

constexpr int kMaxDemoFrames = 1000;
constexpr A_long kMinDemoSide = 16;
constexpr A_long kMaxDemoSide = 4096;
// 1 << 20 MiB caps --cache at one TiB.
constexpr long kMaxCacheMiB = 1 << 20;
constexpr long kMaxWorkers = 256;

std::string PluginPath(const std::string& value) {
    if (value.empty()) throw UsageError("--plugin needs a path");
    return value;
}

// For example, "8" in 1..256 gives 8, while "8x" stops strtol early and fails on *end, and "" and
// " 8" are refused outright. strtol clamps huge values to LONG_MAX, and the range check then
// rejects them.
int IntegerOrThrow(const std::string& option, const std::string& text, long min, long max) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol passes over leading blanks; a value written so was not meant.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || *end != '\0' ||
        value < min || value > max) {
        throw UsageError(option + " needs a whole number in " + std::to_string(min) + ".." +
                         std::to_string(max) + ", not '" + text + "'");
    }
    // Every max passed in the table fits an int, so the cast keeps the value.
    return static_cast<int>(value);
}

struct GeneralOption {
    const char* name;
    char shortName;
    const char* valueForm;  // null for a flag
    // Set for options that only shape the demo clip; ParseCommandLine rejects them once input
    // paths are given.
    bool demoOnly;
    const char* help;
    // Flags receive the value too and ignore it.
    void (*apply)(Settings&, const std::string& value);
};

const GeneralOption kGeneralOptions[] = {
    {"output", 'o', "DIR", false,
     "folder for the frames and the contact sheet (default kestrovask-out)",
     [](Settings& s, const std::string& v) {
         if (v.empty()) throw UsageError("--output needs a folder name");
         s.output = v;
     }},
    {"overwrite", 0, nullptr, false, "replace frames and a contact sheet already in that folder",
     [](Settings& s, const std::string&) { s.overwrite = true; }},
    {"plugin", 0, "PATH", false,
     "the plug-in module (default: KestroVask.so beside this program, else the one built)",
     [](Settings& s, const std::string& v) { s.plugin = PluginPath(v); }},
    {"cache", 0, "MIB", false,
     "memory for decoded input frames, in MiB (default 1024), not for the effect's trail; "
     "frames past it are decoded again",
     [](Settings& s, const std::string& v) {
         s.cacheMiB = IntegerOrThrow("--cache", v, 1, kMaxCacheMiB);
     }},
    {"workers", 0, "N", false,
     "threads that decode, draw and encode frames beside the render (default: one a core)",
     [](Settings& s, const std::string& v) {
         s.workers = IntegerOrThrow("--workers", v, 1, kMaxWorkers);
     }},
    {"frames", 0, "N", true, "demo clip: number of frames, 1..1000 (default 64)",
     [](Settings& s, const std::string& v) {
         s.demoFrames = IntegerOrThrow("--frames", v, 1, kMaxDemoFrames);
     }},
    {"size", 0, "WxH", true, "demo clip: frame size, 16..4096 a side (default 480x270)",
     [](Settings& s, const std::string& v) {
         // The split is at the first 'x': "480x270" gives 480 and 270, while "480x270x2" leaves
         // "270x2", which fails as a side.
         const std::size_t x = v.find('x');
         const std::string side = "--size " + v + ": a side";
         if (x == std::string::npos) throw UsageError("--size needs WxH, not '" + v + "'");
         s.demoWidth = IntegerOrThrow(side, v.substr(0, x), kMinDemoSide, kMaxDemoSide);
         s.demoHeight = IntegerOrThrow(side, v.substr(x + 1), kMinDemoSide, kMaxDemoSide);
     }},
    {"help", 'h', nullptr, false, "show this help",
     [](Settings& s, const std::string&) { s.help = true; }},
};

const GeneralOption* FindGeneral(const std::string& name) {
    for (const GeneralOption& option : kGeneralOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// "--name=value", "--name" or "-n" split into the name and any joined value.
struct Spelled {
    std::string name;
    std::string value;
    bool joined = false;
};

// A long form splits at the first '=': "--size=480x270" gives name "size", value "480x270" and
// joined true. A short form must be exactly two characters and match a table entry's short name,
// so "-o" becomes "output" and "-ox" is unknown.
Spelled Spell(const std::string& arg) {
    Spelled spelled;
    if (arg.compare(0, 2, "--") == 0) {
        const std::size_t eq = arg.find('=');
        spelled.name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        if (eq != std::string::npos) {
            spelled.value = arg.substr(eq + 1);
            spelled.joined = true;
        }
        return spelled;
    }
    for (const GeneralOption& option : kGeneralOptions) {
        if (arg.size() == 2 && arg[1] == option.shortName) spelled.name = option.name;
    }
    if (spelled.name.empty()) throw UsageError("unknown option " + arg + " (see --help)");
    return spelled;
}

// A lone "-" is not an option, so it is taken as an input path.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

std::string PluginOption(const std::vector<std::string>& args) {
    std::string plugin;
    // The scan stops at "--" as the full parse does. A trailing "--plugin" with no value is
    // skipped here and reported by ParseCommandLine.
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] == "--plugin" && i + 1 < args.size()) {
            plugin = PluginPath(args[++i]);
        } else if (args[i].compare(0, 9, "--plugin=") == 0) {
            plugin = PluginPath(args[i].substr(9));
        }
    }
    return plugin;
}

Settings ParseCommandLine(const std::vector<std::string>& args, ParamOptions& params) {
    Settings settings;
    bool optionsEnded = false;
    bool demoOptions = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (optionsEnded || !IsOption(args[i])) {
            settings.inputs.push_back(args[i]);
            continue;
        }
        if (args[i] == "--") {
            optionsEnded = true;
            continue;
        }
        Spelled spelled = Spell(args[i]);
        const std::string option = "--" + spelled.name;
        const GeneralOption* general = FindGeneral(spelled.name);
        // Names outside the table are effect parameters only if ParamOptions knows them; anything
        // else is refused here.
        if (!general && !params.Has(spelled.name)) {
            throw UsageError("unknown option " + option + " (see --help)");
        }
        // Every effect parameter takes a value; a general option takes one only if it has a value
        // form.
        const bool takesValue = !general || general->valueForm;
        if (takesValue && !spelled.joined) {
            if (i + 1 == args.size()) throw UsageError(option + " needs a value");
            // The next argument is taken even if it starts with '-', so "--output -x" sets the
            // folder to "-x".
            spelled.value = args[++i];
        }
        // A flag written with '=', such as "--help=1", is refused.
        if (!takesValue && spelled.joined) throw UsageError(option + " takes no value");
        if (general) {
            general->apply(settings, spelled.value);
            // This is only remembered, because input paths may still follow; the check waits until
            // every argument is read.
            demoOptions = demoOptions || general->demoOnly;
        } else {
            params.Set(spelled.name, spelled.value);
        }
    }
    if (demoOptions && !settings.inputs.empty()) {
        throw UsageError("--frames and --size are for the demo clip only");
    }
    return settings;
}

std::string GeneralHelp() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const GeneralOption& option : kGeneralOptions) {
        std::string head =
            option.shortName ? std::string("  -") + option.shortName + ", " : "      ";
        head += std::string("--") + option.name;
        if (option.valueForm) head += std::string(" ") + option.valueForm;
        rows.emplace_back(head, option.help);
    }
    return HelpTable(rows);
}
