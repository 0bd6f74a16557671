/*
 * Parses a 32-bit PE image held in memory. The constructor reads the headers, the first three data
 * directories and the section table. The query methods map relative virtual addresses to file
 * offsets through Offset before reading. Every read goes through U16, which calls Damaged past the
 * buffer's end, so a short or damaged file ends in std::runtime_error. Exports, imports and
 * resources are parsed afresh on each call.
 */
#include "PeFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// The PE32 optional-header magic; PE32+ images fail with "not a 32-bit image".
constexpr std::uint16_t kPe32Magic = 0x10B;
// Marks an import by ordinal, a named resource key, or a resource entry that leads to a
// subdirectory; masked off, it leaves the number or offset.
constexpr std::uint32_t kHighBit = 0x80000000u;

[[noreturn]] void Damaged(const std::string& what) {
    throw std::runtime_error("damaged PE file: " + what);
}

}  // namespace

PeFile PeFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return PeFile(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

PeFile::PeFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (U16(0) != 0x5A4D) Damaged("no MZ header");
    // Offset 0x3C of the DOS header holds the file offset of the PE signature.
    const std::size_t pe = U32(0x3C);
    if (U32(pe) != 0x00004550) Damaged("no PE signature");
    const std::size_t coff = pe + 4;
    machine_ = U16(coff);
    const std::uint16_t sectionCount = U16(coff + 2);
    const std::size_t optional = coff + 20;
    const std::uint16_t optionalSize = U16(coff + 16);
    characteristics_ = U16(coff + 18);
    if (U16(optional) != kPe32Magic) Damaged("not a 32-bit image");

    // NumberOfRvaAndSizes sits at offset 92, and 8-byte directories start at 96 in the order
    // export, import, resource. Fewer than three leaves the rest at rva 0, which every query
    // treats as absent.
    const std::uint32_t directoryCount = U32(optional + 92);
    Directory* wanted[] = {&exports_, &imports_, &resources_};
    for (std::uint32_t i = 0; i < 3 && i < directoryCount; ++i) {
        wanted[i]->rva = U32(optional + 96 + 8 * i);
        wanted[i]->size = U32(optional + 100 + 8 * i);
    }
    // The section table follows the optional header by its declared size, not at a fixed place.
    const std::size_t table = optional + optionalSize;
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        const std::size_t s = table + 40 * i;
        // Header fields at 12, 8, 20 and 16 are VirtualAddress, VirtualSize, PointerToRawData and
        // SizeOfRawData, reordered to match Section.
        sections_.push_back({U32(s + 12), U32(s + 8), U32(s + 20), U32(s + 16)});
    }
}

std::size_t PeFile::Offset(std::uint32_t rva, std::size_t length) const {
    for (const Section& s : sections_) {
        // Bounds are tested by subtraction, so no sum overflows. Example: a section with rva
        // 0x1000, fileOffset 0x400 and fileSize 0x200 maps rva 0x1010 with length 4 to 0x410.
        // Bytes only in the virtual size count as outside the file.
        if (rva >= s.rva && rva - s.rva < s.fileSize && length <= s.fileSize - (rva - s.rva)) {
            const std::size_t at = s.fileOffset + (rva - s.rva);
            // A section that claims raw data past the buffer stops the search and throws, without
            // trying later sections.
            if (at + length > bytes_.size()) break;
            return at;
        }
    }
    Damaged("address " + std::to_string(rva) + " is not in the file");
}

std::uint16_t PeFile::U16(std::size_t at) const {
    if (at + 2 > bytes_.size()) Damaged("read past the end");
    // Little-endian: low byte first.
    return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
}

std::uint32_t PeFile::U32(std::size_t at) const {
    return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
}

std::string PeFile::CString(std::size_t at) const {
    std::string text;
    for (; at < bytes_.size() && bytes_[at] != 0; ++at) text += static_cast<char>(bytes_[at]);
    if (at == bytes_.size()) Damaged("unterminated name");
    return text;
}

std::map<std::string, std::uint32_t> PeFile::NamedExports() const {
    std::map<std::string, std::uint32_t> named;
    if (exports_.rva == 0) return named;
    // The export directory must hold 40 readable bytes; the names, ordinal indices and base are
    // read from it at fixed offsets.
    const std::size_t dir = Offset(exports_.rva, 40);
    const std::uint32_t base = U32(dir + 16);
    const std::uint32_t nameCount = U32(dir + 24);
    // Widening to size_t before multiplying keeps 4 * nameCount from wrapping, and each whole
    // array is checked once.
    const std::size_t names = Offset(U32(dir + 32), 4 * std::size_t{nameCount});
    const std::size_t indices = Offset(U32(dir + 36), 2 * std::size_t{nameCount});
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        // The ordinal is the base plus the 16-bit index, e.g. base 1 and index 2 give 3. A
        // repeated name keeps the later ordinal.
        named[CString(Offset(U32(names + 4 * i)))] = base + U16(indices + 2 * i);
    }
    return named;
}

