#pragma once

// The command line: general options, the effect's parameter options and the
// inputs. An option's value follows it (--output out) or is joined to it by
// '=' (--output=out); "--" ends the options.

#include <string>
#include <vector>

#include "ParamOptions.h"
#include "hostsdk/Basics.h"

struct Settings {
    std::vector<std::string> inputs;  // files and folders; none: the demo clip
    std::string output = "kestrovask-out";
    bool overwrite = false;
    bool help = false;
    std::string plugin;  // empty: the default module
    int cacheMiB = 1024;  // decoded input frames held at most
    int workers = 0;      // threads beside the render; 0: one for each core
    int demoFrames = 64;
    A_long demoWidth = 480;
    A_long demoHeight = 270;
};

// The value of the last --plugin, or empty. Read ahead of the rest, since the
// parameter options come from the module. Throws a usage error for an empty
// one: the default module is not what it asks for.
std::string PluginOption(const std::vector<std::string>& args);

// Reads every argument: general options and inputs into the settings,
// parameter options into `params`. Throws a usage error for anything it
// cannot take.
Settings ParseCommandLine(const std::vector<std::string>& args, ParamOptions& params);

// The part of --help on the general options.
std::string GeneralHelp();
