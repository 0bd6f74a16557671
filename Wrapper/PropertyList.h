#pragma once

// The property list a host reads from the module before it loads it: what the
// effect is called, where it is listed, its entry point and versions. On
// Windows these bytes are the resource of type "PIPL", id 16000, language 1033.
//
//   header:    int16 1 | int32 0 | int32 property count
//   property:  '8BIM' | key | int32 0 | int32 length | data, zero-padded to 4
//
// Numbers are little-endian; a four-character code is an int32 whose most
// significant byte is its first character.

#include <array>
#include <cstddef>
#include <cstdint>

#include "PluginInfo.h"
#include "hostsdk/EntryPoint.h"

namespace pipl {

enum class Data {
    Code,           // a four-character code
    CountedString,  // length byte, characters, one zero byte
    EntryName,      // characters, their terminating zero, one more zero byte
    TwoShorts,      // int16 first, int16 second
    Long,           // int32 first
    Short,          // int16 first (the padding is not counted)
};

struct Property {
    const char* key;
    Data data;
    const char* text;
    A_long first;
    A_long second;
};

inline constexpr Property kProperties[] = {
    {"kind", Data::Code, "eFKT", 0, 0},  // an effect
    {"name", Data::CountedString, kPluginName, 0, 0},
    {"catg", Data::CountedString, kCategory, 0, 0},
    {"wx86", Data::EntryName, PF_EntryPointName, 0, 0},
    {"ePVR", Data::TwoShorts, nullptr, 2, 0},    // property list version 2.0
    {"eSVR", Data::TwoShorts, nullptr, 12, 10},  // effect interface 12.10
    {"eVER", Data::Long, nullptr, static_cast<A_long>(kPluginVersion), 0},
    {"eINF", Data::Short, nullptr, 0, 0},
    {"eGLO", Data::Long, nullptr, 0, 0},  // global set-up adds no out flag
    {"eGL2", Data::Long, nullptr, 0, 0},
    {"eMNA", Data::CountedString, kMatchName, 0, 0},
    {"aeFL", Data::Long, nullptr, 8, 0},
};

constexpr std::size_t TextLength(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

constexpr std::size_t DataLength(const Property& property) {
    switch (property.data) {
        case Data::CountedString:
            return 1 + TextLength(property.text) + 1;
        case Data::EntryName:
            return TextLength(property.text) + 2;
        case Data::Short:
            return 2;
        default:
            return 4;
    }
}

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kPropertyHeadSize = 16;

constexpr std::size_t PaddedToFour(std::size_t length) { return (length + 3) / 4 * 4; }

constexpr std::size_t PropertyListSize() {
    std::size_t size = kHeaderSize;
    for (const Property& property : kProperties) {
        size += kPropertyHeadSize + PaddedToFour(DataLength(property));
    }
    return size;
}

template <std::size_t N>
class Writer {
public:
    constexpr void U8(std::uint32_t value) { bytes_[at_++] = static_cast<std::uint8_t>(value); }
    constexpr void U16(std::uint32_t value) {
        U8(value);
        U8(value >> 8);
    }
    constexpr void U32(std::uint32_t value) {
        U16(value);
        U16(value >> 16);
    }
    constexpr void Code(const char* code) {
        U32(static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[0])) << 24 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[1])) << 16 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[2])) << 8 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[3])));
    }
    constexpr void Chars(const char* text) {
        for (std::size_t i = 0; text[i] != '\0'; ++i) {
            U8(static_cast<std::uint8_t>(text[i]));
        }
    }
    constexpr std::size_t written() const { return at_; }
    constexpr std::array<std::uint8_t, N> bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, N> bytes_{};
    std::size_t at_ = 0;
};

template <std::size_t N>
constexpr void WriteData(Writer<N>& out, const Property& property) {
    switch (property.data) {
        case Data::Code:
            out.Code(property.text);
            break;
        case Data::CountedString:
            out.U8(static_cast<std::uint32_t>(TextLength(property.text)));
            out.Chars(property.text);
            out.U8(0);
            break;
        case Data::EntryName:
            out.Chars(property.text);
            out.U16(0);
            break;
        case Data::TwoShorts:
            out.U16(static_cast<std::uint32_t>(property.first));
            out.U16(static_cast<std::uint32_t>(property.second));
            break;
        case Data::Long:
            out.U32(static_cast<std::uint32_t>(property.first));
            break;
        case Data::Short:
            out.U16(static_cast<std::uint32_t>(property.first));
            break;
    }
}

template <std::size_t N>
constexpr std::array<std::uint8_t, N> Build() {
    Writer<N> out;
    out.U16(1);
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(sizeof kProperties / sizeof kProperties[0]));
    for (const Property& property : kProperties) {
        out.Code("8BIM");
        out.Code(property.key);
        out.U32(0);
        const std::size_t length = DataLength(property);
        out.U32(static_cast<std::uint32_t>(length));
        const std::size_t start = out.written();
        WriteData(out, property);
        if (out.written() - start != length) {
            throw "property data disagrees with its length";  // stops compilation
        }
        for (std::size_t pad = length; pad < PaddedToFour(length); ++pad) {
            out.U8(0);
        }
    }
    return out.bytes();
}

}  // namespace pipl

inline constexpr std::size_t kPropertyListSize = pipl::PropertyListSize();
static_assert(kPropertyListSize == 282, "the property list's size is fixed");

inline constexpr std::array<std::uint8_t, kPropertyListSize> kPropertyList =
    pipl::Build<kPropertyListSize>();
