#include "InputFrames.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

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
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CannotRead(file, std::strerror(errno));
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (in.bad()) throw CannotRead(file, std::strerror(errno));
    return bytes;
}

std::string SizeText(const kvhost::Frame& frame) {
    return std::to_string(frame.width()) + " x " + std::to_string(frame.height());
}

kvhost::Frame ToFrame(const ArgbFrame& image) {
    kvhost::Frame frame(image.width, image.height);
    std::copy(image.pixels.begin(), image.pixels.end(), frame.Row(0));
    return frame;
}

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

kvhost::Clip LoadClip(const std::vector<fs::path>& files) {
    kvhost::Clip clip;
    for (const fs::path& file : files) {
        const std::vector<std::uint8_t> bytes = ReadFile(file);
        ArgbFrame image;
        const DecodeResult result = DecodeImage(bytes.data(), bytes.size(), image);
        if (result != DecodeResult::Ok) {
            throw Failure(file.string() + ": " + DecodeResultText(result));
        }
        kvhost::Frame frame = ToFrame(image);
        if (clip.frameCount() > 0 &&
            (frame.width() != clip.frame(0).width() || frame.height() != clip.frame(0).height())) {
            throw Failure(file.string() + " is " + SizeText(frame) + ", unlike the " +
                          SizeText(clip.frame(0)) + " of " + files.front().string() +
                          ": all frames must be one size");
        }
        clip.Add(std::move(frame));
    }
    return clip;
}
