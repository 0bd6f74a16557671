#pragma once

// Threads beside the render that draw, decode and encode frames, at a lower
// priority than the render's own threads, which the whole run waits for.
// Jobs wait in two lanes: a free thread takes the next urgent job (frames a
// render is about to ask for) before any background job (frames to write). A job must
// not throw: its owner keeps its result or its error. Whoever posts jobs
// waits for its own before it goes; the destructor runs what is still queued,
// then joins.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Workers {
public:
    enum class Lane { Urgent, Background };

    // Starts up to `threads` threads (at least one); throws a failure when
    // none can be started.
    explicit Workers(int threads);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    int threads() const { return static_cast<int>(threads_.size()); }
    void Post(Lane lane, std::function<void()> job);

private:
    void Work();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> urgent_;      // under mutex_
    std::deque<std::function<void()>> background_;  // under mutex_
    bool stop_ = false;                             // under mutex_
};
