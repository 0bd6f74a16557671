#include "OutputFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "CliError.h"

namespace fs = std::filesystem;

namespace {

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

constexpr std::string_view kTemporaryTag = ".kestrovask-";

// A new file beside `file`, hidden, named after it and this process:
// .frame_0001.png.kestrovask-PID-N. Its mode follows the umask as the file's
// own would.
int CreateTemporary(const fs::path& file, fs::path& temporary) {
    for (int attempt = 0;; ++attempt) {
        temporary = file.parent_path() /
                    ("." + file.filename().string() + std::string(kTemporaryTag) +
                     std::to_string(getpid()) + "-" + std::to_string(attempt));
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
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

// The process that wrote a temporary of the name CreateTemporary gives
// (.NAME.kestrovask-PID-N), or 0 for any other name.
pid_t TemporaryOwner(std::string_view name) {
    const std::size_t tag = name.rfind(kTemporaryTag);
    if (name.empty() || name[0] != '.' || tag == std::string_view::npos ||
        !IsOutputName(name.substr(1, tag - 1))) {
        return 0;
    }
    const std::string_view numbers = name.substr(tag + kTemporaryTag.size());
    const std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || !IsNumber(numbers.substr(0, dash)) ||
        !IsNumber(numbers.substr(dash + 1))) {
        return 0;
    }
    const long long pid = std::stoll(std::string(numbers.substr(0, dash)));
    return pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// Another user's process runs too.
bool Running(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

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
        const fs::file_status status = fs::symlink_status(file, error);
        if (!fs::exists(status)) continue;
        if (fs::is_directory(status)) {
            throw Failure(file.string() + " is a folder; cannot write a frame there");
        }
        if (!overwrite_) {
            throw Failure(file.string() + " exists; use --overwrite to replace it");
        }
    }
}

OutputFolder::~OutputFolder() {
    for (const auto& file : staged_) unlink(file.first.c_str());
    std::error_code error;
    if (madeFolder_) fs::remove(folder_, error);  // only when empty
    if (lock_ >= 0) close(lock_);
}

bool OutputFolder::Lock(int how) {
    if (lock_ < 0) lock_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return lock_ >= 0 && flock(lock_, how) == 0;
}

int OutputFolder::RemoveLeftovers() {
    std::error_code error;
    if (!fs::is_directory(folder_, error)) return 0;
    const bool alone = Lock(LOCK_EX | LOCK_NB);
    int removed = 0;
    for (fs::directory_iterator entry(folder_, error), end; !error && entry != end;
         entry.increment(error)) {
        const pid_t owner = TemporaryOwner(entry->path().filename().string());
        std::error_code unreadable;
        if (owner == 0 || !fs::is_regular_file(entry->symlink_status(unreadable))) continue;
        // Ours is a process id reused: this run has written nothing yet.
        if (!alone && owner != getpid() && Running(owner)) continue;
        if (unlink(entry->path().c_str()) == 0) ++removed;
    }
    Lock(LOCK_SH);
    return removed;
}

fs::path OutputFolder::FramePath(int k) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%0*d.png", digits_, k + 1);
    return folder_ / name;
}

void OutputFolder::MakeFolder() {
    if (haveFolder_) return;
    std::error_code error;
    madeFolder_ = fs::create_directories(folder_, error);
    if (error) {
        throw Failure("cannot make the folder " + folder_.string() + ": " + error.message());
    }
    Lock(LOCK_SH);
    haveFolder_ = true;
}

void OutputFolder::Stage(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    MakeFolder();
    // Room first, so that a file written is always listed.
    if (staged_.size() == staged_.capacity()) staged_.reserve(2 * staged_.size() + 16);
    fs::path temporary;
    const int fd = CreateTemporary(file, temporary);
    if (fd < 0) throw CannotWrite(file, errno);
    int error = WriteAll(fd, bytes);
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        throw CannotWrite(file, error);
    }
    staged_.emplace_back(temporary.native(), file.native());
}

void OutputFolder::Commit() {
    for (std::size_t done = 0; done < staged_.size(); ++done) {
        const auto& file = staged_[done];
        if (std::rename(file.first.c_str(), file.second.c_str()) != 0) {
            const CliError failure = CannotWrite(file.second, errno);
            staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(done));
            throw failure;
        }
    }
    staged_.clear();
}
