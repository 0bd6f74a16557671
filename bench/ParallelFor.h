#pragma once

// Runs each(k) for k = 0 .. count - 1 on one thread a core, and rethrows the
// first exception any of them threw once all are done. For the benchmarks'
// set-up, which is not what they time.

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

template <class Each>
void ParallelFor(int count, const Each& each) {
    const int threads = static_cast<int>(std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    std::mutex mutex;
    std::exception_ptr failure;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            try {
                for (int k = t; k < count; k += threads) each(k);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (!failure) failure = std::current_exception();
            }
        });
    }
    for (std::thread& thread : pool) thread.join();
    if (failure) std::rethrow_exception(failure);
}
