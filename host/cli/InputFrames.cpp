/*
 * Turns arguments into an ordered list of image files and decodes them into frames. ListInputFiles
 * expands each folder into its image-named regular files and sorts the whole list in natural
 * order. InputFrames decodes frame 0 when built, to learn the clip's size, and keeps that frame
 * for the first Read(0). Every other frame is decoded on demand, and its size must match frame 0.
 * ReadFile opens without blocking, checks the file type on the descriptor, tests the leading bytes
 * and the size, and only then reads the whole file.
 */
#include "InputFrames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "CliError.h"
#include "FileKind.h"
#include "ImageDecode.h"
#include "MemoryPlan.h"
#include "NaturalOrder.h"

namespace fs = std::filesystem;

namespace {

// Lower-casing first means .PNG and .Jpeg count as well.
bool IsImageName(const fs::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

CliError CannotRead(const fs::path& what, const std::string& why) {
    return Failure("cannot read " + what.string() + ": " + why);
}

CliError NotAFile(const fs::path& file, mode_t mode) {
    return CannotRead(file, std::string("it is ") + FileKind(mode) + ", not a file");
}

// Whether `path` names a folder once links are followed, else a regular
// file. Throws a failure naming it for anything else, never reading it.
bool IsFolder(const fs::path& path) {
    struct stat info {};
    // stat follows links, so a link is judged by its target.
    if (stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ELOOP) throw CannotRead(path, "its links lead round in a loop");
        if (error != ENOENT && error != ENOTDIR) throw CannotRead(path, std::strerror(error));
        // After ENOENT or ENOTDIR, read_symlink tells a dangling link, which still has a target to
        // name, from a name that does not exist.
        std::error_code unreadable;
        const fs::path target = fs::read_symlink(path, unreadable);
        if (!unreadable) {
            throw CannotRead(path, "it is a broken link (to " + target.string() + ")");
        }
        throw CannotRead(path, "no such file or folder");
    }
    if (S_ISDIR(info.st_mode)) return true;
    if (!S_ISREG(info.st_mode)) throw NotAFile(path, info.st_mode);
    return false;
}

// How many entries of a folder are looked at between two checkpoints: a few
// milliseconds' worth.
constexpr std::size_t kCheckpointEntries = 64;

// Folders named like frames are no frames, and are passed over.
void AddFolder(const fs::path& folder, std::vector<fs::path>& files,
               const Checkpoint& checkpoint) {
    // The error-code form turns listing errors into CannotRead messages naming the folder.
    std::error_code error;
    const std::size_t before = files.size();
    std::size_t seen = 0;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // With 64, the checkpoint runs on the 64th, 128th, ... entry.
        if (checkpoint && ++seen % kCheckpointEntries == 0) checkpoint();
        // Names are tested first, so other entries are never stat'ed.
        if (!IsImageName(entry->path())) continue;
        // IsFolder throws for an image-named entry that is neither a folder nor a regular file,
        // which ends the listing.
        if (!IsFolder(entry->path())) files.push_back(entry->path());
    }
    if (error) throw CannotRead(folder, error.message());
    // Only files count: a folder holding nothing but image-named subfolders is refused here.
    if (files.size() == before) {
        throw Failure(folder.string() + " holds no PNG or JPEG files (*.png, *.jpg, *.jpeg)");
    }
}

