#include "platform/program/probe_image.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace {

constexpr std::uint64_t kBase = 0x400000;        // above any mmap_min_addr, below 4 GiB for the 32-bit layouts
constexpr std::uint32_t kArmEabi5 = 0x05000000;  // e_flags: a 32-bit ARM kernel takes EABI images only

// exit(0) for the machines a kernel may run beside its own, as
// little-endian instruction bytes: the system call number, a zero status,
// the system call.
std::string_view ExitCode(const ElfLoader& loader) {
    using namespace std::string_view_literals;
    switch (loader.machine) {
        case 3:  // x86: mov eax, 1; xor ebx, ebx; int 0x80
            return loader.wide ? ""sv : "\xB8\x01\x00\x00\x00\x31\xDB\xCD\x80"sv;
        case 62:  // x86-64: mov eax, 60; xor edi, edi; syscall (x32: the number with bit 30)
            return loader.wide ? "\xB8\x3C\x00\x00\x00\x31\xFF\x0F\x05"sv : "\xB8\x3C\x00\x00\x40\x31\xFF\x0F\x05"sv;
        case 40:  // ARM: mov r0, #0; mov r7, #1; svc #0
            return loader.wide ? ""sv : "\x00\x00\xA0\xE3\x01\x70\xA0\xE3\x00\x00\x00\xEF"sv;
        case 183:  // AArch64: mov x0, #0; mov x8, #93; svc #0
            return loader.wide ? "\x00\x00\x80\xD2\xA8\x0B\x80\xD2\x01\x00\x00\xD4"sv : ""sv;
        case 243:  // RISC-V, either width: li a0, 0; li a7, 93; ecall
            return "\x13\x05\x00\x00\x93\x08\xD0\x05\x73\x00\x00\x00"sv;
        default: return ""sv;
    }
}

class ImageWriter {
public:
    explicit ImageWriter(bool littleEndian) : littleEndian_(littleEndian) {}

    void Put(std::size_t at, std::uint64_t number, int size) {
        if (bytes_.size() < at + static_cast<std::size_t>(size)) bytes_.resize(at + static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (littleEndian_ ? i : size - 1 - i);
            bytes_[at + static_cast<std::size_t>(i)] = static_cast<char>((number >> shift) & 0xFF);
        }
    }
    void Append(std::string_view more) { bytes_ += more; }
    std::size_t size() const { return bytes_.size(); }
    std::string Take() { return std::move(bytes_); }

private:
    bool littleEndian_;
    std::string bytes_;
};

}  // namespace

// The ELF header (52 bytes in the 32-bit layout, 64 in the 64-bit one) and
// the program header entry (32 or 56) differ in their field widths and, for
// the entry, in the place of p_flags.
std::string ProbeImage(const ElfLoader& loader, bool littleEndian) {
    const bool wide = loader.wide;
    const int word = wide ? 8 : 4;
    const std::size_t headerSize = wide ? 64 : 52;
    const std::size_t entrySize = wide ? 56 : 32;
    const std::string_view code = littleEndian ? ExitCode(loader) : std::string_view();
    const std::uint64_t size = headerSize + entrySize + code.size();

    ImageWriter image(littleEndian);
    image.Append(
        "\x7F"
        "ELF");
    image.Put(4, wide ? 2 : 1, 1);                                       // class
    image.Put(5, littleEndian ? 1 : 2, 1);                               // byte order
    image.Put(6, 1, 1);                                                  // ELF version
    image.Put(16, 2, 2);                                                 // e_type: ET_EXEC
    image.Put(18, loader.machine, 2);                                    // e_machine
    image.Put(20, 1, 4);                                                 // e_version
    image.Put(24, kBase + headerSize + entrySize, word);                 // e_entry: the code after the headers
    image.Put(wide ? 32 : 28, headerSize, word);                         // e_phoff
    image.Put(wide ? 48 : 36, loader.machine == 40 ? kArmEabi5 : 0, 4);  // e_flags
    image.Put(wide ? 52 : 40, headerSize, 2);                            // e_ehsize
    image.Put(wide ? 54 : 42, entrySize, 2);                             // e_phentsize
    image.Put(wide ? 56 : 44, 1, 2);                                     // e_phnum
    image.Put(wide ? 62 : 50, 0, 2);  // e_shstrndx, the header's last field: no sections

    const std::size_t entry = headerSize;
    image.Put(entry, 1, 4);  // PT_LOAD
    if (wide) {
        image.Put(entry + 4, 5, 4);  // p_flags: read and execute
        image.Put(entry + 8, 0, 8);  // p_offset
        image.Put(entry + 16, kBase, 8);
        image.Put(entry + 24, kBase, 8);
        image.Put(entry + 32, size, 8);
        image.Put(entry + 40, size, 8);
        image.Put(entry + 48, 0x1000, 8);
    } else {
        image.Put(entry + 4, 0, 4);  // p_offset
        image.Put(entry + 8, kBase, 4);
        image.Put(entry + 12, kBase, 4);
        image.Put(entry + 16, size, 4);
        image.Put(entry + 20, size, 4);
        image.Put(entry + 24, 5, 4);  // p_flags: read and execute
        image.Put(entry + 28, 0x1000, 4);
    }
    image.Append(code);
    return image.Take();
}
