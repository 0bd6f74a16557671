/*
 * Holds the plug-in's expected property list as one byte vector, together with helpers to read it.
 * Concat joins byte runs, ReadU32 reads a little-endian word, and ReadProperties walks the list
 * into a map from key to data. The reader expects a 10-byte header with the record count at offset
 * 6. Each record then has 16 header bytes (vendor, key, a zero word and the length), followed by
 * its data padded to a multiple of four.
 */
#pragma once

// The plug-in's property list as written out by hand, byte for byte, and a
// reader for its properties.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Joins the runs in the given order.
inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Vendor '8BIM' and every key are stored last character first.
inline const Bytes kExpectedPropertyList = Concat({
    {1, 0, 0, 0, 0, 0, 12, 0, 0, 0},
    {'M', 'I', 'B', '8', 'd', 'n', 'i', 'k', 0, 0, 0, 0, 4, 0, 0, 0, 'T', 'K', 'F', 'e'},
    {'M', 'I', 'B', '8', 'e', 'm', 'a', 'n', 0, 0, 0, 0, 12, 0, 0, 0,
     10, 'K', 'e', 's', 't', 'r', 'o', 'V', 'a', 's', 'k', 0},
    {'M', 'I', 'B', '8', 'g', 't', 'a', 'c', 0, 0, 0, 0, 8, 0, 0, 0,
     6, 'K', 'e', 's', 't', 'r', 'o', 0},
    {'M', 'I', 'B', '8', '6', '8', 'x', 'w', 0, 0, 0, 0, 16, 0, 0, 0,
     'E', 'n', 't', 'r', 'y', 'P', 'o', 'i', 'n', 't', 'F', 'u', 'n', 'c', 0, 0},
    {'M', 'I', 'B', '8', 'R', 'V', 'P', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0},
    {'M', 'I', 'B', '8', 'R', 'V', 'S', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 12, 0, 10, 0},
    {'M', 'I', 'B', '8', 'R', 'E', 'V', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 0x01, 0x00, 0x18, 0x00},
    {'M', 'I', 'B', '8', 'F', 'N', 'I', 'e', 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},
    {'M', 'I', 'B', '8', 'O', 'L', 'G', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
    {'M', 'I', 'B', '8', '2', 'L', 'G', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
    {'M', 'I', 'B', '8', 'A', 'N', 'M', 'e', 0, 0, 0, 0, 12, 0, 0, 0,
     10, 'K', 'e', 's', 't', 'r', 'o', 'V', 'a', 's', 'k', 0},
    {'M', 'I', 'B', '8', 'L', 'F', 'e', 'a', 0, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0},
});

// Reads a little-endian word. The top byte is widened first, because a byte promoted to int and
// shifted by 24 can overflow; bytes {1, 0, 0, 0} read as 1.
inline std::uint32_t ReadU32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Each property's data (without padding) by its key as spelled in memory.
inline std::map<std::string, Bytes> ReadProperties(const Bytes& list) {
    std::map<std::string, Bytes> properties;
    // Skips the 10-byte header.
    std::size_t at = 10;
    // Stops after the stated count, or sooner once fewer than 16 header bytes remain.
    for (std::uint32_t i = 0; i < ReadU32(list, 6) && at + 16 <= list.size(); ++i) {
        // The four bytes after the vendor are the key, kept in stored order.
        const std::string key(list.begin() + at + 4, list.begin() + at + 8);
        const std::uint32_t length = ReadU32(list, at + 12);
        at += 16;
        // If a key appears twice, the later record's data wins.
        properties[key] = Bytes(list.begin() + at, list.begin() + at + length);
        // Advances past the data rounded up to four bytes: length 2 steps 4, length 12 steps 12,
        // and length 13 steps 16.
        at += (length + 3) / 4 * 4;
    }
    return properties;
}
