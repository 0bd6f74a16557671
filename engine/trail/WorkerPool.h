#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads that live for one engine call. The calling thread hands out a job
// of numbered tasks, works on it too, and returns when every task is done;
// the destructor joins every thread, so no work outlives the call. Tasks
// must not throw. With one thread, or when no thread can be started, the
// caller does all the work itself.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Runs task(i, slot) for every i in 0..count - 1, in any order and on
    // any thread; slot (0..Threads() - 1) tells the threads apart, so that
    // each can have scratch memory of its own.
    using Task = std::function<void(std::int32_t index, int slot)>;
    void Run(std::int32_t count, const Task& task);

    // Runs rows(j0, j1) over rows 0..count - 1 in blocks of a few dozen rows.
    template <class Rows>
    void RunRows(std::int32_t count, const Rows& rows) {
        constexpr std::int32_t kRowsPerTask = 32;
        Run((count + kRowsPerTask - 1) / kRowsPerTask, [&](std::int32_t t, int) {
            rows(t * kRowsPerTask, std::min(count, (t + 1) * kRowsPerTask));
        });
    }

private:
    void Work(int slot);
    // Works on the current job until its tasks run out; returns how many it did.
    std::int32_t TakeTasks(const Task* task, std::int32_t count, int slot);
    bool JobDone(std::int32_t count) const { return finished_ == count && active_ == 0; }
    // After changing what a waiter waits for: the lock orders the change
    // before the waiter's check or after it went to sleep, never between.
    void Notify(std::condition_variable& waiters);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const Task* task_ = nullptr;  // under mutex_
    std::int32_t count_ = 0;  // under mutex_
    std::atomic<std::int32_t> next_{0};
    std::atomic<std::int32_t> finished_{0};  // tasks done
    std::atomic<int> active_{0};  // workers inside a job
    std::atomic<std::uint64_t> generation_{0};  // changed under mutex_
    std::atomic<bool> stop_{false};  // set under mutex_
};
