#pragma once

// The order in which frames named by number are taken: a run of digits
// compares as the number it spells, so f_2.png comes before f_10.png, as
// cameras and exporters that write numbers without padding mean it. Paths
// compare folder by folder, then by file name, each name in that way; other
// characters compare byte by byte (case counts). Names that differ only in
// how their numbers are written (f_01.png, f_1.png), or in their slashes,
// come in byte order, so every list of paths has one order.

#include <filesystem>
#include <string_view>

// Below, at or above 0 as `a` comes before, ties with or comes after `b`;
// digit runs by value, leading zeros aside, of any length.
int CompareNatural(std::string_view a, std::string_view b);

// Whether `a` comes before `b`; a strict weak order, ties broken byte by byte.
bool NaturalLess(const std::filesystem::path& a, const std::filesystem::path& b);
