#pragma once

// The composite's kernel levels as the tests name them. Each level's tests
// end in its name (".../avx2", ".../avx2_3_threads_1"), so that ctest shows
// level by level which ran and which were skipped, and the cross build runs
// each level's tests as a test of its own (tests/CMakeLists.txt).

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "EngineOptions.h"

struct NamedLevel {
    const char* name;
    VectorLevel level;
};

inline constexpr NamedLevel kPortableLevel{"portable", VectorLevel::kPortable};
inline constexpr NamedLevel kVectorLevels[] = {{"avx2", VectorLevel::kAvx2}, {"avx512", VectorLevel::kAvx512}};

// Skips the running test, saying why, on a processor without the level's
// instructions; a caller in SetUp returns when IsSkipped().
inline void SkipWithout(const NamedLevel& l) {
    if (HighestLevel(ThisProcessor()) < l.level) GTEST_SKIP() << "the processor has no " << l.name << " instructions";
}

inline void PrintTo(const NamedLevel& l, std::ostream* os) { *os << l.name; }

inline std::string LevelTestName(const testing::TestParamInfo<NamedLevel>& info) { return info.param.name; }
