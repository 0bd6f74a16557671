// Build tool, run on the build machine: writes the property list's bytes to
// the file named by its argument, for the resource compiler.
#include <cstdio>

#include "PropertyList.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written =
        std::fwrite(kPropertyList.data(), 1, kPropertyList.size(), out) == kPropertyList.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
