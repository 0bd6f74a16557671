// The renames that put files in place, done each way the file system may
// allow: none replaces what it must not, and none moves anything but a
// regular file aside.
#include "Renames.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "CliTest.h"

namespace fs = std::filesystem;

namespace {

using Contents = std::map<std::string, std::string>;

// Each test gets a fresh directory "d" and a descriptor for it, so every rename names its files
// relative to dir_. GetParam() picks the RenameWay that the call under test uses.
class RenamesTest : public CliTest, public ::testing::WithParamInterface<RenameWay> {
public:
    void SetUp() override {
        CliTest::SetUp();
        fs::create_directory(At("d"));
        // O_DIRECTORY makes open fail unless "d" is a directory. On -1 the assertion stops SetUp,
        // and the test body is not run.
        dir_ = open(At("d").c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_LE(0, dir_);
    }
    void TearDown() override { close(dir_); }

protected:
    // Creates or truncates d/name and leaves text as its whole contents.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(At("d/" + name)) << text;
    }
    int dir_ = -1;
};

// Gives each instantiation its name suffix, such as RenameNoReplaceTest/Flags. The empty string is
// reached only by a value outside the three enumerators.
std::string WayName(const ::testing::TestParamInfo<RenameWay>& info) {
    switch (info.param) {
        case RenameWay::kFlags: return "Flags";
        case RenameWay::kLink: return "Link";
        case RenameWay::kPlain: return "Plain";
    }
    return "";
}

using RenameNoReplaceTest = RenamesTest;

// A free name takes the file and gives 0. A regular file and a dangling symlink both count as
// taken and give EEXIST. The listing shows that "again" stayed in place and that "taken" still
// holds "old".
TEST_P(RenameNoReplaceTest, MovesOntoNothingOnly) {
    Write("new", "new");
    EXPECT_EQ(0, RenameNoReplace(dir_, "new", "free", GetParam()));
    Write("again", "again");
    Write("taken", "old");
    fs::create_symlink("nowhere", At("d/link"));
    EXPECT_EQ(EEXIST, RenameNoReplace(dir_, "again", "taken", GetParam()));
    EXPECT_EQ(EEXIST, RenameNoReplace(dir_, "again", "link", GetParam()));
    EXPECT_EQ((Contents{{"again", "again"}, {"free", "new"}, {"link", ""}, {"taken", "old"}}),
              Files("d"));
}

INSTANTIATE_TEST_SUITE_P(Ways, RenameNoReplaceTest,
                         ::testing::Values(RenameWay::kFlags, RenameWay::kLink, RenameWay::kPlain),
                         WayName);

using RenameKeepingOldTest = RenamesTest;

TEST_P(RenameKeepingOldTest, SetsARegularFileAside) {
    Write("new", "new");
    Write("frame", "old");
    const KeptOld kept = RenameKeepingOld(dir_, "new", "frame", "aside", GetParam());
    EXPECT_EQ(0, kept.error);
    EXPECT_TRUE(kept.aside);
    EXPECT_EQ((Contents{{"aside", "old"}, {"frame", "new"}}), Files("d"));
}

// A directory or a symlink as the target gives kNotAFile with aside false. Afterwards each keeps
// its kind, and no "aside" entry appears.
TEST_P(RenameKeepingOldTest, NeverMovesAFolderOrALink) {
    Write("new", "new");
    fs::create_directory(At("d/folder"));
    fs::create_symlink("new", At("d/link"));
    for (const char* name : {"folder", "link"}) {
        const KeptOld kept = RenameKeepingOld(dir_, "new", name, "aside", GetParam());
        EXPECT_EQ(KeptOld::kNotAFile, kept.error) << name;
        EXPECT_FALSE(kept.aside) << name;
    }
    EXPECT_TRUE(fs::is_directory(At("d/folder")));
    EXPECT_TRUE(fs::is_symlink(At("d/link")));
    EXPECT_EQ((Contents{{"link", "new"}, {"new", "new"}}), Files("d"));
}

// Only kFlags and kPlain run in this suite.
INSTANTIATE_TEST_SUITE_P(Ways, RenameKeepingOldTest,
                         ::testing::Values(RenameWay::kFlags, RenameWay::kPlain), WayName);

}  // namespace
