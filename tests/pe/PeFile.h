#pragma once

// What the system loader and a host read from a 32-bit Windows DLL file: its
// header, export table, import table and resources. Reads the file as bytes,
// so it works on any machine. Every offset is bounds-checked: a damaged file
// throws std::runtime_error.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PeFile {
public:
    explicit PeFile(std::vector<std::uint8_t> bytes);
    static PeFile Load(const std::string& path);

    std::uint16_t machine() const { return machine_; }
    std::uint16_t characteristics() const { return characteristics_; }

    // Exports by name: name -> ordinal.
    std::map<std::string, std::uint32_t> NamedExports() const;
    // Entries of the export address table, named or not (zero entries skipped).
    std::size_t ExportCount() const;

    // Imported libraries by the name the file gives, each with the functions
    // it imports: by name, or "#ordinal" for those imported by ordinal only.
    std::map<std::string, std::vector<std::string>> Imports() const;

    // A resource: type and name as a string ("PIPL") or as "#id" ("#16000").
    struct Resource {
        std::string type;
        std::string name;
        std::uint32_t language;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Resource> Resources() const;

private:
    struct Directory {
        std::uint32_t rva = 0;
        std::uint32_t size = 0;
    };
    struct Section {
        std::uint32_t rva, size, fileOffset, fileSize;
    };

    std::size_t Offset(std::uint32_t rva, std::size_t length = 1) const;
    std::uint16_t U16(std::size_t at) const;
    std::uint32_t U32(std::size_t at) const;
    std::string CString(std::size_t at) const;
    std::string ResourceKey(std::size_t root, std::uint32_t entry) const;
    void WalkResources(std::size_t root, std::size_t dir, int depth,
                       std::vector<std::string>& path, std::vector<Resource>& out) const;

    std::vector<std::uint8_t> bytes_;
    std::uint16_t machine_ = 0;
    std::uint16_t characteristics_ = 0;
    Directory exports_, imports_, resources_;
    std::vector<Section> sections_;
};
