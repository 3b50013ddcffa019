#pragma once

// Small program images crafted byte by byte, for the tests of what the
// system starts: ELF images (little-endian) and Windows PE images.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace program_images {

inline void Put(std::string* bytes, std::size_t at, std::uint64_t number, int size) {
    if (bytes->size() < at + static_cast<std::size_t>(size)) bytes->resize(at + static_cast<std::size_t>(size), '\0');
    for (int i = 0; i < size; ++i) (*bytes)[at + static_cast<std::size_t>(i)] = static_cast<char>(number >> (8 * i));
}

// An x86-64 executable by default; each setter changes one thing:
// ElfShape().Type(3).Interpreter(...).
struct ElfShape {
    bool wide = true;                         // the 64-bit layout
    std::uint16_t type = 2;                   // ET_EXEC; 3 ET_DYN, 1 ET_REL
    std::uint16_t machine = 62;               // x86-64; 3 x86, 183 AArch64
    char classByte = 2;                       // byte 4 as written, whatever the layout
    std::optional<std::string> interpreter;   // the PT_INTERP entry's bytes, its zero byte included
    std::optional<std::uint16_t> entrySize;   // e_phentsize as written, if not the layout's
    std::optional<std::uint16_t> entryCount;  // e_phnum as written, if not the entries'

    // The 32-bit layout, for 32-bit x86 unless the machine is set after.
    ElfShape& Narrow() {
        wide = false;
        machine = 3;
        classByte = 1;
        return *this;
    }
    ElfShape& Type(std::uint16_t value) {
        type = value;
        return *this;
    }
    ElfShape& Machine(std::uint16_t value) {
        machine = value;
        return *this;
    }
    ElfShape& Class(char value) {
        classByte = value;
        return *this;
    }
    // The entry names `path`: its bytes and a zero byte.
    ElfShape& Interpreter(const std::string& path) {
        interpreter = path + std::string(1, '\0');
        return *this;
    }
    ElfShape& InterpreterBytes(const std::string& bytes) {
        interpreter = bytes;
        return *this;
    }
    ElfShape& EntrySize(std::uint16_t value) {
        entrySize = value;
        return *this;
    }
    ElfShape& EntryCount(std::uint16_t value) {
        entryCount = value;
        return *this;
    }
};

// An ELF header, a PT_LOAD entry, a PT_INTERP entry where asked for, and
// the interpreter's name after them.
inline std::string ElfImage(const ElfShape& shape) {
    const std::size_t headerSize = shape.wide ? 64 : 52;
    const std::size_t entrySize = shape.wide ? 56 : 32;
    const std::size_t entries = shape.interpreter ? 2 : 1;
    std::string bytes = std::string(
                            "\x7F"
                            "ELF",
                            4) +
                        shape.classByte + "\x01\x01";
    bytes.resize(headerSize, '\0');
    Put(&bytes, 16, shape.type, 2);
    Put(&bytes, 18, shape.machine, 2);
    Put(&bytes, 20, 1, 4);
    Put(&bytes, shape.wide ? 32 : 28, headerSize, shape.wide ? 8 : 4);  // e_phoff
    Put(&bytes, shape.wide ? 52 : 40, headerSize, 2);                   // e_ehsize
    Put(&bytes, shape.wide ? 54 : 42, shape.entrySize.value_or(static_cast<std::uint16_t>(entrySize)), 2);
    Put(&bytes, shape.wide ? 56 : 44, shape.entryCount.value_or(static_cast<std::uint16_t>(entries)), 2);
    const std::size_t load = headerSize;
    Put(&bytes, load, 1, 4);  // PT_LOAD
    if (shape.interpreter) {
        const std::size_t entry = load + entrySize;
        const std::size_t name = entry + entrySize;
        Put(&bytes, entry, 3, 4);  // PT_INTERP
        Put(&bytes, entry + (shape.wide ? 8 : 4), name, shape.wide ? 8 : 4);
        Put(&bytes, entry + (shape.wide ? 32 : 16), shape.interpreter->size(), shape.wide ? 8 : 4);
        bytes.resize(name);
        bytes += *shape.interpreter;
    }
    bytes.resize(std::max(bytes.size(), headerSize + entries * entrySize), '\0');
    return bytes;
}

