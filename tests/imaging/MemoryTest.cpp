/*
 * Checks the image allocator. Blocks of sizes around the large-page boundary must come back
 * non-null, 64-byte aligned, zeroed and writable at both ends. A request too large to satisfy must
 * yield null, and freeing null must do nothing.
 */
#include "imaging/Memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

class ImageMemory : public testing::TestWithParam<std::size_t> {};

// Below, at and above the large-page size, and one that ends part-way
// into a large page.
TEST_P(ImageMemory, IsZeroedAlignedAndWritableToTheEnd) {
    const std::size_t bytes = GetParam();
    auto* block = static_cast<std::uint8_t*>(imaging::Malloc(bytes));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(block) % 64);
    // The test samples one byte every 4093 bytes rather than all of them, then the last byte, to
    // check zeroing across the whole block.
    for (std::size_t i = 0; i < bytes; i += 4093) EXPECT_EQ(0, block[i]) << i;
    EXPECT_EQ(0, block[bytes - 1]);
    block[0] = block[bytes - 1] = 0xA5;
    imaging::Free(block);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageMemory,
                         testing::Values(1, 100, (std::size_t{2} << 20) - 1, std::size_t{2} << 20,
                                         std::size_t{6311520}));

TEST(ImageMemory, RefusesWhatCannotExistAndIgnoresNull) {
    EXPECT_EQ(nullptr, imaging::Malloc(SIZE_MAX - 16));
    imaging::Free(nullptr);
}

}  // namespace
