#pragma once

// Waits that the run can be called away from. The thread that renders waits
// for frames, for room to hand frames on and for the writing to end; while it
// waits, it calls the run's checkpoint every few hundredths of a second, and
// what the checkpoint throws ends the wait and goes to the waiter's caller.
// The run's checkpoint throws once a signal has come (see Interruption).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

using Checkpoint = std::function<void()>;

// How long a wait goes without calling its checkpoint: well inside the time
// in which a signal is to end the run.
constexpr std::chrono::milliseconds kCheckpointEvery{20};

// Waits on `changed` until `done()`, calling `checkpoint` (if any) before
// each spell of waiting; `lock` holds the mutex of `changed`.
template <class Done>
void WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
               const Checkpoint& checkpoint, Done done) {
    if (!checkpoint) {
        changed.wait(lock, done);
        return;
    }
    while (!done()) {
        checkpoint();
        changed.wait_for(lock, kCheckpointEvery, done);
    }
}
