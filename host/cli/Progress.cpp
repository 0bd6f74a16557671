/*
 * Redraws a 40-character bar on one stderr line, but only when stderr is a terminal; the
 * destructor clears that line.
 */
#include "Progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kBarWidth = 40;

}  // namespace

Progress::Progress(int total) : total_(total), terminal_(isatty(STDERR_FILENO) != 0) {}

Progress::~Progress() {
    if (terminal_) std::fputs("\r\033[K", stderr);
}

void Progress::Show(int done) {
    if (!terminal_ || total_ <= 0) return;
    // The long long keeps done * 40 from overflowing. For example, 50 of 200 fills 10 characters.
    const int filled = static_cast<int>(static_cast<long long>(done) * kBarWidth / total_);
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
    std::fprintf(stderr, "\r[%s] %d/%d frames", bar.c_str(), done, total_);
    std::fflush(stderr);
}
