/*
 * Checks that deleting a TInterpolator through a pointer runs its destructor: the type must have a
 * virtual destructor, and both a filled and an empty object are deleted so the sanitizer build can
 * report any array not released.
 */
#include "Interpolator.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

static_assert(std::has_virtual_destructor_v<TInterpolator>,
              "deleting through a pointer must run the destructor");

// The sanitizer build reports any of these arrays left behind.
TEST(Interpolator, DeletingReleasesEveryArray) {
    TInterpolator* filled = new TInterpolator;
    filled->firstArray.assign(5, 1.0);
    filled->secondArray.assign(6, 2.0);
    filled->thirdArray.assign(7, 3.0);
    filled->ownedArray = new double[8]();
    delete filled;

    TInterpolator* empty = new TInterpolator;
    EXPECT_EQ(nullptr, empty->ownedArray);
    delete empty;
}

}  // namespace
