#pragma once

// The folder the rendered frames go to: frame_0001.png, frame_0002.png, ...
// (more digits past 9999 frames) and contact-sheet.png. The rules that keep
// the user's files safe:
// - the folder must not be one that holds an input file;
// - a regular file of one of those names already there is an error, unless
//   `overwrite`, which replaces it; a folder, a link or anything else under
//   one of those names is always an error, and is never moved;
// - anything else in the folder is left alone.
// Files are written whole or not at all: each is staged under a temporary
// name in the folder (.frame_0001.png.kestrovask-PID-N), and only a run that
// staged everything puts them in place, every one or none. Without
// `overwrite` nothing is ever replaced: a file that appeared under one of the
// names since the start fails the run. With it, each file replaced is set
// aside (.frame_0001.png.kestrovask-old-PID-N) until all are in place, so
// that a failure can put every one back. A run that fails removes what it
// staged, and the folders it made when it leaves them empty.
// A run that could not (killed, crashed) leaves its temporaries for the next
// run into the folder to remove; killed as it put its files in place, it
// also leaves the old files it had set aside, which no run removes.
// Every run holds a shared lock on the folder from before its first
// temporary to its end, which the system lets go of however the process
// ends: a run that can lock the folder exclusively knows that no temporary
// there is still being written. All work in the folder goes through the one
// descriptor that holds the lock.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class OutputFolder {
public:
    // Checks the rules for `frameCount` frames; throws a failure when one is
    // broken. Nothing is made or written yet.
    OutputFolder(std::filesystem::path folder, int frameCount, bool overwrite,
                 const std::vector<std::filesystem::path>& inputs);
    // Removes the files staged and not put in place, and the folders made
    // for them when empty.
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path FramePath(int k) const;  // frame k, counted from 0
    std::filesystem::path ContactSheetPath() const { return folder_ / "contact-sheet.png"; }

    // What earlier runs left in the folder: the temporaries, which are
    // removed, and the old files set aside, which stay. All of them when no
    // other run holds the folder, else those whose process no longer runs.
    // Files of other names, links and folders are not counted.
    struct Leftovers {
        int removed = 0;
        int kept = 0;
    };
    // Before the first Stage.
    Leftovers RemoveLeftovers();

    // Writes `bytes` as the future `file`, a file of this folder, making the
    // folder first if it is missing; throws a failure, having removed what
    // it wrote, when it cannot. One call at a time.
    void Stage(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
    // Puts every staged file in place, in the order staged, or, failing,
    // none: throws a failure having put back what it had done.
    void Commit();

private:
    struct Staged {
        std::string temporary;
        std::string name;
        ino_t inode;        // the file written, to tell it from another
        std::string aside;  // where the file it replaced is kept, if any
    };
    enum class Locked { kYes, kBusy, kMissing };

    // Opens the folder at its path if not yet open and locks it as `how`
    // (flock's operations), again while the folder locked is no longer the
    // one at the path.
    Locked LockAtPath(int how);
    void MakeFolder();
    void RemoveMadeFolders();
    // One staged file in place; why not, or "" when done.
    std::string Place(Staged& file);
    // Undoes the first `placed` files put in place; says how it went.
    std::string Undo(std::size_t placed);

    std::filesystem::path folder_;
    int digits_;
    bool overwrite_;
    std::vector<std::filesystem::path> made_;  // folders this run made, outermost first
    bool haveFolder_ = false;
    int dir_ = -1;  // the folder, open
    std::vector<Staged> staged_;  // staged and not yet in place
};
