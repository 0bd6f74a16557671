// Temporaries that earlier runs left behind: which of them a run may take
// for leftovers, by whether another run is writing into the folder and
// whether the process that wrote them still runs.
#include "OutputFolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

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
    // A temporary of frame 1 written by `pid`; its name.
    std::string Leave(pid_t pid) const {
        const std::string name = ".frame_0001.png.kestrovask-" + std::to_string(pid) + "-0";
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
    OutputFolder folder(At("out"), 1, false, {});
    EXPECT_EQ(2, folder.RemoveLeftovers());
    EXPECT_TRUE(fs::is_empty(At("out")));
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
    EXPECT_EQ(2, folder.RemoveLeftovers());
    EXPECT_EQ((std::map<std::string, std::string>{{running, "left"}}), Files("out"));
    close(other);
}

}  // namespace
