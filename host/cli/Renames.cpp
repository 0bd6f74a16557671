#include "Renames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// The file system (or the kernel) lacks a rename flag.
bool NoFlag(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// The file system has no hard links.
bool NoLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// 0 when `name` is a regular file, KeptOld::kNotAFile when it is something
// else, else the errno value of looking.
int RegularFile(int dir, const std::string& name) {
    struct stat status {};
    if (fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    return S_ISREG(status.st_mode) ? 0 : KeptOld::kNotAFile;
}

int Rename(int dir, const std::string& from, const std::string& to, unsigned flags) {
    return renameat2(dir, from.c_str(), dir, to.c_str(), flags) == 0 ? 0 : errno;
}

}  // namespace

int RenameNoReplace(int dir, const std::string& from, const std::string& to, RenameWay way) {
    switch (way) {
        case RenameWay::kFlags: {
            const int error = Rename(dir, from, to, RENAME_NOREPLACE);
            if (!NoFlag(error)) return error;
        }
            [[fallthrough]];
        case RenameWay::kLink:
            if (linkat(dir, from.c_str(), dir, to.c_str(), 0) == 0) {
                unlinkat(dir, from.c_str(), 0);
                return 0;
            }
            if (!NoLinks(errno)) return errno;
            [[fallthrough]];
        case RenameWay::kPlain: {
            struct stat status {};
            if (fstatat(dir, to.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
            if (errno != ENOENT) return errno;
            return Rename(dir, from, to, 0);
        }
    }
    return EINVAL;
}

KeptOld RenameKeepingOld(int dir, const std::string& from, const std::string& to,
                         const std::string& aside, RenameWay way) {
    if (const int error = RegularFile(dir, to)) return {error, false};
    if (way == RenameWay::kFlags) {
        // Ours goes to `aside` first, so that a run killed between the two
        // steps leaves a new frame there, never the only copy of an old one
        // under a temporary's name.
        if (const int error = RenameNoReplace(dir, from, aside)) return {error, false};
        const int error = Rename(dir, aside, to, RENAME_EXCHANGE);
        if (error == 0) {
            const int swapped = RegularFile(dir, aside);
            if (swapped == 0) return {0, true};
            // It changed since we looked: each back where it was.
            Rename(dir, aside, to, RENAME_EXCHANGE);
            RenameNoReplace(dir, aside, from);
            return {swapped, false};
        }
        if (RenameNoReplace(dir, aside, from) != 0) return {error, false};
        if (!NoFlag(error)) return {error, false};
    }
    // Without an exchange: the old file aside, then ours in its place. For a
    // moment nothing is at `to`.
    if (const int error = RenameNoReplace(dir, to, aside)) return {error, false};
    if (const int error = RegularFile(dir, aside)) {
        return {error, RenameNoReplace(dir, aside, to) != 0};
    }
    if (const int error = RenameNoReplace(dir, from, to)) {
        return {error, RenameNoReplace(dir, aside, to) != 0};
    }
    return {0, true};
}
