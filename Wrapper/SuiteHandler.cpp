/*
 * Acquires host suites through the basic suite on first request and releases them when the handler
 * is destroyed. Get looks up the slot's name and version in kSuiteNames, asks the basic suite only
 * while the slot is empty, and caches the pointer in suites_. The typed accessors cast that
 * pointer. The destructor releases only slots holding a pointer, so a suite that was never
 * acquired is never released.
 */
#include "SuiteHandler.h"

#include "SuiteError.h"
#include "hostsdk/Constants.h"

namespace {

struct SuiteName {
    const char* name;
    A_long version;
};

// Indexed by SuiteHandler::Slot.
constexpr SuiteName kSuiteNames[] = {
    {kPFWorldTransformSuite, kPFWorldTransformSuiteVersion1},
    {kAEGPMemorySuite, kAEGPMemorySuiteVersion1},
};

}  // namespace

SuiteHandler::SuiteHandler(const SPBasicSuite* basic) : basic_(basic) {
    // Keeps the table and the enum in step: a slot added without a name row fails to compile.
    static_assert(sizeof kSuiteNames / sizeof kSuiteNames[0] == kSlotCount, "one name per slot");
    if (!basic_) {
        throw SuiteError(PF_Err_BAD_CALLBACK_PARAM);
    }
}

SuiteHandler::~SuiteHandler() {
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        if (suites_[slot]) {
            basic_->ReleaseSuite(kSuiteNames[slot].name, kSuiteNames[slot].version);
        }
    }
}

const void* SuiteHandler::Get(Slot slot) {
    if (!suites_[slot]) {
        const void* suite = nullptr;
        const SPErr err =
            basic_->AcquireSuite(kSuiteNames[slot].name, kSuiteNames[slot].version, &suite);
        // An error code and a null pointer both count as failure, and the slot stays empty, so a
        // later Get asks again.
        if (err != kSPNoError || !suite) {
            throw SuiteError(PF_Err_BAD_CALLBACK_PARAM);
        }
        suites_[slot] = suite;
    }
    return suites_[slot];
}

const PF_WorldTransformSuite1* SuiteHandler::WorldTransformSuite1() {
    return static_cast<const PF_WorldTransformSuite1*>(Get(kWorldTransform1));
}

const AEGP_MemorySuite1* SuiteHandler::MemorySuite1() {
    return static_cast<const AEGP_MemorySuite1*>(Get(kMemory1));
}
