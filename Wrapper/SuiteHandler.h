#pragma once

// Host suites for the length of one command. A suite is acquired the first
// time it is asked for and reused after that; the destructor releases every
// suite that was acquired, on every way out of the command. A missing basic
// suite or a suite the host will not give throws SuiteError with
// PF_Err_BAD_CALLBACK_PARAM, which RunGuarded turns into the command's result.
//
//   SuiteHandler suites(in_data->pica_basicP);   // throws without a basic suite
//   suites.WorldTransformSuite1()->copy(...);     // throws without the suite

#include <array>
#include <cstddef>

#include "hostsdk/Suites.h"

class SuiteHandler {
public:
    explicit SuiteHandler(const SPBasicSuite* basic);
    ~SuiteHandler();
    SuiteHandler(const SuiteHandler&) = delete;
    SuiteHandler& operator=(const SuiteHandler&) = delete;

    const PF_WorldTransformSuite1* WorldTransformSuite1();
    const AEGP_MemorySuite1* MemorySuite1();

private:
    // Positions in the handler's table of suites (name and version).
    enum Slot : std::size_t { kWorldTransform1, kMemory1, kSlotCount };

    const void* Get(Slot slot);

    const SPBasicSuite* basic_;
    std::array<const void*, kSlotCount> suites_{};
};
