/*
 * Holds input frames for renders. Lend and Prepare share one map of slots, guarded by mutex_. A
 * slot is reached through shared_ptr, so a worker job or a waiting Lend keeps it alive after it
 * leaves the map. Prepare fills the map from the forecast and posts one worker job per new frame.
 * Lend either waits for such a slot or makes the frame itself. making_ counts the posted jobs so
 * that the destructor can wait for them to end.
 */
#include "FrameCache.h"

#include <algorithm>
#include <set>
#include <vector>

FrameCache::FrameCache(int frameCount, int capacity, int ahead, Maker make, Workers& workers,
                       Checkpoint checkpoint)
    : capacity_(std::max(1, capacity)),
      planned_(std::max(1, capacity_ - 1)),
      ahead_(std::max(0, ahead)),
      make_(std::move(make)),
      workers_(workers),
      checkpoint_(std::move(checkpoint)),
      forecast_(frameCount) {}

FrameCache::~FrameCache() {
    Drop();
    std::unique_lock<std::mutex> lock(mutex_);
    // Posted jobs capture this, so the cache must outlive them.
    changed_.wait(lock, [this] { return making_ == 0; });
}

void FrameCache::Drop() {
    std::lock_guard<std::mutex> lock(mutex_);
    slots_.clear();  // what is still being made is dropped when done
    // The last-place frame is gone, so nothing is left for Lend to evict.
    unplanned_ = -1;
}

// Fills the slot, on whichever thread makes the frame.
void FrameCache::Make(int k, const std::shared_ptr<Slot>& slot) {
    std::shared_ptr<kvhost::Frame> frame;
    std::exception_ptr error;
    try {
        // A failure is kept in the slot rather than thrown here, so every Lend of that frame
        // rethrows it, including ones waiting on another thread.
        frame = std::make_shared<kvhost::Frame>(make_(k));
    } catch (...) {
        error = std::current_exception();
    }
    // done is read by waiters under mutex_, so the slot is filled under it as well. The caller
    // does the notify.
    std::lock_guard<std::mutex> lock(mutex_);
    slot->frame = std::move(frame);
    slot->error = error;
    slot->done = true;
    ++made_;
}

// Dropped before its turn came, and nobody waits for it: not worth making.
bool FrameCache::Wanted(const std::shared_ptr<Slot>& slot) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The job's own captured copy is one owner. Any other owner is the map entry or a Lend holding
    // it, so the frame is made only if one of those remains.
    return slot.use_count() > 1;
}

void FrameCache::NoteHeld() {
    mostHeld_ = std::max(mostHeld_, static_cast<int>(slots_.size()));
}

std::shared_ptr<kvhost::Frame> FrameCache::Lend(int k) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    forecast_.Asked(k);
    std::shared_ptr<Slot> slot;
    const auto held = slots_.find(k);
    if (held != slots_.end()) {
        slot = held->second;
        // The frame is on its way from a worker or another Lend. The wait runs the checkpoint now
        // and then.
        WaitUntil(changed_, lock, checkpoint_, [&] { return slot->done; });
    } else {
        slot = std::make_shared<Slot>();
        slots_[k] = slot;
        // The lock is released while making, so other Lends and the workers carry on.
        lock.unlock();
        Make(k, slot);
        lock.lock();
        // Kept while there is room, else in place of the last such frame;
        // the caller holds it either way.
        if (static_cast<int>(slots_.size()) > capacity_) slots_.erase(unplanned_);
        unplanned_ = k;
        // The planned frames alone fill capacity_, so this frame is not kept. The caller still
        // gets it through slot.
        if (static_cast<int>(slots_.size()) > capacity_) {
            slots_.erase(k);
            unplanned_ = -1;
        }
        NoteHeld();
        changed_.notify_all();
    }
    // Counts the time spent making the frame as well as the time spent waiting.
    waited_ += std::chrono::steady_clock::now() - start;
    if (slot->error) std::rethrow_exception(slot->error);
    return slot->frame;
}

void FrameCache::Prepare(int k) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::vector<int> plan = forecast_.Plan(k, ahead_);
    // Truncation keeps the front of the plan, the frames wanted soonest.
    if (static_cast<int>(plan.size()) > planned_) plan.resize(static_cast<std::size_t>(planned_));
    unplanned_ = -1;
    const std::set<int> keep(plan.begin(), plan.end());
    for (auto slot = slots_.begin(); slot != slots_.end();) {
        // A slot erased while a worker still makes it stays alive through the job's copy. If no
        // Lend holds it by then, Wanted skips it.
        slot = keep.count(slot->first) ? std::next(slot) : slots_.erase(slot);
    }
    for (const int f : plan) {
        if (slots_.count(f)) continue;
        auto slot = std::make_shared<Slot>();
        slots_[f] = slot;
        try {
            workers_.Post(Workers::Lane::Urgent, [this, f, slot] {
                if (Wanted(slot)) Make(f, slot);
                std::lock_guard<std::mutex> ended(mutex_);
                --making_;
                changed_.notify_all();
            });
        } catch (...) {
            // Without its job the slot would never be done, and a Lend would wait on it for ever.
            // Removing it lets a Lend make the frame itself.
            slots_.erase(f);
            throw;
        }
        // Counted only after Post succeeds. The job cannot decrement first, because it needs
        // mutex_, which is still held here.
        ++making_;
    }
    NoteHeld();
}

std::chrono::steady_clock::duration FrameCache::waited() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waited_;
}

int FrameCache::made() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return made_;
}

int FrameCache::mostHeld() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mostHeld_;
}
