#include "WorkerPool.h"

#include <chrono>
#include <system_error>

namespace {

// Jobs come in quick succession (one per fetched frame): a thread that waits
// for the next one, or for the end of its own, watches for a moment before it
// sleeps, since waking a sleeping thread takes longer than many a job.
template <class Ready>
void SpinFor(Ready ready) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(100);
    for (int i = 1; !ready(); ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if (i % 64 == 0 && Clock::now() > until) return;
    }
}

}  // namespace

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

void WorkerPool::Notify(std::condition_variable& waiters) {
    { std::lock_guard<std::mutex> lock(mutex_); }
    waiters.notify_all();
}

std::int32_t WorkerPool::TakeTasks(const Task* task, std::int32_t count, int slot) {
    std::int32_t done = 0;
    for (std::int32_t i = next_++; i < count; i = next_++, ++done) (*task)(i, slot);
    return done;
}

void WorkerPool::Work(int slot) {
    std::uint64_t seen = 0;
    for (;;) {
        SpinFor([&] { return stop_ || generation_ != seen; });
        const Task* task;
        std::int32_t count;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            task = task_;
            count = count_;
            ++active_;
        }
        finished_ += TakeTasks(task, count, slot);
        --active_;
        Notify(done_);
    }
}

void WorkerPool::Run(std::int32_t count, const Task& task) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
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
    finished_ += TakeTasks(&task, count, 0);
    SpinFor([&] { return JobDone(count); });
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return JobDone(count); });
}
