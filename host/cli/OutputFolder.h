#pragma once

// The folder the rendered frames go to: frame_0001.png, frame_0002.png, ...
// (more digits past 9999 frames) and contact-sheet.png. The rules that keep
// inputs safe:
// - the folder must not be one that holds an input file;
// - a file of one of those names already there is an error, unless
//   `overwrite`, which removes it before writing anew: a link there is
//   replaced, never written through;
// - anything else in the folder is left alone.

#include <filesystem>
#include <vector>

#include "kvhost/Frame.h"

class OutputFolder {
public:
    // Checks the rules for `frameCount` frames; throws a failure when one is
    // broken. Nothing is made or written yet.
    OutputFolder(std::filesystem::path folder, int frameCount, bool overwrite,
                 const std::vector<std::filesystem::path>& inputs);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path FramePath(int k) const;  // frame k, counted from 0
    std::filesystem::path ContactSheetPath() const { return folder_ / "contact-sheet.png"; }

    // Writes `frame` as a PNG file, making the folder first if it is missing;
    // throws a failure when it cannot.
    void Write(const std::filesystem::path& file, const kvhost::Frame& frame) const;

private:
    std::filesystem::path folder_;
    int digits_;
    bool overwrite_;
};