std::size_t PeFile::ExportCount() const {
    if (exports_.rva == 0) return 0;
    const std::size_t dir = Offset(exports_.rva, 40);
    const std::uint32_t functionCount = U32(dir + 20);
    const std::size_t functions = Offset(U32(dir + 28), 4 * std::size_t{functionCount});
    std::size_t count = 0;
    // Zero slots are gaps in the ordinal range and are not counted.
    for (std::uint32_t i = 0; i < functionCount; ++i) count += U32(functions + 4 * i) != 0;
    return count;
}

std::map<std::string, std::vector<std::string>> PeFile::Imports() const {
    std::map<std::string, std::vector<std::string>> imports;
    if (imports_.rva == 0) return imports;
    // Descriptors are 20 bytes each, and the list ends at one whose name RVA is zero. A list with
    // no terminator runs out of mapped sections and throws.
    for (std::uint32_t d = imports_.rva;; d += 20) {
        const std::size_t descriptor = Offset(d, 20);
        const std::uint32_t nameRva = U32(descriptor + 12);
        if (nameRva == 0) break;
        // The lookup table when present; otherwise the address table, which
        // holds the same entries until the loader binds them.
        const std::uint32_t lookup = U32(descriptor) ? U32(descriptor) : U32(descriptor + 16);
        // Two descriptors naming the same library append to one list.
        std::vector<std::string>& functions = imports[CString(Offset(nameRva))];
        for (std::uint32_t t = lookup;; t += 4) {
            const std::uint32_t entry = U32(Offset(t, 4));
            if (entry == 0) break;
            // An ordinal import keeps the low 16 bits, e.g. 0x80000010 gives "#16"; otherwise the
            // entry is the RVA of a record whose name follows a 2-byte hint.
            functions.push_back(entry & kHighBit ? "#" + std::to_string(entry & 0xFFFF)
                                                 : CString(Offset(entry + 2)));
        }
    }
    return imports;
}

std::string PeFile::ResourceKey(std::size_t root, std::uint32_t entry) const {
    // A key without the high bit is a numeric id, e.g. 16000 gives "#16000".
    if (!(entry & kHighBit)) return "#" + std::to_string(entry);
    // A counted UTF-16 string; the names we read are plain ASCII.
    const std::size_t at = root + (entry & ~kHighBit);
    std::string name;
    for (std::uint16_t i = 0, length = U16(at); i < length; ++i) {
        // Each UTF-16 unit is cut to its low byte.
        name += static_cast<char>(U16(at + 2 + 2 * i));
    }
    return name;
}

void PeFile::WalkResources(std::size_t root, std::size_t dir, int depth,
                           std::vector<std::string>& path, std::vector<Resource>& out) const {
    // Depth 0 is type, 1 name, 2 language. Refusing anything deeper also stops a looping tree from
    // recursing without end.
    if (depth > 2) Damaged("resource tree deeper than type, name, language");
    // Named and id entry counts sit at 12 and 14; the 8-byte entries start at 16.
    const std::size_t entries = U16(dir + 12) + std::size_t{U16(dir + 14)};
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = dir + 16 + 8 * i;
        const std::uint32_t key = U32(entry);
        const std::uint32_t target = U32(entry + 4);
        if (target & kHighBit) {
            path.push_back(ResourceKey(root, key));
            WalkResources(root, root + (target & ~kHighBit), depth + 1, path, out);
            path.pop_back();
            continue;
        }
        // Data appears only at depth 2 under a numeric key, which becomes the language; path
        // therefore holds exactly the type and the name here.
        if (depth != 2 || key & kHighBit) Damaged("resource data outside type, name, language");
        const std::size_t data = root + target;
        const std::uint32_t size = U32(data + 4);
        // A data entry's RVA goes through the sections, unlike the tree's own root-relative
        // offsets.
        const std::size_t at = Offset(U32(data), size);
        out.push_back({path[0], path[1], key,
                       std::vector<std::uint8_t>(bytes_.begin() + at, bytes_.begin() + at + size)});
    }
}

std::vector<PeFile::Resource> PeFile::Resources() const {
    std::vector<Resource> found;
    if (resources_.rva == 0) return found;
    // The whole directory, resources_.size bytes, must lie within one section's raw data.
    const std::size_t root = Offset(resources_.rva, resources_.size);
    std::vector<std::string> path;
    WalkResources(root, root, 0, path, found);
    return found;
}
