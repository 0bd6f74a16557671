#include "OutputFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "CliError.h"
#include "FileKind.h"
#include "Renames.h"

namespace fs = std::filesystem;

namespace {

// Enough for runs that make and remove one folder side by side.
constexpr int kAttempts = 100;

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

CliError CannotWrite(const fs::path& file, int error) {
    return Failure("cannot write " + file.string() + ": " + std::strerror(error));
}

// Our names: .frame_0001.png.kestrovask-PID-N for a file being written,
// .frame_0001.png.kestrovask-old-PID-N for an old file set aside.
constexpr std::string_view kTag = ".kestrovask-";
constexpr std::string_view kOld = "old-";

std::string OurName(const std::string& name, std::string_view kind, int n) {
    return "." + name + std::string(kTag) + std::string(kind) + std::to_string(getpid()) + "-" +
           std::to_string(n);
}

// A new file in `dir` named after `name` and this process. Its mode follows
// the umask as the file's own would.
int CreateTemporary(int dir, const std::string& name, std::string& temporary) {
    for (int n = 0;; ++n) {
        temporary = OurName(name, "", n);
        const int fd =
            openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

// A name for the old `name` that nothing in `dir` has. Only a process of our
// id makes such names, and only one runs at a time.
std::string AsideName(int dir, const std::string& name) {
    for (int n = 0;; ++n) {
        std::string aside = OurName(name, kOld, n);
        struct stat status {};
        if (fstatat(dir, aside.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return aside;
    }
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number as to_string writes an int: no leading zero.
bool IsNumber(std::string_view text) {
    return !text.empty() && text.size() <= 10 && (text[0] != '0' || text.size() == 1) &&
           AllDigits(text);
}

// frame_0001.png (four digits or more) or contact-sheet.png.
bool IsOutputName(std::string_view name) {
    constexpr std::string_view kFrame = "frame_", kPng = ".png";
    if (name == "contact-sheet.png") return true;
    if (name.size() < kFrame.size() + 4 + kPng.size()) return false;
    const std::size_t digits = name.size() - kFrame.size() - kPng.size();
    return name.substr(0, kFrame.size()) == kFrame &&
           AllDigits(name.substr(kFrame.size(), digits)) &&
           name.substr(kFrame.size() + digits) == kPng;
}

// Which of our names `name` is, and the process that made it.
struct Ours {
    enum Kind { kNone, kTemporary, kOld } kind = kNone;
    pid_t pid = 0;
};

Ours ParseOurName(std::string_view name) {
    const std::size_t tag = name.rfind(kTag);
    if (name.empty() || name[0] != '.' || tag == std::string_view::npos ||
        !IsOutputName(name.substr(1, tag - 1))) {
        return {};
    }
    std::string_view numbers = name.substr(tag + kTag.size());
    Ours ours{Ours::kTemporary, 0};
    if (numbers.substr(0, kOld.size()) == kOld) {
        ours.kind = Ours::kOld;
        numbers.remove_prefix(kOld.size());
    }
    const std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || !IsNumber(numbers.substr(0, dash)) ||
        !IsNumber(numbers.substr(dash + 1))) {
        return {};
    }
    const long long pid = std::stoll(std::string(numbers.substr(0, dash)));
    if (pid > std::numeric_limits<pid_t>::max()) return {};
    ours.pid = static_cast<pid_t>(pid);
    return ours;
}

// Another user's process runs too.
bool Running(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// The names in the open folder `dir`.
std::vector<std::string> Names(int dir) {
    std::vector<std::string> names;
    const int listing = dup(dir);
    DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0) close(listing);
        return names;
    }
    rewinddir(entries);  // the offset is shared with `dir`
    while (const dirent* entry = readdir(entries)) names.emplace_back(entry->d_name);
    closedir(entries);
    return names;
}

// The folder open as `fd` is the one at `path`.
bool IsAtPath(int fd, const fs::path& path) {
    struct stat open {}, named {};
    return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// `name` in `dir` is the file of that inode, a regular file.
bool Holds(int dir, const std::string& name, ino_t inode) {
    struct stat status {};
    return fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode) && status.st_ino == inode;
}

// Every byte, or the error that stopped it.
int WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

OutputFolder::OutputFolder(fs::path folder, int frameCount, bool overwrite,
                           const std::vector<fs::path>& inputs)
    : folder_(std::move(folder)),
      digits_(std::max<int>(4, static_cast<int>(std::to_string(frameCount).size()))),
      overwrite_(overwrite) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(folder_, error)) && !fs::exists(folder_, error)) {
        throw Failure("the output " + folder_.string() + " is a link that leads to no folder");
    }
    if (fs::exists(folder_, error) && !fs::is_directory(folder_, error)) {
        throw Failure("the output " + folder_.string() + " is not a folder");
    }
    for (const fs::path& input : inputs) {
        // Both as named and through links, so no spelling of the folder slips by.
        const fs::path resolved = fs::canonical(input, error);
        if (SameFolder(folder_, FolderOf(input)) ||
            (!error && SameFolder(folder_, FolderOf(resolved)))) {
            throw Failure("the output folder " + folder_.string() +
                          " holds input frames; choose another with --output");
        }
    }
    std::vector<fs::path> outputs{ContactSheetPath()};
    for (int k = 0; k < frameCount; ++k) outputs.push_back(FramePath(k));
    for (const fs::path& file : outputs) {
        struct stat status {};
        if (lstat(file.c_str(), &status) != 0) continue;
        if (!S_ISREG(status.st_mode)) {
            throw Failure(file.string() + " is " + FileKind(status.st_mode) +
                          "; cannot write a frame there");
        }
        if (!overwrite_) {
            throw Failure(file.string() + " exists; use --overwrite to replace it");
        }
    }
}

OutputFolder::~OutputFolder() {
    for (const Staged& file : staged_) unlinkat(dir_, file.temporary.c_str(), 0);
    RemoveMadeFolders();
    if (dir_ >= 0) close(dir_);
}

OutputFolder::Locked OutputFolder::LockAtPath(int how) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (dir_ < 0) {
            dir_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir_ < 0 && errno == ENOENT) return Locked::kMissing;
            if (dir_ < 0) {
                throw Failure("cannot open the folder " + folder_.string() + ": " +
                              std::strerror(errno));
            }
        }
        if (flock(dir_, how) != 0) return Locked::kBusy;
        if (IsAtPath(dir_, folder_)) return Locked::kYes;
        // Removed, or replaced, after we opened it: the lock must hold on
        // the folder that is written.
        close(dir_);
        dir_ = -1;
    }
    throw Failure("cannot lock the folder " + folder_.string() + ": it keeps being replaced");
}

