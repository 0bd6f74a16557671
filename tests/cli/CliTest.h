#pragma once

// Runs the built command-line host as a user would, in a fresh folder of its
// own for every test, and reads what it wrote.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ImageDecode.h"
#include "kvhost/Frame.h"

// util-linux's, in every Debian system.
constexpr const char* kPrlimit = "/usr/bin/prlimit";

struct CliRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    int signal = 0;   // the signal that ended it, if one did
    std::string out;  // stdout
    std::string err;  // stderr
};

// Frame f of a small clip: every pixel tells f, x and y apart.
kvhost::Frame InputFrame(int f, A_long width, A_long height);
ArgbFrame ToArgb(const kvhost::Frame& frame);

// The helpers are public, so that a table of cases can prepare its files.
class CliTest : public ::testing::Test {
public:
    void SetUp() override;

    // A run that has not ended by then is killed, and the test fails.
    static constexpr std::chrono::seconds kPatience{300};

    // Runs kestrovask with `args` in the test's folder, under the resource
    // limits given as prlimit's options (e.g. "--fsize=4096"), if any.
    CliRun Run(const std::vector<std::string>& args, const std::vector<std::string>& limits = {},
               std::chrono::seconds patience = kPatience) const;
    // Run in two halves, for runs side by side or signalled: Start starts
    // it, Wait waits for it to end. Its stdout goes to `stdoutFd` instead of
    // a file, if one is given.
    struct Process {
        pid_t pid = 0;  // 0 when it could not start
        std::string out, err;  // where its stdout and stderr go
    };
    Process Start(const std::vector<std::string>& args,
                  const std::vector<std::string>& limits = {}, int stdoutFd = -1) const;
    CliRun Wait(const Process& process, std::chrono::seconds patience = kPatience) const;
    // Temporary files in `folder` (our naming: .NAME.kestrovask-...).
    int Temporaries(const std::string& folder) const;
    // Waits until the run has staged `files` files in out/, so that it is
    // mid-run.
    ::testing::AssertionResult HasStaged(const Process& process, int files = 1) const;

    // Paths relative to the test's folder.
    std::filesystem::path At(const std::string& relative) const { return dir_ / relative; }
    void WritePng(const std::string& relative, const kvhost::Frame& frame) const;
    // Three frames of 24 x 16 as in/a.png, in/b.png, in/c.png.
    void WriteThreeFrames() const;
    ArgbFrame ReadPng(const std::string& relative) const;
    std::string ReadBytes(const std::string& relative) const;
    // Every file in the folder (not its folders), hidden ones too, with its
    // bytes.
    std::map<std::string, std::string> Files(const std::string& folder) const;

private:
    std::filesystem::path dir_;
    mutable int started_ = 0;
};

// Where `part` appears whole in `image`, scanning rows from the top; x -1 when
// it does not.
struct Spot {
    int x = -1;
    int y = -1;
};
Spot Find(const ArgbFrame& image, const ArgbFrame& part);

::testing::AssertionResult SamePixels(const ArgbFrame& expected, const ArgbFrame& actual);