// A static 32-bit program that ends with status 0: one PT_LOAD of the whole
// file at 0x08048000. For x86 by default (exit through int 0x80); for x32,
// the x86-64 machine in the 32-bit layout, with the x32 system call.
inline std::string X86ExitImage(bool x32 = false) {
    const std::uint64_t base = 0x08048000;
    const std::string code = x32 ? std::string("\xB8\x3C\x00\x00\x40\x31\xFF\x0F\x05", 9)
                                 : std::string("\xB8\x01\x00\x00\x00", 5) + "\x31\xDB" + "\xCD\x80";
    std::string bytes = ElfImage(x32 ? ElfShape().Narrow().Machine(62) : ElfShape().Narrow());
    const std::size_t start = bytes.size();
    bytes += code;
    Put(&bytes, 24, base + start, 4);  // e_entry
    Put(&bytes, 52 + 8, base, 4);      // p_vaddr
    Put(&bytes, 52 + 12, base, 4);     // p_paddr
    Put(&bytes, 52 + 16, bytes.size(), 4);
    Put(&bytes, 52 + 20, bytes.size(), 4);
    Put(&bytes, 52 + 24, 5, 4);  // read and execute
    Put(&bytes, 52 + 28, 0x1000, 4);
    return bytes;
}

// An x64 console program by default: PeShape().Machine(...).
struct PeShape {
    std::uint16_t machine = 0x8664;
    std::uint16_t characteristics = 0x0022;  // executable, large addresses
    std::uint16_t subsystem = 3;             // console
    std::uint16_t optionalHeaderSize = 240;
    std::optional<std::uint16_t> magic;  // the optional header's, if not the machine's (0x10B 32-bit, 0x20B 64-bit)

    PeShape& Machine(std::uint16_t value) {
        machine = value;
        return *this;
    }
    PeShape& Characteristics(std::uint16_t value) {
        characteristics = value;
        return *this;
    }
    PeShape& Subsystem(std::uint16_t value) {
        subsystem = value;
        return *this;
    }
    PeShape& OptionalHeaderSize(std::uint16_t value) {
        optionalHeaderSize = value;
        return *this;
    }
    PeShape& Magic(std::uint16_t value) {
        magic = value;
        return *this;
    }
};

// The DOS header pointing at 0x40, the "PE" signature, the file header and
// an optional header as long as the 64-bit one (the subsystem lies at the
// same place in both).
inline std::string PeImage(const PeShape& shape) {
    std::string bytes = "MZ";
    bytes.resize(0x40, '\0');
    Put(&bytes, 0x3C, 0x40, 4);
    bytes += std::string("PE\0\0", 4);
    Put(&bytes, 0x44, shape.machine, 2);
    Put(&bytes, 0x44 + 16, shape.optionalHeaderSize, 2);
    Put(&bytes, 0x44 + 18, shape.characteristics, 2);
    const std::size_t optional = 0x44 + 20;
    const bool narrow = shape.machine == 0x014C || shape.machine == 0x01C4;
    Put(&bytes, optional, shape.magic.value_or(narrow ? 0x10B : 0x20B), 2);
    Put(&bytes, optional + 68, shape.subsystem, 2);
    bytes.resize(optional + 240, '\0');
    return bytes;
}

