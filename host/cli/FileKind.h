#pragma once

// What a name in the file system holds, in words, for the messages that
// refuse it.

#include <sys/stat.h>

// "a folder", "a link", "a FIFO (named pipe)", ... as `mode` says.
inline const char* FileKind(mode_t mode) {
    struct Kind {
        mode_t type;
        const char* words;
    };
    static constexpr Kind kKinds[] = {
        {S_IFREG, "a file"},   {S_IFDIR, "a folder"}, {S_IFLNK, "a link"},    {S_IFIFO, "a FIFO (named pipe)"},
        {S_IFCHR, "a device"}, {S_IFBLK, "a device"}, {S_IFSOCK, "a socket"},
    };
    for (const Kind& kind : kKinds) {
        if ((mode & S_IFMT) == kind.type) return kind.words;
    }
    return "something other than a file";
}
