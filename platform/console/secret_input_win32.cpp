/*
 * Reads values from standard input on Windows, as console characters or as pipe or file bytes
 * decoded from a code page into the internal UTF-8, and reads one hidden line typed at the
 * console. Both console paths share ReadConsoleLine, which reads UTF-16 with ReadConsoleW. The
 * pipe path reads raw bytes with ReadFile and decodes them all at once after its input ends.
 * Keeping secrets out of dumps does nothing here.
 */
#include <windows.h>

#include <string>

#include "platform/console/secret_input.h"
#include "platform/text/system_message_win32.h"
#include "platform/text/wide_text_win32.h"

namespace {

// Bytes of `codePage` as UTF-8 (WTF-8).
std::string CodePageToInternal(const std::string& bytes, UINT codePage) {
    // Empty input returns early, as MultiByteToWideChar reports failure for zero bytes.
    if (bytes.empty()) return "";
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
    return NarrowText(wide.data(), wide.size());
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// One line typed at the console, its line end dropped.
bool ReadConsoleLine(HANDLE input, std::string* line) {
    std::wstring wide;
    wchar_t buffer[256];
    for (;;) {
        DWORD count = 0;
        if (ReadConsoleW(input, buffer, 256, &count, nullptr) == 0) return false;
        if (count == 0) break;
        wide.append(buffer, count);
        // A line longer than 256 units takes several reads; a read ending in a line feed ends the
        // line, and a read of nothing ends it too.
        if (wide.back() == L'\n') break;
    }
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) wide.pop_back();
    *line = NarrowText(wide.data(), wide.size());
    return true;
}

}  // namespace

bool PlatformReadStandardInput(std::string* text, bool utf8, std::string* reason) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (IsConsole(input)) {
        // Typed at the console: its characters, up to the end of input
        // (Ctrl+Z), a line at a time.
        text->clear();
        // Stops at end of input, a failed read, the first empty line, or once more than the limit
        // is held; each line gets back the line feed that ReadConsoleLine dropped.
        for (std::string line; text->size() <= kStandardInputLimit && ReadConsoleLine(input, &line) && !line.empty();) {
            *text += line + "\n";
        }
        return true;
    }
    std::string bytes;
    char buffer[4096];
    while (bytes.size() <= kStandardInputLimit) {
        DWORD count = 0;
        if (ReadFile(input, buffer, sizeof buffer, &count, nullptr) == 0) {
            const DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE) break;  // the writing end is closed: the end of the input
            *reason = SystemErrorText(error);
            return false;
        }
        if (count == 0) break;
        bytes.append(buffer, count);
    }
    // GetConsoleCP is 0 without a console.
    const UINT consoleCodePage = GetConsoleCP();
    *text = CodePageToInternal(bytes, utf8 ? CP_UTF8 : consoleCodePage != 0 ? consoleCodePage : GetACP());
    return true;
}

HiddenInput PlatformReadHiddenLine(const char* prompt, std::string* line) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode) == 0) return HiddenInput::kNoTerminal;
    // Echo is restored from `mode` below, whether or not the line was read.
    if (SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) == 0) return HiddenInput::kFailed;
    std::wstring widePrompt;
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (WidenText(prompt, &widePrompt)) {
        WriteConsoleW(error, widePrompt.data(), static_cast<DWORD>(widePrompt.size()), &written, nullptr);
    }
    const bool read = ReadConsoleLine(input, line);
    // The line end the user typed is not echoed either.
    WriteConsoleW(error, L"\r\n", 2, &written, nullptr);
    SetConsoleMode(input, mode);
    return read ? HiddenInput::kRead : HiddenInput::kFailed;
}

void PlatformKeepSecretsOutOfDumps() {}
