#pragma once

// The frames to render, read from PNG and JPEG files.

#include <filesystem>
#include <string>
#include <vector>

#include "kvhost/Clip.h"

// Each argument is a file, taken whatever its name, or a folder, of which the
// files named *.png, *.jpg or *.jpeg (any case) are taken. The files of all
// arguments are sorted by path. Throws a failure for an argument that does
// not exist and for a folder without such files.
std::vector<std::filesystem::path> ListInputFiles(const std::vector<std::string>& args);

// Decodes the files, in order, into a clip of one frame each (one time unit
// long). Throws a failure naming the first file that cannot be read or
// decoded, or whose size differs from the first file's.
kvhost::Clip LoadClip(const std::vector<std::filesystem::path>& files);
