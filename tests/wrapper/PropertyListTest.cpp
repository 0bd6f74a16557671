/*
 * Checks kPropertyList byte for byte against the hand-written kExpectedPropertyList, and that
 * ReadProperties parses it into 12 entries whose "eman" and "ANMe" values are the same 12 bytes.
 */
#include "PropertyList.h"

#include <gtest/gtest.h>

#include "PropertyListBytes.h"

namespace {

TEST(PropertyList, IsExactlyTheBytesWrittenOutByHand) {
    ASSERT_EQ(282u, kExpectedPropertyList.size());
    EXPECT_EQ(kExpectedPropertyList, Bytes(kPropertyList.begin(), kPropertyList.end()));
}

TEST(PropertyList, NameAndMatchNameAreTheSameBytes) {
    const auto properties = ReadProperties(Bytes(kPropertyList.begin(), kPropertyList.end()));
    ASSERT_EQ(12u, properties.size());
    EXPECT_EQ(properties.at("eman"), properties.at("ANMe"));
    EXPECT_EQ(12u, properties.at("ANMe").size());
}

}  // namespace
