/*
 * Checks, one named case per outcome, that RunGuarded returns a command's own code unchanged. It
 * also checks that a thrown SuiteError yields its carried code, std::bad_alloc yields
 * PF_Err_OUT_OF_MEMORY and std::runtime_error yields PF_Err_INTERNAL_STRUCT_DAMAGED.
 */
#include "CommandGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <new>
#include <stdexcept>

namespace {

struct GuardCase {
    const char* name;
    std::function<PF_Err()> command;
    PF_Err result;
};

// Lets gtest print a case by its name.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class CommandGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(CommandGuard, MapsEveryWayOutToAnErrorCode) {
    EXPECT_EQ(GetParam().result, RunGuarded(GetParam().command));
}

// Each test is named after its case, so names must be unique, valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CommandGuard,
    ::testing::Values(
        GuardCase{"Result", [] { return PF_Err_INVALID_INDEX; }, PF_Err_INVALID_INDEX},
        GuardCase{"MissingSuite", []() -> PF_Err { throw SuiteError(PF_Err_BAD_CALLBACK_PARAM); },
                  PF_Err_BAD_CALLBACK_PARAM},
        GuardCase{"NoMemory", []() -> PF_Err { throw std::bad_alloc(); }, PF_Err_OUT_OF_MEMORY},
        GuardCase{"Unexpected", []() -> PF_Err { throw std::runtime_error("?"); },
                  PF_Err_INTERNAL_STRUCT_DAMAGED}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

}  // namespace
