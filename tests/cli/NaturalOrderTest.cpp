// The order of frames named by number: digit runs by value, the rest byte by
// byte, folder by folder, with one order for every list.
#include "NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(NaturalOrder, ComparesDigitRunsByValue) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } kCases[] = {
        {"f_2.png", "f_10.png", -1},
        {"f_10.png", "f_9.png", 1},
        {"f_01.png", "f_1.png", 0},  // a tie: the paths' own order breaks it
        {"f_007", "f_7", 0},
        {"f_0", "f_", 1},                             // a number after the end
        {"f_2a", "f_2b", -1},                         // the rest byte by byte
        {"F_10", "f_2", -1},                          // case counts
        {"f_2.jpg", "f_2.png", -1},
        {"f-1", "f_1", -1},                           // '-' before '_'
        {"1.png", "a.png", -1},                       // digits among the bytes they are
        {"99999999999999999999999", "100000000000000000000000", -1},  // past 64 bits
        {"x12y3", "x12y20", -1},
        {"", "0", -1},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(c.expected, CompareNatural(c.a, c.b)) << c.a << " vs " << c.b;
        EXPECT_EQ(-c.expected, CompareNatural(c.b, c.a)) << c.b << " vs " << c.a;
    }
}

// Whatever order they come in, paths end in one order: folder by folder,
// ties in byte order.
TEST(NaturalOrder, SortsAnyShuffleIntoOneOrder) {
    const std::vector<fs::path> expected = {
        "shots/2/a.png", "shots/2/f_1.png", "shots/10/a.png",  "shots/f_01.png",  "shots/f_1.png",
        "shots/f_2.png", "shots/f_10.png",  "shots2/f_1.png",  "shots10/f_1.png",
    };
    std::vector<fs::path> paths = expected;
    std::mt19937 random(24);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(paths.begin(), paths.end(), random);
        std::sort(paths.begin(), paths.end(), NaturalLess);
        ASSERT_EQ(expected, paths) << "round " << round;
    }
}

}  // namespace