OutputFolder::Leftovers OutputFolder::RemoveLeftovers() {
    Leftovers found;
    const Locked locked = LockAtPath(LOCK_EX | LOCK_NB);
    if (locked == Locked::kMissing) return found;
    const bool alone = locked == Locked::kYes;
    for (const std::string& name : Names(dir_)) {
        const Ours ours = ParseOurName(name);
        struct stat status {};
        if (ours.kind == Ours::kNone ||
            fstatat(dir_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode)) {
            continue;
        }
        // Ours is a process id reused: this run has written nothing yet.
        if (!alone && ours.pid != getpid() && Running(ours.pid)) continue;
        if (ours.kind == Ours::kOld) {
            ++found.kept;  // perhaps the only copy of a frame
        } else if (unlinkat(dir_, name.c_str(), 0) == 0) {
            ++found.removed;
        }
    }
    LockAtPath(LOCK_SH);
    return found;
}

fs::path OutputFolder::FramePath(int k) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%0*d.png", digits_, k + 1);
    return folder_ / name;
}

void OutputFolder::MakeFolder() {
    if (haveFolder_) return;
    int error = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::vector<fs::path> missing;
        error = 0;
        for (fs::path p = folder_; !p.empty(); p = p.parent_path()) {
            struct stat status {};
            if (stat(p.c_str(), &status) == 0) break;
            if (errno != ENOENT) {
                error = errno;  // a file on the way, a folder we may not enter, ...
                break;
            }
            missing.push_back(p);
            if (p == p.parent_path()) break;
        }
        for (auto p = missing.rbegin(); p != missing.rend() && error == 0; ++p) {
            if (mkdir(p->c_str(), 0777) == 0) {
                if (std::find(made_.begin(), made_.end(), *p) == made_.end()) made_.push_back(*p);
            } else if (errno != EEXIST) {
                error = errno;
            }
        }
        // A run that made a folder on the way and failed has just removed
        // it: again.
        if (error == ENOENT) continue;
        if (error != 0) break;
        if (LockAtPath(LOCK_SH) == Locked::kYes) {
            haveFolder_ = true;
            return;
        }
        error = ENOENT;
    }
    throw Failure("cannot make the folder " + folder_.string() + ": " + std::strerror(error));
}

