// The two deliverables as the Windows loader and a host see them on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "PeFile.h"
#include "PropertyList.h"

namespace {

// The i386 machine value and the DLL characteristic bit of the COFF header.
constexpr std::uint16_t kMachineI386 = 0x14C;
constexpr std::uint16_t kFileIsDll = 0x2000;

const PeFile& Engine() {
    // Loaded once, on first use; a damaged or missing file throws in the first test that asks for
    // it.
    static const PeFile file = PeFile::Load(KV_ENGINE_PATH);
    return file;
}

const PeFile& Plugin() {
    static const PeFile file = PeFile::Load(KV_PLUGIN_PATH);
    return file;
}

std::string Lower(std::string text) {
    // Goes through unsigned char so std::tolower never receives a negative value.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Libraries every Windows system has; nothing of a compiler's runtime.
bool IsSystemLibrary(const std::string& name) {
    static const std::set<std::string> system = {"kernel32.dll", "msvcrt.dll", "ntdll.dll",
                                                 "user32.dll", "advapi32.dll"};
    // Compared lower-cased, so a name written as "KERNEL32.dll" still counts.
    return system.count(Lower(name)) != 0;
}

TEST(Deliverables, AreThirtyTwoBitX86Dlls) {
    for (const PeFile* file : {&Engine(), &Plugin()}) {
        EXPECT_EQ(kMachineI386, file->machine());
        EXPECT_TRUE(file->characteristics() & kFileIsDll);
    }
}

TEST(EngineLibrary, ExportsExactlyTheFourFilterFunctionsWithTheirOrdinals) {
    const std::map<std::string, std::uint32_t> expected = {{"Filter_FinalizePlugin", 1},
                                                           {"Filter_InitPlugin", 2},
                                                           {"Filter_ProcessFrame", 3},
                                                           {"Filter_SetParameters", 4}};
    EXPECT_EQ(expected, Engine().NamedExports());
    // The same count as named exports shows no export exists by ordinal alone.
    EXPECT_EQ(4u, Engine().ExportCount());  // none by ordinal alone
}

TEST(EngineLibrary, NeedsOnlySystemLibraries) {
    // Only library names are checked; the function lists are ignored.
    for (const auto& [library, functions] : Engine().Imports()) {
        EXPECT_TRUE(IsSystemLibrary(library)) << library;
    }
}

TEST(PluginModule, ExportsOnlyTheEntryPointAsOrdinalOne) {
    const std::map<std::string, std::uint32_t> expected = {{"EntryPointFunc", 1}};
    EXPECT_EQ(expected, Plugin().NamedExports());
    EXPECT_EQ(1u, Plugin().ExportCount());
}

TEST(PluginModule, ImportsThreeEngineFunctionsByNameAndOtherwiseOnlySystemLibraries) {
    const auto imports = Plugin().Imports();
    // The engine's name is matched exactly, case included, unlike the system libraries.
    ASSERT_EQ(1u, imports.count("KestroVaskLib.dll"));
    std::vector<std::string> engine = imports.at("KestroVaskLib.dll");
    // Sorted because Imports keeps the import table's order, which is not part of the check.
    std::sort(engine.begin(), engine.end());
    EXPECT_EQ((std::vector<std::string>{"Filter_InitPlugin", "Filter_ProcessFrame",
                                        "Filter_SetParameters"}),
              engine);
    for (const auto& [library, functions] : imports) {
        EXPECT_TRUE(library == "KestroVaskLib.dll" || IsSystemLibrary(library)) << library;
    }
}

TEST(PluginModule, CarriesThePropertyListAsItsOneResource) {
    const std::vector<PeFile::Resource> resources = Plugin().Resources();
    ASSERT_EQ(1u, resources.size());
    const PeFile::Resource& pipl = resources[0];
    EXPECT_EQ("PIPL", pipl.type);  // a named type, not a number
    EXPECT_EQ("#16000", pipl.name);
    // 1033 is the language key of the data entry, taken as a number.
    EXPECT_EQ(1033u, pipl.language);
    EXPECT_EQ(std::vector<std::uint8_t>(kPropertyList.begin(), kPropertyList.end()), pipl.bytes);
}

}  // namespace
