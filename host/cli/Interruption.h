#pragma once

// Ctrl-C (SIGINT), a kill (SIGTERM) and a closed terminal (SIGHUP), taken
// where the run can stop cleanly. From construction on, the three signals are
// blocked in this thread and in every thread started after it, so no handler
// runs and no call is cut short: a signal that comes waits, pending, until
// the render thread takes it: between frames, while it waits (for a frame, for
// room to hand one on, for the writing; see Checkpoint.h), before each frame
// a render's trail checks out (the host then refuses the rest of the trail),
// and as the inputs are listed. The run then unwinds as it does on a failure,
// its destructors removing what it wrote, and the program ends by the signal,
// as the signal's default action would have ended it, whether the run failed
// or not meanwhile. A signal ignored when the program started (nohup) stays
// ignored.

#include <csignal>

class Interruption {
public:
    // Before any thread is started.
    Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // The signal that came, or 0. Once one has been taken, a second one ends
    // the program at once. On the render thread only.
    int Take();
    // Throws a failure that says the run was interrupted and nothing was
    // written, when a signal has come: for the points before the files are
    // put in place.
    void Check();

    // Ends the program by the signal taken, or by one that came and was not
    // taken yet; else returns.
    void EndIfTaken();

private:
    sigset_t watched_;
    int taken_ = 0;
};

// "SIGINT", "SIGTERM" or "SIGHUP".
const char* SignalName(int signal);
