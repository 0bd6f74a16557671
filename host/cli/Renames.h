#pragma once

// The two renames that put a finished file in place, inside one open folder
// `dir`, each as safe as the file system allows:
// - RenameNoReplace never replaces what is at the name;
// - RenameKeepingOld replaces a regular file and keeps it under another name,
//   so that the replacement can be undone.
// Each uses the kernel's rename flags where the file system has them and
// falls back on its own, step by step, where it has not.

#include <string>

// How a rename is done, strongest first. Callers take the default; the
// weaker ones are named for the tests.
enum class RenameWay {
    kFlags,  // renameat2: RENAME_NOREPLACE, RENAME_EXCHANGE
    kLink,   // a hard link, then the old name unlinked: refuses as NOREPLACE does
    kPlain,  // a look just before a plain rename: something that appears in
             // between is replaced
};

// Renames `from` to `to` unless something is at `to`, which is then left as
// it was (EEXIST). 0, or the errno value of the failure.
int RenameNoReplace(int dir, const std::string& from, const std::string& to,
                    RenameWay way = RenameWay::kFlags);

// What RenameKeepingOld did.
struct KeptOld {
    static constexpr int kNotAFile = -1;  // `to` holds a folder, a link, ...
    int error = 0;  // 0, kNotAFile, or an errno value
    // The old file is at `aside`: always when done, and on a failure that
    // could not put it back.
    bool aside = false;
};

// Puts `from` at `to`, where a regular file is, and that file at `aside`, a
// name nothing has. Anything but a regular file at `to` is never moved. On a
// failure `from` and `to` are as they were, unless `aside` says otherwise.
KeptOld RenameKeepingOld(int dir, const std::string& from, const std::string& to,
                         const std::string& aside, RenameWay way = RenameWay::kFlags);