void OutputFolder::RemoveMadeFolders() {
    if (made_.empty()) return;
    // Another run that writes there now holds the folder: it stays.
    if (dir_ >= 0 && (flock(dir_, LOCK_EX | LOCK_NB) != 0 || !IsAtPath(dir_, folder_))) return;
    for (auto p = made_.rbegin(); p != made_.rend(); ++p) {
        if (rmdir(p->c_str()) != 0) return;  // not empty: in use
    }
}

void OutputFolder::Stage(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    MakeFolder();
    // Room first, so that a file written is always listed.
    if (staged_.size() == staged_.capacity()) staged_.reserve(2 * staged_.size() + 16);
    Staged staged{{}, file.filename().string(), 0, {}};
    const int fd = CreateTemporary(dir_, staged.name, staged.temporary);
    if (fd < 0) throw CannotWrite(file, errno);
    struct stat status {};
    int error = fstat(fd, &status) == 0 ? WriteAll(fd, bytes) : errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        unlinkat(dir_, staged.temporary.c_str(), 0);
        throw CannotWrite(file, error);
    }
    staged.inode = status.st_ino;
    staged_.push_back(std::move(staged));
}

std::string OutputFolder::Place(Staged& file) {
    const std::string path = (folder_ / file.name).string();
    int error = RenameNoReplace(dir_, file.temporary, file.name);
    if (error == EEXIST && overwrite_) {
        file.aside = AsideName(dir_, file.name);
        const KeptOld kept = RenameKeepingOld(dir_, file.temporary, file.name, file.aside);
        error = kept.error;
        if (error != 0 && kept.aside) {
            return "cannot write " + path + ": " + std::strerror(error) + "; its old copy is " +
                   (folder_ / file.aside).string();
        }
        if (!kept.aside) file.aside.clear();
    }
    if (error == 0) return {};
    if (error == EEXIST) return path + " appeared during the run";
    if (error == KeptOld::kNotAFile) {
        struct stat status {};
        fstatat(dir_, file.name.c_str(), &status, AT_SYMLINK_NOFOLLOW);
        return path + " is now " + FileKind(status.st_mode);
    }
    return "cannot write " + path + ": " + std::strerror(error);
}

std::string OutputFolder::Undo(std::size_t placed) {
    std::string left;
    for (std::size_t k = placed; k-- > 0;) {
        const Staged& file = staged_[k];
        const std::string path = (folder_ / file.name).string();
        if (!file.aside.empty()) {
            // The old file back, which drops ours in the same step.
            if (renameat(dir_, file.aside.c_str(), dir_, file.name.c_str()) != 0) {
                left += "; " + path + " is new, its old copy is " +
                        (folder_ / file.aside).string();
            }
        } else if (Holds(dir_, file.name, file.inode) && unlinkat(dir_, file.name.c_str(), 0) != 0) {
            left += "; " + path + " is new";
        }
    }
    if (left.empty()) return "; nothing was written, and the files already there are as they were";
    return "; not all could be undone" + left;
}

void OutputFolder::Commit() {
    for (std::size_t placed = 0; placed < staged_.size(); ++placed) {
        const std::string failure = Place(staged_[placed]);
        if (!failure.empty()) throw Failure(failure + Undo(placed));
    }
    for (const Staged& file : staged_) {
        if (!file.aside.empty()) unlinkat(dir_, file.aside.c_str(), 0);
    }
    staged_.clear();
}
