// The command-line host at the machine's limits: a clip longer than the
// memory it may use, too little memory for even a frame, a disk that takes no
// more. Each ends in a whole clip or in one line and an output folder as it
// was.
#include <filesystem>
#include <fstream>

#include "CliTest.h"

namespace fs = std::filesystem;

namespace {

// An address-space limit means nothing to a program that reserves its
// sanitizer's shadow memory up front.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr const char* kNoAddressLimit = "the sanitizer reserves more than any limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr const char* kNoAddressLimit = "the sanitizer reserves more than any limit";
#else
constexpr const char* kNoAddressLimit = nullptr;
#endif
#else
constexpr const char* kNoAddressLimit = nullptr;
#endif

std::string MiB(int mib) { return std::to_string(mib * 1024 * 1024); }

using CliLimitsTest = CliTest;

// 120 frames of 768 x 768 take 270 MiB decoded; the program gets 200 MiB of
// address space for everything.
TEST_F(CliLimitsTest, AClipLargerThanItsMemoryRendersWhole) {
    if (kNoAddressLimit) GTEST_SKIP() << kNoAddressLimit;
    const CliRun run = Run({"--frames", "120", "--size", "768x768", "--workers", "4", "-o", "out"},
                           {"--as=" + MiB(200)});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_EQ(768, ReadPng("out/frame_0120.png").height);
    EXPECT_EQ(121u, Files("out").size()) << "120 frames and the contact sheet";
}

TEST_F(CliLimitsTest, TooLittleMemoryIsSaidInOneLineWithWhatToChange) {
    if (kNoAddressLimit) GTEST_SKIP() << kNoAddressLimit;
    const CliRun run = Run({"--frames", "12", "--size", "2048x2048", "-o", "out"},
                           {"--as=" + MiB(80)});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(0u, run.err.rfind("kestrovask: out of memory: frames of 2048 x 2048 take ", 0))
        << run.err;
    EXPECT_NE(std::string::npos, run.err.find("; lower --vask-intensity, --cache or --workers"))
        << "what to change: " << run.err;
    EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << run.err;
    EXPECT_FALSE(fs::exists(At("out")));
}

// The frames are small and the contact sheet is not: a file-size limit
// between them fails the last file part way, after every frame was written.
TEST_F(CliLimitsTest, AWriteThatFailsLeavesTheOldFilesWholeAndNoOther) {
    const std::vector<std::string> demo = {"--frames", "4", "--size", "64x36", "-o", "out"};
    ASSERT_EQ(0, Run(demo).status);
    const std::map<std::string, std::string> before = Files("out");
    ASSERT_EQ(5u, before.size());
    std::size_t largestFrame = 0;
    for (const auto& file : before) {
        if (file.first == "contact-sheet.png") continue;
        largestFrame = std::max(largestFrame, file.second.size());
    }
    const std::size_t sheet = before.at("contact-sheet.png").size();
    ASSERT_LT(2 * largestFrame, sheet);

    std::vector<std::string> again = demo;
    again.insert(again.end(), {"--overwrite", "--vask-intensity", "0.9"});
    const CliRun run = Run(again, {"--fsize=" + std::to_string(2 * largestFrame)});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("kestrovask: cannot write out/contact-sheet.png: File too large\n", run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(before, Files("out"));
}

}  // namespace
