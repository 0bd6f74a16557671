#include "OutputFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "CliError.h"
#include "ImageEncode.h"

namespace fs = std::filesystem;

namespace {

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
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

fs::path OutputFolder::FramePath(int k) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%0*d.png", digits_, k + 1);
    return folder_ / name;
}

void OutputFolder::Write(const fs::path& file, const kvhost::Frame& frame) const {
    std::vector<std::uint8_t> png;
    const EncodeResult result =
        EncodePng(frame.Row(0), frame.width(), frame.height(), frame.rowbytes(), png);
    if (result != EncodeResult::Ok) {
        throw Failure("cannot write " + file.string() + ": " + EncodeResultText(result));
    }
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error)
        throw Failure("cannot make the folder " + folder_.string() + ": " + error.message());
    if (overwrite_) fs::remove(file, error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) throw Failure("cannot write " + file.string() + ": " + std::strerror(errno));
}
