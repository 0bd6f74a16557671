/*
 * Runs posted jobs on a pool of threads that share two queues under one mutex. Post adds a job to
 * a lane and wakes one thread, and Work takes urgent jobs before background ones. The destructor
 * sets stop_ and joins the threads, which leave only once both queues are empty.
 */
#include "Workers.h"

#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "CliError.h"

namespace {

constexpr int kNiceness = 10;

}  // namespace

Workers::Workers(int threads) {
    std::string why;
    for (int i = 0; i < threads; ++i) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error& e) {
            // Fewer threads only make the run slower.
            why = e.what();
            break;
        }
    }
    if (threads_.empty()) throw Failure("cannot start a worker thread: " + why);
}

Workers::~Workers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void Workers::Post(Lane lane, std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        (lane == Lane::Urgent ? urgent_ : background_).push_back(std::move(job));
    }
    wake_.notify_one();
}

void Workers::Work() {
#if defined(__linux__)
    // gettid names the calling thread, so only this worker is lowered; elsewhere the workers keep
    // the process's priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);  // this thread only
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !urgent_.empty() || !background_.empty(); });
        std::deque<std::function<void()>>& lane = !urgent_.empty() ? urgent_ : background_;
        // The chosen lane is empty only when both are, so a stop still runs every queued job.
        if (lane.empty()) return;  // stopping, and nothing left to run
        std::function<void()> job = std::move(lane.front());
        lane.pop_front();
        // Unlocked while the job runs, so Post and the other workers are not held up.
        lock.unlock();
        job();
        job = nullptr;  // what it holds goes before the lock is taken again
        lock.lock();
    }
}
