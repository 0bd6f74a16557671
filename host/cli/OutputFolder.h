#pragma once

// The folder the rendered frames go to: frame_0001.png, frame_0002.png, ...
// (more digits past 9999 frames) and contact-sheet.png. The rules that keep
// inputs safe:
// - the folder must not be one that holds an input file;
// - a file of one of those names already there is an error, unless
//   `overwrite`, which replaces it: a link there is replaced, never written
//   through;
// - anything else in the folder is left alone.
// Files are written whole or not at all: each is staged under a temporary
// name in the folder, and only a run that staged everything renames them into
// place. Until then the folder's files stay as they were; a run that fails
// removes what it staged (and the folder, if it made it and left it empty).
// A run that could not (killed, crashed) leaves its temporaries for the next
// run into the folder to remove. Every run holds a shared lock on the folder
// from before its first temporary to its end, which the system lets go of
// however the process ends: a run that can lock the folder exclusively knows
// that no temporary there is still being written.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class OutputFolder {
public:
    // Checks the rules for `frameCount` frames; throws a failure when one is
    // broken. Nothing is made or written yet.
    OutputFolder(std::filesystem::path folder, int frameCount, bool overwrite,
                 const std::vector<std::filesystem::path>& inputs);
    // Removes the files staged and not put in place.
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path FramePath(int k) const;  // frame k, counted from 0
    std::filesystem::path ContactSheetPath() const { return folder_ / "contact-sheet.png"; }

    // Removes the temporaries that earlier runs left in the folder: all of
    // them when no other run holds the folder, else those whose process no
    // longer runs. Returns how many. Files of other names, links and folders
    // stay. Before the first Stage.
    int RemoveLeftovers();

    // Writes `bytes` as the future `file`, making the folder first if it is
    // missing; throws a failure, having removed what it wrote, when it
    // cannot. One call at a time.
    void Stage(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
    // Puts every staged file in place, in the order staged.
    void Commit();

private:
    void MakeFolder();
    // Locks the folder as `how` says (flock's operations); whether it could.
    bool Lock(int how);

    std::filesystem::path folder_;
    int digits_;
    bool overwrite_;
    bool madeFolder_ = false;
    bool haveFolder_ = false;
    int lock_ = -1;  // the folder, open for its lock
    // Temporary name and final name of each file staged and not yet in place;
    // plain strings, since a path keeps each of its parts too, for every
    // frame of a clip however long.
    std::vector<std::pair<std::string, std::string>> staged_;
};