// Closes the file when it goes.
struct OpenFile {
    explicit OpenFile(int fd) : fd(fd) {}
    ~OpenFile() {
        // A failed open gives -1, which is not closed.
        if (fd >= 0) close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd;
};

// Reads bytes [from, to) of the file into `bytes`; false when it ends first.
bool ReadRange(const fs::path& file, int fd, std::vector<std::uint8_t>& bytes, std::size_t from,
               std::size_t to) {
    while (from < to) {
        // read may return fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = read(fd, bytes.data() + from, to - from);
        // A read cut short by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw CannotRead(file, std::strerror(errno));
        // A read of 0 means the file ended before to.
        if (n == 0) return false;
        from += static_cast<std::size_t>(n);
    }
    return true;
}

// The file's bytes, once its first bytes and its size say it can be an image.
std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    // Without waiting: a file that has become a FIFO since it was listed
    // would wait for a writer for ever.
    const OpenFile in(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (in.fd < 0) throw CannotRead(file, std::strerror(errno));
    struct stat info {};
    // fstat on the open descriptor checks the file actually opened, not the name as it was listed.
    if (fstat(in.fd, &info) != 0) throw CannotRead(file, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) throw NotAFile(file, info.st_mode);
    const std::int64_t size = info.st_size;
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(std::min<std::int64_t>(size, kSignatureBytes)));
    if (!ReadRange(file, in.fd, bytes, 0, bytes.size())) {
        throw CannotRead(file, "it shrank while read");
    }
    // The sniff sees the leading bytes and the full size, so a file that is not an image is
    // refused before it is read in full.
    const DecodeResult sniffed = SniffImage(bytes.data(), static_cast<std::size_t>(size));
    if (sniffed != DecodeResult::Ok) throw Failure(file.string() + ": " + DecodeResultText(sniffed));
    // Tested after the sniff, so a large file that is not an image gets the sniff's message
    // instead.
    if (size > kDecodeMaxFileBytes) {
        throw Failure(file.string() + ": too large for an image (" + Megabytes(size) +
                      "; no image taken needs more than " + Megabytes(kDecodeMaxFileBytes) + ")");
    }
    const std::size_t head = bytes.size();
    // The bytes already read stay, and the rest are read into the space after them.
    bytes.resize(static_cast<std::size_t>(size));
    if (!ReadRange(file, in.fd, bytes, head, bytes.size())) {
        throw CannotRead(file, "it shrank while read");
    }
    return bytes;
}

// For example "480 x 270".
std::string SizeText(A_long width, A_long height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string SizeText(const kvhost::Frame& frame) { return SizeText(frame.width(), frame.height()); }

}  // namespace

std::vector<fs::path> ListInputFiles(const std::vector<std::string>& args,
                                     const Checkpoint& checkpoint) {
    std::vector<fs::path> files;
    for (const std::string& arg : args) {
        // Runs once per argument, besides the checks every 64 folder entries.
        if (checkpoint) checkpoint();
        // IsFolder throws for missing or unusable names, so a bad argument stops the run before
        // any decoding.
        if (IsFolder(arg)) {
            AddFolder(arg, files, checkpoint);
        } else {
            // A file named directly is taken whatever its extension. ReadFile's sniff judges its
            // bytes later.
            files.emplace_back(arg);
        }
    }
    // All the files are sorted together, so frames from several arguments are merged into one
    // order.
    std::sort(files.begin(), files.end(), NaturalLess);
    return files;
}

InputFrames::InputFrames(const std::vector<fs::path>& files) {
    files_.reserve(files.size());
    for (const fs::path& file : files) files_.push_back(file.native());
    // width_ and height_ are not yet set while frame 0 decodes. That is why Decode's size check
    // skips k == 0.
    first_ = Decode(0);
    width_ = first_->width();
    height_ = first_->height();
}

kvhost::Frame InputFrames::Decode(int k) const {
    // at() throws for a k outside the list.
    const fs::path file = files_.at(static_cast<std::size_t>(k));
    const std::vector<std::uint8_t> bytes = ReadFile(file);
    ArgbFrame image;
    const DecodeResult result = DecodeImage(bytes.data(), bytes.size(), image);
    if (result != DecodeResult::Ok) {
        throw Failure(file.string() + ": " + DecodeResultText(result));
    }
    kvhost::Frame frame(image.width, image.height, std::move(image.pixels));
    // Every later frame must match frame 0's size.
    if (k > 0 && (frame.width() != width_ || frame.height() != height_)) {
        throw Failure(file.string() + " is " + SizeText(frame) + ", unlike the " +
                      SizeText(width_, height_) + " of " + files_.front() +
                      ": all frames must be one size");
    }
    return frame;
}

kvhost::Frame InputFrames::Read(int k) {
    // Only the first Read(0) gets the kept frame. The mutex lets only one caller take it, and
    // later calls decode the file again.
    if (k == 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (first_) {
            kvhost::Frame frame = std::move(*first_);
            first_.reset();
            return frame;
        }
    }
    return Decode(k);
}
