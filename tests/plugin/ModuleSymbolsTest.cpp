// The module as the system loader sees it: what it exports, what it needs.
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "PluginTest.h"

namespace {

// Dynamic symbol names that `nm -D <options>` lists for the module, without
// version suffixes.
std::set<std::string> DynamicSymbols(const std::string& options) {
    // KV_NM and KV_PLUGIN_PATH are macros given by the build. The options argument chooses between
    // defined and undefined symbols.
    const std::string command = std::string(KV_NM) + " -D " + options + " " + KV_PLUGIN_PATH;
    // The pclose deleter closes the pipe on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> names;
    // If the command cannot start, the set comes back empty, so the exact-set tests below fail
    // rather than pass.
    if (!pipe) {
        return names;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::istringstream fields(line);
        std::string field, name;
        // The name is the last whitespace-separated field. Undefined symbols have no address
        // column, so the number of fields varies.
        while (fields >> field) {
            name = field;
        }
        // Drops any version suffix, so foo@@V becomes foo. With no '@', find gives npos and the
        // whole name is kept.
        names.insert(name.substr(0, name.find('@')));
    }
    return names;
}

std::set<std::string> WithPrefix(const std::set<std::string>& names, const std::string& prefix) {
    std::set<std::string> matching;
    for (const std::string& name : names) {
        // rfind from position 0 can only match at the start, so this is a prefix test.
        if (name.rfind(prefix, 0) == 0) {
            matching.insert(name);
        }
    }
    return matching;
}

TEST(PluginModule, ImportsExactlyThreeEngineFunctions) {
    const std::set<std::string> engine = {"Filter_InitPlugin", "Filter_ProcessFrame",
                                          "Filter_SetParameters"};
    // Only Filter_ names are compared; other undefined symbols, such as C library ones, are
    // ignored.
    EXPECT_EQ(engine, WithPrefix(DynamicSymbols("--undefined-only"), "Filter_"));
}

TEST(PluginModule, ExportsOnlyTheEntryPoint) {
    EXPECT_EQ(std::set<std::string>{"EntryPointFunc"}, DynamicSymbols("--defined-only"));
}

using PluginLoading = PluginTest;

TEST_F(PluginLoading, BringsInTheEngineLibrary) {
    // RTLD_NOLOAD returns a handle only if the library is already loaded, which here comes from
    // loading the plug-in in the fixture. dlclose then drops the extra reference.
    void* engine = dlopen("libKestroVaskLib.so", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(nullptr, engine);
    if (engine) {
        dlclose(engine);
    }
}

}  // namespace
