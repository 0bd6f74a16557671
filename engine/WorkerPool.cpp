/*
 * Runs one batch of indexed tasks at a time on the calling thread (slot 0) and threads - 1 workers
 * (slots 1 and up). Run publishes the task under the mutex and bumps generation_; every slot
 * claims indices from next_ until they run out and adds its count to finished_, and Run waits
 * until all are counted and no worker is active.
 */
#include "WorkerPool.h"

#include <algorithm>
#include <system_error>

WorkerPool::WorkerPool(int threads) {
    try {
        for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { Work(i); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the work still gets done.
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

std::int32_t WorkerPool::TakeTasks(const Task* task, std::int32_t count, int slot) {
    std::int32_t done = 0;
    for (std::int32_t i = next_++; i < count; i = next_++, ++done) (*task)(i, slot);
    return done;
}

void WorkerPool::Work(int slot) {
    std::uint64_t seen = 0;
    for (;;) {
        const Task* task;
        std::int32_t count;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // A changed generation means a new batch; seen keeps a worker from joining the same
            // batch twice.
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            task = task_;
            count = count_;
            ++active_;
        }
        const std::int32_t done = TakeTasks(task, count, slot);
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ += done;
        --active_;
        done_.notify_all();
    }
}

void WorkerPool::Run(std::int32_t count, const Task& task) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
        // With no workers or only one task, everything runs inline on slot 0.
        for (std::int32_t i = 0; i < count; ++i) task(i, 0);
        return;
    }
    {
        // A worker that woke too late for the last job must leave it first.
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return active_ == 0; });
        task_ = &task;
        count_ = count;
        next_ = 0;
        finished_ = 0;
        ++generation_;
    }
    wake_.notify_all();
    const std::int32_t done = TakeTasks(&task, count, 0);
    std::unique_lock<std::mutex> lock(mutex_);
    finished_ += done;
    // Also waiting for active_ to reach 0 means no worker still holds task once Run returns.
    done_.wait(lock, [&] { return finished_ == count && active_ == 0; });
}
