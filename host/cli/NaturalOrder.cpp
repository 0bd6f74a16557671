#include "NaturalOrder.h"

#include <algorithm>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the digit run that starts at `from`.
std::size_t RunEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && IsDigit(text[from])) ++from;
    return from;
}

// The digits of a run without its leading zeros ("" for zero).
std::string_view Significant(std::string_view run) {
    const std::size_t first = run.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : run.substr(first);
}

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

int CompareNatural(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::size_t endA = RunEnd(a, i), endB = RunEnd(b, j);
            const std::string_view x = Significant(a.substr(i, endA - i));
            const std::string_view y = Significant(b.substr(j, endB - j));
            // More digits, a larger number; as many, the first digit that differs.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y)) return Sign(c);
            i = endA;
            j = endB;
        } else {
            const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
            if (x != y) return x < y ? -1 : 1;
            ++i;
            ++j;
        }
    }
    return Sign(static_cast<int>(a.size() - i) - static_cast<int>(b.size() - j));
}

namespace {

// The next name of a path from `at` on, the slashes before it passed over;
// empty at the end. Without the path's own iterators, which make a path of
// every part: a sort of many thousand files compares each many times.
std::string_view NextName(std::string_view path, std::size_t& at) {
    while (at < path.size() && path[at] == '/') ++at;
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    at = end;
    return name;
}

}  // namespace

bool NaturalLess(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string_view x = a.native(), y = b.native();
    std::size_t i = 0, j = 0;
    for (;;) {
        const std::string_view nameA = NextName(x, i), nameB = NextName(y, j);
        if (nameA.empty() || nameB.empty()) {
            if (nameA.empty() != nameB.empty()) return nameA.empty();
            return x < y;
        }
        if (const int c = CompareNatural(nameA, nameB)) return c < 0;
    }
}
