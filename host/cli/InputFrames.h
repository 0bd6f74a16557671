#pragma once

// The frames to render, read from PNG and JPEG files.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Checkpoint.h"
#include "kvhost/Frame.h"

// Each argument is a file, taken whatever its name, or a folder, of which the
// entries named *.png, *.jpg or *.jpeg (any case) are taken, but for folders
// of such names. The files of all arguments come in natural order (see
// NaturalOrder.h). Links are followed. Throws a failure, before any file is
// read, for an argument that does not exist, for a folder without such
// files, and for any input that is no regular file: a FIFO, a device, a
// socket, a link to nothing or a loop of links. Calls `checkpoint` (if any)
// as it goes, and ends by what it throws.
std::vector<std::filesystem::path> ListInputFiles(const std::vector<std::string>& args,
                                                  const Checkpoint& checkpoint = {});

// The frames of the files, in order, each decoded when read. The first is
// decoded at once, for the clip's size, and kept for its first read.
class InputFrames {
public:
    // Throws a failure naming the first file when it cannot be read or
    // decoded.
    explicit InputFrames(const std::vector<std::filesystem::path>& files);

    int count() const { return static_cast<int>(files_.size()); }
    A_long width() const { return width_; }
    A_long height() const { return height_; }

    // Frame k; throws a failure naming its file when it cannot be read or
    // decoded, or when its size differs from the first's. A file is looked
    // at before it is read: one that is not a regular file, whose first bytes
    // are neither PNG's nor JPEG's, or that is larger than any image the
    // decoders take could need, is refused unread. Any thread.
    kvhost::Frame Read(int k);

private:
    kvhost::Frame Decode(int k) const;

    // Plain strings: a path would keep each of its parts as well, for every
    // frame of the clip.
    std::vector<std::string> files_;
    A_long width_ = 0;
    A_long height_ = 0;
    std::mutex mutex_;
    std::optional<kvhost::Frame> first_;  // under mutex_
};
