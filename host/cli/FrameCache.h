#pragma once

// The input frames of a clip, made (decoded or drawn) when they are first
// needed and held for the renders that ask for them again, at most
// `capacity` frames at a time. Before each render, Prepare drops the frames
// no coming render is expected to ask for and has the workers make, ahead of
// time, those that the next renders will (see TrailForecast), the render's
// own first, in all but one of `capacity` places. A frame asked for that is
// neither held nor on its way is made on the asking thread and kept while
// there is room, the last such frame at least: a trail clamped at the clip's
// edge asks for one frame many times over. A frame that could not be made is
// an error for each Lend of it. A Lend that waits for a worker's frame calls
// the checkpoint now and then, and ends by what it throws.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "Checkpoint.h"
#include "TrailForecast.h"
#include "Workers.h"
#include "kvhost/FrameSource.h"

class FrameCache : public kvhost::FrameSource {
public:
    // Makes frame k of the clip; called on any thread, several at once.
    using Maker = std::function<kvhost::Frame(int k)>;

    // `ahead`: how many renders past the next one to make frames for.
    FrameCache(int frameCount, int capacity, int ahead, Maker make, Workers& workers,
               Checkpoint checkpoint = {});
    // Waits for the frames being made.
    ~FrameCache() override;
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    std::shared_ptr<kvhost::Frame> Lend(int k) override;

    // Called before render k, from the thread that renders.
    void Prepare(int k);
    // Lets go of every frame held; those planned and not yet begun are not
    // made, so that the workers are soon free for other jobs. For a run that
    // stops.
    void Drop();

    // How long Lend kept its callers waiting, making frames or for the
    // workers, since the cache was made.
    std::chrono::steady_clock::duration waited() const;
    // How many frames were made in all, and the most held at once.
    int made() const;
    int mostHeld() const;

private:
    struct Slot {
        std::shared_ptr<kvhost::Frame> frame;
        std::exception_ptr error;
        bool done = false;
    };

    void Make(int k, const std::shared_ptr<Slot>& slot);
    bool Wanted(const std::shared_ptr<Slot>& slot);
    void NoteHeld();  // under mutex_

    int capacity_;
    int planned_;  // places for the frames Prepare plans
    int ahead_;
    Maker make_;
    Workers& workers_;
    Checkpoint checkpoint_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    TrailForecast forecast_;                      // under mutex_
    std::map<int, std::shared_ptr<Slot>> slots_;  // under mutex_: held or being made
    int unplanned_ = -1;  // under mutex_: the frame in the last place, or -1
    int making_ = 0;                              // under mutex_: jobs posted, not yet ended
    std::chrono::steady_clock::duration waited_{};  // under mutex_
    int made_ = 0;                                // under mutex_
    int mostHeld_ = 0;                            // under mutex_
};
