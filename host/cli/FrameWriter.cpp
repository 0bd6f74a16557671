/*
 * Takes rendered frames from a single submitting thread and writes them as PNG files in frame
 * order. Submit posts an Encode job per frame and counts it in waiting_. Encode builds the PNG
 * without the lock and files it in encoded_ by frame number. StageInOrder then writes out the run
 * of consecutive frames from next_, one thread at a time. Fail records the first error and sets
 * stopped_, after which frames are dropped rather than encoded or staged. Every path ends a frame
 * by decrementing waiting_, which Finish and the destructor wait on.
 */
#include "FrameWriter.h"

#include <memory>
#include <utility>

#include "CliError.h"

std::vector<std::uint8_t> EncodeForFile(const kvhost::Frame& frame, const std::filesystem::path& path) {
    std::vector<std::uint8_t> png;
    const EncodeResult result =
        EncodePng(frame.Row(0), frame.width(), frame.height(), frame.rowbytes(), png, kHostPng);
    // The message names the file, so the error can be traced to its frame.
    if (result != EncodeResult::Ok) {
        throw Failure("cannot write " + path.string() + ": " + EncodeResultText(result));
    }
    return png;
}

FrameWriter::FrameWriter(OutputFolder& folder, Workers& workers, int depth,
                         std::function<void(int staged)> staged, Checkpoint checkpoint)
    : folder_(folder),
      workers_(workers),
      depth_(depth < 1 ? 1 : depth),
      staged_(std::move(staged)),
      checkpoint_(std::move(checkpoint)) {}

FrameWriter::~FrameWriter() {
    std::unique_lock<std::mutex> lock(mutex_);
    stopped_ = true;  // what has not been encoded yet is dropped
    // Jobs capture this, so the destructor waits for all of them. stopped_ makes the unfinished
    // ones end quickly.
    changed_.wait(lock, [this] { return waiting_ == 0; });
}

void FrameWriter::Submit(int k, kvhost::Frame frame) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for a free place, or for a failure to report. The wait runs the checkpoint now and
    // then.
    WaitUntil(changed_, lock, checkpoint_, [this] { return failure_ || waiting_ < depth_; });
    if (failure_) std::rethrow_exception(failure_);
    auto held = std::make_shared<kvhost::Frame>(std::move(frame));
    workers_.Post(Workers::Lane::Background, [this, k, held]() mutable { Encode(k, held); });
    // Counted after Post succeeds. Encode cannot decrement first, because it needs mutex_, which
    // is held here.
    ++waiting_;
}

void FrameWriter::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    WaitUntil(changed_, lock, checkpoint_, [this] { return waiting_ == 0; });
    if (failure_) std::rethrow_exception(failure_);
}

void FrameWriter::Fail(std::exception_ptr failure) {
    // Later failures are dropped, so the first one is the one reported.
    if (!failure_) failure_ = std::move(failure);
    stopped_ = true;
}

void FrameWriter::Encode(int k, std::shared_ptr<kvhost::Frame>& frame) {
    std::vector<std::uint8_t> png;
    std::exception_ptr failure;
    bool stopped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Read once under the lock. Encoding then runs without the lock, so several frames encode
        // at once.
        stopped = stopped_;
    }
    if (!stopped) {
        try {
            png = EncodeForFile(*frame, folder_.FramePath(k));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    frame.reset();  // only the PNG waits for its turn

    std::unique_lock<std::mutex> lock(mutex_);
    if (failure) Fail(failure);
    // A stopped writer drops the frame and counts it out here. Otherwise it waits in encoded_ for
    // its turn.
    if (stopped_) {
        --waiting_;
    } else {
        try {
            encoded_.emplace(k, std::move(png));
        } catch (...) {
            Fail(std::current_exception());
            // The frame never reaches encoded_, so it is counted out here instead.
            --waiting_;
        }
    }
    StageInOrder(lock);
    changed_.notify_all();
}

void FrameWriter::StageInOrder(std::unique_lock<std::mutex>& lock) {
    // Only one thread stages. Frames added by others meanwhile are picked up because this loop
    // looks again after each relock.
    if (staging_) return;
    staging_ = true;
    for (;;) {
        if (stopped_) {
            // Counts out every dropped frame, so waiting_ can reach zero.
            waiting_ -= static_cast<int>(encoded_.size());
            encoded_.clear();
            break;
        }
        const auto next = encoded_.find(next_);
        if (next == encoded_.end()) break;
        std::vector<std::uint8_t> png = std::move(next->second);
        encoded_.erase(next);
        const int k = next_;
        // The disk write runs without the lock, so encoders and Submit are not held up by it.
        lock.unlock();
        std::exception_ptr failure;
        try {
            folder_.Stage(folder_.FramePath(k), png);
            // Frees the PNG before the callback runs.
            png = {};
            staged_(k + 1);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure) Fail(failure);
        // Advances even after a failure. With stopped_ now set, the next pass drops the rest.
        ++next_;
        --waiting_;
        changed_.notify_all();
    }
    staging_ = false;
}
