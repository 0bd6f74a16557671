#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Rows of --help: each head followed, in one column, by its text.
inline std::string HelpTable(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::size_t column = 0;
    for (const auto& row : rows) column = std::max(column, row.first.size());
    std::string table;
    for (const auto& row : rows) {
        table += row.first + std::string(column + 2 - row.first.size(), ' ') + row.second + "\n";
    }
    return table;
}
