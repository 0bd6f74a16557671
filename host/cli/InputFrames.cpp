#include "InputFrames.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "CliError.h"
#include "ImageDecode.h"

namespace fs = std::filesystem;

namespace {

bool IsImageName(const fs::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

CliError CannotRead(const fs::path& what, const std::string& why) {
    return Failure("cannot read " + what.string() + ": " + why);
}

void AddFolder(const fs::path& folder, std::vector<fs::path>& files) {
    std::error_code error;
    const std::size_t before = files.size();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (IsImageName(entry->path()) && entry->is_regular_file()) files.push_back(entry->path());
    }
    if (error) throw CannotRead(folder, error.message());
    if (files.size() == before) {
        throw Failure(folder.string() + " holds no PNG or JPEG files (*.png, *.jpg, *.jpeg)");
    }
}

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw CannotRead(file, std::strerror(errno));
    const std::streamoff size = in.tellg();
    if (size < 0) throw CannotRead(file, std::strerror(errno));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size) {
        throw CannotRead(file, in.bad() ? std::strerror(errno) : "it shrank while read");
    }
    return bytes;
}

std::string SizeText(A_long width, A_long height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string SizeText(const kvhost::Frame& frame) { return SizeText(frame.width(), frame.height()); }


}  // namespace

std::vector<fs::path> ListInputFiles(const std::vector<std::string>& args) {
    std::vector<fs::path> files;
    for (const std::string& arg : args) {
        std::error_code error;
        const fs::file_status status = fs::status(arg, error);
        if (status.type() == fs::file_type::not_found) {
            throw CannotRead(arg, "no such file or folder");
        }
        if (error) throw CannotRead(arg, error.message());
        if (fs::is_directory(status)) {
            AddFolder(arg, files);
        } else {
            files.emplace_back(arg);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

InputFrames::InputFrames(std::vector<fs::path> files) : files_(std::move(files)) {
    first_ = Decode(0);
    width_ = first_->width();
    height_ = first_->height();
}

kvhost::Frame InputFrames::Decode(int k) const {
    const fs::path& file = files_.at(static_cast<std::size_t>(k));
    const std::vector<std::uint8_t> bytes = ReadFile(file);
    ArgbFrame image;
    const DecodeResult result = DecodeImage(bytes.data(), bytes.size(), image);
    if (result != DecodeResult::Ok) {
        throw Failure(file.string() + ": " + DecodeResultText(result));
    }
    kvhost::Frame frame(image.width, image.height, std::move(image.pixels));
    if (k > 0 && (frame.width() != width_ || frame.height() != height_)) {
        throw Failure(file.string() + " is " + SizeText(frame) + ", unlike the " +
                      SizeText(width_, height_) + " of " + files_.front().string() +
                      ": all frames must be one size");
    }
    return frame;
}

kvhost::Frame InputFrames::Read(int k) {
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
