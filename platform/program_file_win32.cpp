#include <windows.h>

#include "program_file.h"
#include "wide_text_win32.h"

bool PlatformCanStartProgram(const char* path) {
    // CreateProcessW starts a program image; a text file, a cut image or
    // anything else under a program's name fails to start.
    std::wstring wide;
    if (!WidenText(path, &wide)) return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The image begins with "MZ"; the 32-bit little-endian number at 0x3C
    // is where its "PE\0\0" header starts.
    unsigned char head[4096] = {};
    DWORD count = 0;
    const bool read = ReadFile(file, head, sizeof head, &count, nullptr) != 0;
    CloseHandle(file);
    if (!read || count < 0x40 || head[0] != 'M' || head[1] != 'Z') return false;
    const DWORD peHeader =
        head[0x3C] | (DWORD{head[0x3D]} << 8) | (DWORD{head[0x3E]} << 16) | (DWORD{head[0x3F]} << 24);
    return peHeader <= count - 4 && head[peHeader] == 'P' && head[peHeader + 1] == 'E' && head[peHeader + 2] == 0 &&
           head[peHeader + 3] == 0;
}
