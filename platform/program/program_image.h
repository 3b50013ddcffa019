#pragma once

// The judgement of program_file.h as portable logic over what a file holds:
// the checks the kernel's execve (POSIX) or CreateProcessW (Windows) makes
// before a start can no longer fail. The system answers the questions
// about files through ProgramFiles (program_file_posix.cpp,
// program_file_win32.cpp); tests answer them from crafted files, on every
// host. Inside platform/ and its tests only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/program/program_file.h"

enum class FileState {
    kMissing,
    kUnreachable,  // its name cannot be followed: `systemMessage`
    kDirectory,
    kSpecial,  // a FIFO, a device, a socket
    kRegular,
};

struct FileFacts {
    FileState state = FileState::kMissing;
    unsigned mode = 0;          // POSIX: the permission bits
    bool mayExecute = true;     // POSIX: this user may execute it
    bool noExecMount = false;   // POSIX: it lies on a file system mounted noexec
    std::string systemMessage;  // kUnreachable
};

class ProgramFiles {
public:
    // What lies under `path`, symbolic links followed, as the system's open
    // for a start sees it.
    virtual FileFacts Examine(const std::string& path) const = 0;

    // Reads up to `size` bytes of the file at `offset`: the count read (less
    // at its end), or -1 with the system's reason.
    virtual long ReadAt(const std::string& path, std::uint64_t offset, unsigned char* buffer, std::size_t size,
                        std::string* reason) const = 0;

protected:
    ~ProgramFiles() = default;
};

// An ELF loader of the kernel: the native one, and those for the 32-bit
// programs of the machine (ia32 and x32 on x86-64, ARM on AArch64) where
// the kernel has them. Each takes the images of its machine only, reading
// them in its own layout; the class byte (byte 4) and the byte-order byte
// (byte 5) are not looked at.
struct ElfLoader {
    std::uint16_t machine;
    bool wide;  // 64-bit layout

    bool operator==(const ElfLoader&) const = default;
};

// The kernel's answer when asked whether it has a loader.
enum class LoaderAnswer {
    kRuns,
    kRefuses,     // execve fails with ENOEXEC
    kCannotTell,  // the question could not be asked: `reason`
};

// Asks the kernel whether it starts images for a machine in a layout (on
// the system: a tiny program of that kind started in a child).
using LoaderQuestion = std::function<LoaderAnswer(const ElfLoader& loader, std::string* reason)>;

// A binfmt_misc entry (/proc/sys/fs/binfmt_misc/NAME): files whose bytes at
// `offset`, under `mask`, equal `magic`, or whose name ends in
// ".`extension`", are run by `interpreter`.
struct FormatHandler {
    bool byExtension = false;
    std::string extension;
    std::size_t offset = 0;
    std::string magic;
    std::string mask;  // empty: every bit counts
    std::string interpreter;
    bool interpreterOpen = false;  // flag F: opened when registered, so it is not looked up again
};

struct PosixSystem {
    // The loader that started this program, which the kernel has for sure;
    // none where its image cannot be read.
    std::optional<ElfLoader> own;
    // Asked for every other machine or layout; none: nothing can be told.
    LoaderQuestion askKernel;
    bool littleEndian = true;  // the kernel reads every field in its own byte order
    std::vector<FormatHandler> formats;
};

// The kernel's judgement of an execve of `path`.
ProgramJudgement JudgePosixProgram(const std::string& path, const PosixSystem& system, const ProgramFiles& files);

// An entry's text as /proc/sys/fs/binfmt_misc/NAME shows it:
//   enabled
//   interpreter /usr/bin/qemu-aarch64-static
//   flags: OCF
//   offset 0
//   magic 7f454c46...
//   mask ffffffff...
// or "extension .exe" in place of offset, magic and mask. False for an
// entry that is disabled or not of this form.
bool ParseFormatHandler(const std::string& text, FormatHandler* handler);

// PE machine numbers (IMAGE_FILE_HEADER.Machine).
inline constexpr std::uint16_t kPeMachineX86 = 0x014C;
inline constexpr std::uint16_t kPeMachineX64 = 0x8664;
inline constexpr std::uint16_t kPeMachineArm = 0x01C4;
inline constexpr std::uint16_t kPeMachineArm64 = 0xAA64;

// The machines whose images a Windows runs, as it answers when asked: its
// own, and those it runs under emulation or WOW64.
struct WindowsSystem {
    std::vector<std::uint16_t> machines;
    // Machines it was asked about without an answer (`reason`).
    std::vector<std::uint16_t> untold;
    std::string reason;
    // 32-bit Windows with NTVDM installed, which may start DOS and 16-bit
    // programs: whether it does, a policy or the feature's state decides.
    bool mayRunDosPrograms = false;
};

// CreateProcessW's judgement of `path` on that Windows.
ProgramJudgement JudgeWindowsProgram(const std::string& path, const WindowsSystem& system, const ProgramFiles& files);
