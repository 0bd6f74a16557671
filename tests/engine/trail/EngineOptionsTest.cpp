// Which kernel level the composite takes, from the processor's features and
// the options.
#include "EngineOptions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct FeatureCase {
    const char* name;
    ProcessorFeatures features;
    VectorLevel level;
};

constexpr ProcessorFeatures kEverything{true, true, true, true, true, true, true};

// Copies kEverything and clears one member through the member pointer; e.g.
// Without(&ProcessorFeatures::fma) leaves every other feature set.
ProcessorFeatures Without(bool ProcessorFeatures::*feature) {
    ProcessorFeatures f = kEverything;
    f.*feature = false;
    return f;
}

class LevelOfProcessor : public testing::TestWithParam<FeatureCase> {};

// Each case names a feature set and the one level HighestLevel must return for it.
TEST_P(LevelOfProcessor, IsTheHighestWhoseEveryFeatureIsThere) {
    EXPECT_EQ(GetParam().level, HighestLevel(GetParam().features));
}

// Clearing any single AVX-512 feature drops the level to kAvx2, and clearing fma or avx2 drops it
// to kPortable. A set with only its first two fields true still reaches kAvx2. The lambda turns
// each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelOfProcessor,
    testing::Values(FeatureCase{"everything", kEverything, VectorLevel::kAvx512},
                    FeatureCase{"no_vbmi", Without(&ProcessorFeatures::avx512vbmi), VectorLevel::kAvx2},
                    FeatureCase{"no_avx512vl", Without(&ProcessorFeatures::avx512vl), VectorLevel::kAvx2},
                    FeatureCase{"no_avx512bw", Without(&ProcessorFeatures::avx512bw), VectorLevel::kAvx2},
                    FeatureCase{"no_avx512dq", Without(&ProcessorFeatures::avx512dq), VectorLevel::kAvx2},
                    FeatureCase{"no_avx512f", Without(&ProcessorFeatures::avx512f), VectorLevel::kAvx2},
                    FeatureCase{"avx2_and_fma", {true, true, false, false, false, false, false}, VectorLevel::kAvx2},
                    FeatureCase{"no_fma", Without(&ProcessorFeatures::fma), VectorLevel::kPortable},
                    FeatureCase{"no_avx2", Without(&ProcessorFeatures::avx2), VectorLevel::kPortable},
                    FeatureCase{"nothing", {}, VectorLevel::kPortable}),
    [](const auto& info) { return std::string(info.param.name); });

// The cap and the vectorised switch are engine-wide settings. The loop checks that each cap limits
// the processor's level and that switching vectorisation off forces kPortable whatever the cap.
// Vectorisation is switched back on before the next cap, and the final cap restores the uncapped
// level so later tests see the processor's own.
TEST(EngineLevel, IsTheProcessorsHighestWithinTheCapAndPortableWhenNotVectorised) {
    const VectorLevel processor = HighestLevel(ThisProcessor());
    for (const VectorLevel cap : {VectorLevel::kPortable, VectorLevel::kAvx2, VectorLevel::kAvx512}) {
        SetEngineLevelCap(cap);
        EXPECT_EQ(std::min(cap, processor), EngineLevel());
        SetEngineVectorized(false);
        EXPECT_EQ(VectorLevel::kPortable, EngineLevel());
        SetEngineVectorized(true);
    }
    SetEngineLevelCap(VectorLevel::kAvx512);
    EXPECT_EQ(processor, EngineLevel());
}

}  // namespace
