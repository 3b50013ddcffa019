#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/launcher/locked_read.h"
#include "platform/launcher/platform.h"
#include "platform/launcher/windows_command_line.h"
#include "platform/text/wide_text_win32.h"
#include "platform/text/wtf8.h"

const char* const kPlatformDefaultConfigPath = kWindowsDefaultConfigPath;
const char kPlatformCurrentDirectoryPrefix[] = ".\\";

namespace {

// The descriptors opened here and still open. A started program's runtime
// learns of them only through the hand-over block below, so they are
// tracked; descriptors beyond the table are not handed over.
constexpr int kTrackedDescriptors = 64;
bool g_descriptorOpen[kTrackedDescriptors];

// Flag bits of the runtime's per-descriptor table, as the hand-over block
// carries them.
constexpr unsigned char kDescriptorOpen = 0x01;
constexpr unsigned char kDescriptorPipe = 0x08;
constexpr unsigned char kDescriptorDevice = 0x40;

// The hand-over of open descriptors to a program built on the same C
// runtime, passed in STARTUPINFO's cbReserved2/lpReserved2. Layout, packed
// with no padding:
//   int count;                       descriptors 0 .. count - 1
//   unsigned char flags[count];      0 for a descriptor not handed over
//   HANDLE handles[count];           INVALID_HANDLE_VALUE for those
// The standard descriptors 0..2 go as "not handed over": the started
// program then takes the standard handles, which are the launcher's.
class DescriptorHandOver {
public:
    bool Build() {
        int count = 0;
        for (int file = 0; file < kTrackedDescriptors; ++file) {
            if (g_descriptorOpen[file]) count = file + 1;
        }
        if (count == 0) return true;
        size_ = sizeof(int) + static_cast<std::size_t>(count) * (1 + sizeof(HANDLE));
        // cbReserved2 is a WORD; 64 descriptors take well under 65535 bytes.
        block_ = static_cast<unsigned char*>(std::calloc(size_, 1));
        if (block_ == nullptr) return false;
        std::memcpy(block_, &count, sizeof count);
        unsigned char* flags = block_ + sizeof(int);
        unsigned char* handles = flags + count;
        for (int file = 0; file < count; ++file) {
            HANDLE handle = INVALID_HANDLE_VALUE;
            if (g_descriptorOpen[file]) {
                handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
                flags[file] = DescriptorFlags(handle);
            }
            std::memcpy(handles + static_cast<std::size_t>(file) * sizeof(HANDLE), &handle, sizeof handle);
        }
        return true;
    }

    ~DescriptorHandOver() { std::free(block_); }

    void FillIn(STARTUPINFOW& startup) const {
        startup.cbReserved2 = static_cast<WORD>(size_);
        startup.lpReserved2 = block_;
    }

private:
    // Opened in binary mode, so no text-mode flag.
    static unsigned char DescriptorFlags(HANDLE handle) {
        switch (GetFileType(handle)) {
            case FILE_TYPE_CHAR: return kDescriptorOpen | kDescriptorDevice;
            case FILE_TYPE_PIPE: return kDescriptorOpen | kDescriptorPipe;
            default: return kDescriptorOpen;
        }
    }

    unsigned char* block_ = nullptr;
    std::size_t size_ = 0;
};

// The ANSI text is converted piece by piece, through buffers on the stack.
constexpr std::size_t kAnsiPieceSize = 512;

// How many of the `length` bytes at `text` make the next piece: at most
// kAnsiPieceSize, and ending where a character of the ANSI code page ends,
// so the pieces convert as the whole text would.
std::size_t AnsiPieceLength(const unsigned char* text, std::size_t length, UINT maxCharSize) {
    if (length <= kAnsiPieceSize) return length;
    if (maxCharSize <= 1) return kAnsiPieceSize;
    if (maxCharSize == 2) {
        // A double-byte code page: a lead byte and the byte after it, whatever
        // it is, make one character.
        std::size_t end = 0;
        for (;;) {
            const std::size_t step = IsDBCSLeadByteEx(CP_ACP, text[end]) ? 2 : 1;
            if (end + step > kAnsiPieceSize) return end;
            end += step;
        }
    }
    // UTF-8 as the ANSI code page: a piece does not end before a
    // continuation byte of a sequence (at most three of them).
    std::size_t end = kAnsiPieceSize;
    for (int back = 0; back < 3 && (text[end] & 0xC0) == 0x80; ++back) --end;
    return end;
}

}  // namespace

