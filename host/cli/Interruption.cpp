/*
 * Blocks the watched signals at construction so that they stay pending, then looks for them only
 * when asked. Take polls once, without waiting, and remembers the first signal it finds. It then
 * unblocks the set, so a second signal acts at once. Check turns a taken signal into a failure,
 * and EndIfTaken ends the program by it.
 */
#include "Interruption.h"

#include <pthread.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "CliError.h"

namespace {

struct Watched {
    int signal;
    const char* name;
};

constexpr Watched kWatched[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

}  // namespace

const char* SignalName(int signal) {
    for (const Watched& w : kWatched) {
        if (w.signal == signal) return w.name;
    }
    return "a signal";
}

Interruption::Interruption() {
    sigemptyset(&watched_);
    for (const Watched& w : kWatched) {
        struct sigaction current {};
        // A signal already set to SIG_IGN is left out of the set, so it is neither blocked nor
        // taken.
        if (sigaction(w.signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaddset(&watched_, w.signal);
        }
    }
    pthread_sigmask(SIG_BLOCK, &watched_, nullptr);
}

int Interruption::Take() {
    if (taken_ != 0) return taken_;
    // A zero timeout makes sigtimedwait return at once, with -1 when nothing is pending, so only a
    // real signal gives a value above 0.
    const timespec now{};
    const int signal = sigtimedwait(&watched_, nullptr, &now);
    if (signal > 0) {
        taken_ = signal;
        // Cleaning up can take a moment; a second signal does not wait for it.
        pthread_sigmask(SIG_UNBLOCK, &watched_, nullptr);
    }
    return taken_;
}

void Interruption::Check() {
    if (const int signal = Take()) {
        throw Failure(std::string("interrupted by ") + SignalName(signal) +
                      "; nothing was written");
    }
}

void Interruption::EndIfTaken() {
    if (Take() == 0) return;
    std::signal(taken_, SIG_DFL);
    std::raise(taken_);
    _exit(128 + taken_);  // not reached: the default action ends the program
}
