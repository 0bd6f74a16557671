/*
 * Exercises AllocHostMemory and FreeHostMemory against a recording host. Each acquires the memory
 * suite for its own call and releases it before returning. Allocation makes a handle in the name
 * of the global pluginId and locks it, and freeing unlocks the handle and then frees it. SetUp
 * sets pluginId and TearDown clears it, since other tests read the same global.
 */
#include "HostMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PluginGlobals.h"
#include "SuiteError.h"
#include "kvhost/EffectHost.h"

namespace {

using Calls = std::vector<std::string>;

const std::string kAcquire = "AcquireSuite(AEGP Memory Suite, 1)";
const std::string kRelease = "ReleaseSuite(AEGP Memory Suite, 1)";
const std::string kLock = "AEGP_LockMemHandle()";
const std::string kUnlock = "AEGP_UnlockMemHandle()";
const std::string kFree = "AEGP_FreeMemHandle()";

// Builds the line the host records for AEGP_NewMemHandle with the given plugin id and size.
std::string NewHandle(AEGP_PluginID id, A_u_long size) {
    return "AEGP_NewMemHandle(" + std::to_string(id) + ", cannot alloc memory, " +
           std::to_string(size) + ", 1)";
}

class HostMemory : public ::testing::Test {
protected:
    void SetUp() override {
        pluginId = 4711;
        host.RecordCalls();
    }
    void TearDown() override { pluginId = 0; }

    void* Alloc(A_u_long size) { return AllocHostMemory(size, &host.inData(), &handle); }
    void Free() { FreeHostMemory(&host.inData(), handle); }

    kvhost::EffectHost host{nullptr};
    // Non-null at start, so a test can see that Alloc writes null on refusal.
    AEGP_MemHandle handle = reinterpret_cast<AEGP_MemHandle>(&host);  // a stale value
};

TEST_F(HostMemory, TakesAClearedLockedBlockAndGivesItBack) {
    auto* block = static_cast<unsigned char*>(Alloc(40));
    ASSERT_NE(nullptr, block);
    ASSERT_NE(nullptr, handle);
    // The block arrives zero-filled.
    EXPECT_EQ(std::vector<unsigned char>(40, 0), std::vector<unsigned char>(block, block + 40));
    EXPECT_EQ(1u, host.liveMemoryBlocks());

    Free();

    EXPECT_EQ((Calls{kAcquire, NewHandle(4711, 40), kLock, kRelease, kAcquire, kUnlock, kFree,
                     kRelease}),
              host.calls());
    EXPECT_EQ(0u, host.liveMemoryBlocks());
    EXPECT_EQ(0, host.outstandingSuites());
}

TEST_F(HostMemory, BeforeRegistrationAsksInTheNameOfPluginZero) {
    pluginId = 0;
    Alloc(8);
    // Index 1, because the suite acquisition is recorded first.
    EXPECT_EQ(NewHandle(0, 8), host.calls().at(1));
    Free();
}

TEST_F(HostMemory, FreeingNoBlockCallsNothing) {
    // A null handle returns before any suite is acquired.
    FreeHostMemory(&host.inData(), nullptr);
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(HostMemory, RefusedBlockLeavesHandleAndResultNull) {
    host.FailCall("AEGP_NewMemHandle", PF_Err_OUT_OF_MEMORY);

    EXPECT_EQ(nullptr, Alloc(16));

    EXPECT_EQ(nullptr, handle);
    EXPECT_EQ((Calls{kAcquire, NewHandle(4711, 16), kRelease}), host.calls());
}

TEST_F(HostMemory, BlockThatWillNotLockIsStillHandedOutForFreeing) {
    host.FailCall("AEGP_LockMemHandle", PF_Err_BAD_CALLBACK_PARAM);

    EXPECT_EQ(nullptr, Alloc(16));
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(1u, host.liveMemoryBlocks());

    Free();
    EXPECT_EQ(0u, host.liveMemoryBlocks());
}

TEST_F(HostMemory, BlockThatWillNotUnlockIsNotFreed) {
    ASSERT_NE(nullptr, Alloc(16));
    host.FailCall("AEGP_UnlockMemHandle", PF_Err_BAD_CALLBACK_PARAM);
    // ForgetCalls drops the allocation's calls; without an unlock no free is issued and the block
    // stays live.
    host.ForgetCalls();

    Free();

    EXPECT_EQ((Calls{kAcquire, kUnlock, kRelease}), host.calls());
    EXPECT_EQ(1u, host.liveMemoryBlocks());
}

template <typename Call>
void ExpectBadCallbackParam(Call call) {
    try {
        call();
        // Reached only if the call returns; exceptions of other types escape and fail the test.
        ADD_FAILURE() << "no error raised";
    } catch (const SuiteError& error) {
        EXPECT_EQ(PF_Err_BAD_CALLBACK_PARAM, error.code());
    }
}

// Both helpers raise the suite handler's error; nothing stays acquired.
TEST_F(HostMemory, WithoutTheMemorySuiteRaisesBadCallbackParam) {
    host.RefuseSuite(kAEGPMemorySuite);
    const AEGP_MemHandle stale = handle;

    ExpectBadCallbackParam([&] { Alloc(16); });
    EXPECT_EQ(nullptr, handle);
    // Alloc nulls the handle before raising; the stale value is put back so Free gets past its
    // null check and reaches the suite acquisition.
    handle = stale;
    ExpectBadCallbackParam([&] { Free(); });

    // A refused suite is never released, so only the two acquisitions are recorded.
    EXPECT_EQ((Calls{kAcquire, kAcquire}), host.calls());
    EXPECT_EQ(0, host.outstandingSuites());
}

}  // namespace