// A whole 32-bit x86 console program that Windows loads and runs: headers
// in the first 0x200 bytes, one section of code at 0x1000 (xor eax, eax;
// ret: the entry point returns 0, which ends the process with status 0),
// no imports.
inline std::string X86ConsoleImage() {
    std::string bytes = PeImage(PeShape().Machine(0x014C).Characteristics(0x0103).OptionalHeaderSize(224));
    const std::size_t file = 0x44;
    const std::size_t optional = file + 20;
    Put(&bytes, file + 2, 1, 2);              // one section
    Put(&bytes, optional + 2, 6, 1);          // linker version 6.0
    Put(&bytes, optional + 4, 0x200, 4);      // SizeOfCode
    Put(&bytes, optional + 16, 0x1000, 4);    // AddressOfEntryPoint
    Put(&bytes, optional + 20, 0x1000, 4);    // BaseOfCode
    Put(&bytes, optional + 28, 0x400000, 4);  // ImageBase
    Put(&bytes, optional + 32, 0x1000, 4);    // SectionAlignment
    Put(&bytes, optional + 36, 0x200, 4);     // FileAlignment
    Put(&bytes, optional + 40, 6, 2);         // operating system version 6.0
    Put(&bytes, optional + 48, 6, 2);         // subsystem version 6.0
    Put(&bytes, optional + 56, 0x2000, 4);    // SizeOfImage
    Put(&bytes, optional + 60, 0x200, 4);     // SizeOfHeaders
    Put(&bytes, optional + 72, 0x100000, 4);  // stack reserved
    Put(&bytes, optional + 76, 0x1000, 4);    // stack committed
    Put(&bytes, optional + 80, 0x100000, 4);  // heap reserved
    Put(&bytes, optional + 84, 0x1000, 4);    // heap committed
    Put(&bytes, optional + 92, 16, 4);        // NumberOfRvaAndSizes, all empty
    bytes.resize(optional + 224, '\0');
    const std::size_t section = optional + 224;
    bytes += std::string(".text\0\0\0", 8);
    Put(&bytes, section + 8, 0x1000, 4);       // VirtualSize
    Put(&bytes, section + 12, 0x1000, 4);      // VirtualAddress
    Put(&bytes, section + 16, 0x200, 4);       // SizeOfRawData
    Put(&bytes, section + 20, 0x200, 4);       // PointerToRawData
    Put(&bytes, section + 36, 0x60000020, 4);  // code, executable, readable
    bytes.resize(0x200, '\0');
    bytes += "\x31\xC0\xC3";
    bytes.resize(0x400, '\0');
    return bytes;
}

inline std::size_t NumberAt(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i > 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i - 1));
    return static_cast<std::size_t>(value);
}

// The program interpreter (PT_INTERP) of a 64-bit ELF image: where its name
// lies in the file and how many bytes it has, its zero byte included.
inline std::optional<std::pair<std::size_t, std::size_t>> InterpreterEntry(const std::string& image) {
    const std::size_t headers = NumberAt(image, 32, 8);
    for (std::size_t i = 0; i < NumberAt(image, 56, 2); ++i) {
        const std::size_t entry = headers + i * NumberAt(image, 54, 2);
        if (NumberAt(image, entry, 4) == 3)
            return std::pair{NumberAt(image, entry + 8, 8), NumberAt(image, entry + 32, 8)};
    }
    return std::nullopt;
}

// `image` with its program interpreter renamed to `name`, which is no
// longer than the name it replaces.
inline std::string WithInterpreter(std::string image, const std::string& name) {
    const auto entry = InterpreterEntry(image);
    if (entry && name.size() < entry->second) {
        image.replace(entry->first, entry->second, name + std::string(entry->second - name.size(), '\0'));
    }
    return image;
}

// Fields of a PE image's headers, by their place after the "PE" signature.
enum class PeField : std::size_t {
    kMachine = 4,
    kCharacteristics = 4 + 18,
    kSubsystem = 4 + 20 + 68,
};

// `image` with a 16-bit field of its headers changed.
inline std::string WithPeField(std::string image, PeField field, std::uint16_t value) {
    Put(&image, NumberAt(image, 0x3C, 4) + static_cast<std::size_t>(field), value, 2);
    return image;
}

}  // namespace program_images
