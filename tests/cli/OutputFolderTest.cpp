// What earlier runs left behind: which temporaries a run may take for
// leftovers, by whether another run is writing into the folder and whether
// the process that wrote them still runs; old files set aside, which stay.
// And the lock that tells runs apart, which must hold on the folder written.
#include "OutputFolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "CliTest.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// A process id that no process has any more.
pid_t EndedProcess() {
    char name[] = "true";
    char* argv[] = {name, nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "true", nullptr, nullptr, argv, environ) != 0) return 0;
    waitpid(pid, nullptr, 0);
    return pid;
}

class LeftoversTest : public CliTest {
protected:
    // A temporary of frame 1 written by `pid`, or with `kind` "old-" the
    // old frame 1 it set aside; its name.
    std::string Leave(pid_t pid, const std::string& kind = "") const {
        const std::string name =
            ".frame_0001.png.kestrovask-" + kind + std::to_string(pid) + "-0";
        std::ofstream(At("out/" + name)) << "left";
        return name;
    }
};

TEST_F(LeftoversTest, AllAreLeftoversWhenNoOtherRunHoldsTheFolder) {
    fs::create_directories(At("out"));
    const pid_t ended = EndedProcess();
    ASSERT_NE(0, ended);
    Leave(ended);
    Leave(getppid());  // runs, but is no run of ours: the id was reused
    const std::string old = Leave(ended, "old-");
    OutputFolder folder(At("out"), 1, false, {});
    const OutputFolder::Leftovers left = folder.RemoveLeftovers();
    EXPECT_EQ(2, left.removed);
    EXPECT_EQ(1, left.kept);
    EXPECT_EQ((std::map<std::string, std::string>{{old, "left"}}), Files("out"));
}

TEST_F(LeftoversTest, ARunInTheFolderKeepsTheFilesOfProcessesThatRun) {
    fs::create_directories(At("out"));
    const pid_t ended = EndedProcess();
    ASSERT_NE(0, ended);
    Leave(ended);
    Leave(getpid());  // the id this run now has: not yet written by it
    const std::string running = Leave(getppid());
    const int other = open(At("out").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(0, flock(other, LOCK_SH));

    OutputFolder folder(At("out"), 1, false, {});
    EXPECT_EQ(2, folder.RemoveLeftovers().removed);
    EXPECT_EQ((std::map<std::string, std::string>{{running, "left"}}), Files("out"));
    close(other);
}

using OutputLockTest = CliTest;

// Another run that failed removes the folder it made, but not while this
// one holds it.
TEST_F(OutputLockTest, AFolderMadeByAFailedRunStaysWhileAnotherHoldsIt) {
    auto failed = std::make_unique<OutputFolder>(At("a/out"), 1, false, std::vector<fs::path>{});
    failed->Stage(failed->FramePath(0), {1});
    OutputFolder run(At("a/out"), 1, false, {});
    run.RemoveLeftovers();
    failed.reset();
    EXPECT_TRUE(fs::is_directory(At("a/out")));
    run.Stage(run.FramePath(0), {2});
    run.Commit();
    EXPECT_EQ((std::map<std::string, std::string>{{"frame_0001.png", "\x02"}}), Files("a/out"));
}

// Removed and made again after this run locked it (as by a failing run and
// a third one): the lock moves to the folder at the path, where the files go.
TEST_F(OutputLockTest, TheLockHoldsOnTheFolderWritten) {
    fs::create_directory(At("out"));
    OutputFolder run(At("out"), 1, false, {});
    run.RemoveLeftovers();
    fs::remove(At("out"));
    fs::create_directory(At("out"));
    run.Stage(run.FramePath(0), {1});

    const int probe = open(At("out").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_LE(0, probe);
    EXPECT_NE(0, flock(probe, LOCK_EX | LOCK_NB)) << "the folder written is not locked";
    close(probe);
    EXPECT_EQ(1, Temporaries("out"));
}

}  // namespace
