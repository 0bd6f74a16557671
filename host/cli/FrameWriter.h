#pragma once

// The rendered frames on their way to the output folder: each is encoded as a
// PNG on the workers, behind the render, and staged in frame order. At most
// `depth` frames wait at once, rendered or encoded, so that a slow disk holds
// the render back instead of filling memory. The first failure stops the
// writing and is thrown to the thread that hands frames in. That thread's
// waits call the checkpoint now and then, and end by what it throws.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Checkpoint.h"
#include "ImageEncode.h"
#include "OutputFolder.h"
#include "Workers.h"
#include "kvhost/Frame.h"

// How the frames and the contact sheet are written: fast, so that writing
// keeps up with the render; the files come out larger than zlib's default
// level makes them (see the README for the figures).
constexpr PngOptions kHostPng = {1, false};

// `frame` as the PNG bytes of the file `path`; a failure names the file.
std::vector<std::uint8_t> EncodeForFile(const kvhost::Frame& frame, const std::filesystem::path& path);

class FrameWriter {
public:
    // `staged(n)` is told, from the staging thread, that n frames are staged.
    FrameWriter(OutputFolder& folder, Workers& workers, int depth,
                std::function<void(int staged)> staged, Checkpoint checkpoint = {});
    // Waits for the frames it was handed (without raising their failure).
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Hands over frame k; frames come in order from 0. Waits while `depth`
    // frames are waiting. Throws the failure of an earlier frame.
    void Submit(int k, kvhost::Frame frame);
    // Waits until every frame handed over is staged; throws the first failure.
    void Finish();

private:
    // Encodes and lets go of the frame, then stages what is next in order.
    void Encode(int k, std::shared_ptr<kvhost::Frame>& frame);
    void Fail(std::exception_ptr failure);  // under mutex_
    // Stages the encoded frames that are next in order, unless another
    // thread already does.
    void StageInOrder(std::unique_lock<std::mutex>& lock);

    OutputFolder& folder_;
    Workers& workers_;
    int depth_;
    std::function<void(int)> staged_;
    Checkpoint checkpoint_;

    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;  // under mutex_: handed over, not yet staged or dropped
    int next_ = 0;     // under mutex_: the frame to stage next
    bool staging_ = false;  // under mutex_: a thread is staging
    std::map<int, std::vector<std::uint8_t>> encoded_;  // under mutex_
    std::exception_ptr failure_;                        // under mutex_
    bool stopped_ = false;  // under mutex_: failed, or closing; frames are dropped
};