std::size_t PlatformFileTextToInternal(const char* text, std::size_t length, char* out) {
    CPINFO codePage;
    const UINT maxCharSize = GetCPInfo(CP_ACP, &codePage) ? codePage.MaxCharSize : 2;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t written = 0;
    while (length > 0) {
        const std::size_t piece = AnsiPieceLength(bytes, length, maxCharSize);
        // No flags, as CreateProcessA and the other A functions convert: a
        // byte without a character becomes the code page's default one.
        wchar_t wide[kAnsiPieceSize];
        const int units = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(piece),
                                              wide, static_cast<int>(kAnsiPieceSize));
        char16_t utf16[kAnsiPieceSize];
        for (int i = 0; i < units; ++i) utf16[i] = static_cast<char16_t>(wide[i]);
        written += Utf16ToWtf8(utf16, units > 0 ? static_cast<std::size_t>(units) : 0,
                               out == nullptr ? nullptr : out + written);
        bytes += piece;
        length -= piece;
    }
    if (out != nullptr) out[written] = '\0';
    return written;
}

// The C runtime takes descriptors 0 to 2 at its start, whether or not the
// process has standard handles, so _wsopen never hands out one of them; and
// the variant program gets the launcher's standard handles as they were
// inherited (no STARTF_USESTDHANDLES), never a descriptor of the
// configuration file in their place.
void PlatformOpenClosedStandardStreams() {}

int PlatformOpenShared(const char* path) {
    // The path is UTF-8 (WTF-8): opened through its UTF-16, never through
    // the ANSI code page. _SH_DENYNO shares read and write access with every
    // other open; without _O_NOINHERIT the handle is inheritable, so a
    // started program holds the file too.
    std::wstring widePath;
    if (!WidenText(path, &widePath)) return -1;
    const int file = _wsopen(widePath.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO);
    if (file < 0) return -1;
    if (file < kTrackedDescriptors) g_descriptorOpen[file] = true;
    return file;
}

namespace {

struct ReadRequest {
    int file;
    void* buffer;
    unsigned count;
};

// The runtime keeps the system's error of a failed read in _doserrno.
ReadAttempt ReadOnce(void* context) {
    const auto* request = static_cast<const ReadRequest*>(context);
    const int count = _read(request->file, request->buffer, request->count);
    return {count, count < 0 && _doserrno == ERROR_LOCK_VIOLATION};
}

void Pause(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace

long PlatformRead(int file, void* buffer, std::size_t size) {
    // A program writing a value in place locks its bytes for that moment.
    ReadRequest request = {file, buffer, size > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<unsigned>(size)};
    return ReadRetryingLockedBytes(ReadOnce, Pause, &request);
}

void PlatformClose(int file) {
    if (file >= 0 && file < kTrackedDescriptors) g_descriptorOpen[file] = false;
    _close(file);
}

bool PlatformPathExists(const char* path) {
    std::wstring widePath;
    return WidenText(path, &widePath) && GetFileAttributesW(widePath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool PlatformStartProgram(const char* path, int argc, char* const argv[]) {
    // The command line is quoted on the UTF-8 arguments, where the quoting
    // sees the same blanks, tabs, quotes and backslashes as in UTF-16, and
    // handed over in UTF-16. CreateProcessW may write to the command line,
    // so it is a copy of its own.
    const std::size_t length = FormatWindowsCommandLine(argc, argv, nullptr);
    char* commandLine = static_cast<char*>(std::malloc(length + 1));
    if (commandLine == nullptr) return false;
    FormatWindowsCommandLine(argc, argv, commandLine);
    std::wstring wideCommandLine;
    std::wstring widePath;
    const bool widened = WidenText(commandLine, &wideCommandLine) && WidenText(path, &widePath);
    std::free(commandLine);
    if (!widened) return false;

    DescriptorHandOver handOver;
    if (!handOver.Build()) return false;
    STARTUPINFOW startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    handOver.FillIn(startup);
    PROCESS_INFORMATION process;
    const bool started = CreateProcessW(widePath.c_str(), wideCommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process) != 0;
    if (started) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return started;
}

void PlatformWriteStdout(const char* text) {
    // The stream is in text mode: each line feed goes out as CR LF. It is
    // flushed by the normal end (PlatformExit).
    _setmode(_fileno(stdout), _O_TEXT);
    std::fputs(text, stdout);
}
