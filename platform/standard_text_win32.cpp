#include "standard_text_win32.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "wtf8.h"

namespace {

// Text is held up to this size before it is written out.
constexpr std::size_t kHeldSize = 4096;

// How many bytes a UTF-8 sequence starting with `lead` has, or 1 for a byte
// that starts none (each such byte stands for itself).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

}  // namespace

std::size_t FinishedTextLength(const char* text, std::size_t length) {
    // An unfinished sequence has its lead byte among the last three bytes
    // and not yet all its continuation bytes.
    for (std::size_t back = 1; back <= 3 && back <= length; ++back) {
        const auto unit = static_cast<unsigned char>(text[length - back]);
        if ((unit & 0xC0) == 0x80) continue;
        return SequenceLength(unit) > back ? length - back : length;
    }
    return length;
}

std::wstring ConsoleTextOf(const char* text, std::size_t length) {
    std::wstring wide;
    for (std::size_t i = 0; i < length;) {
        if (text[i] == '\n') {
            wide += L"\r\n";
            ++i;
            continue;
        }
        const std::size_t sequence = SequenceLength(static_cast<unsigned char>(text[i]));
        char16_t units[3];
        const std::size_t count = sequence <= length - i ? Wtf8ToUtf16(text + i, sequence, units) : kNotWtf8;
        if (count == kNotWtf8) {
            wide += L'\xFFFD';
            ++i;
            continue;
        }
        for (std::size_t unit = 0; unit < count; ++unit) wide += static_cast<wchar_t>(units[unit]);
        i += sequence;
    }
    return wide;
}

StandardTextOutput::StandardTextOutput(std::FILE* stream) : stream_(stream), console_(nullptr) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        console_ = handle;
    } else {
        // A pipe or a file takes the bytes, line feeds as CR LF.
        _setmode(_fileno(stream), _O_TEXT);
    }
}

StandardTextOutput::~StandardTextOutput() { Finish(); }

bool StandardTextOutput::Finish() {
    if (!WriteHeld(true)) failed_ = true;
    if (console_ == nullptr && std::fflush(stream_) != 0) failed_ = true;
    return !failed_;
}

StandardTextOutput::int_type StandardTextOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    held_.push_back(traits_type::to_char_type(c));
    if (held_.size() >= kHeldSize && !WriteHeld(false)) return traits_type::eof();
    return c;
}

std::streamsize StandardTextOutput::xsputn(const char_type* text, std::streamsize count) {
    held_.append(text, static_cast<std::size_t>(count));
    if (held_.size() >= kHeldSize && !WriteHeld(false)) return 0;
    return count;
}

int StandardTextOutput::sync() {
    if (!WriteHeld(false)) return -1;
    if (console_ == nullptr && std::fflush(stream_) != 0) return -1;
    return 0;
}

bool StandardTextOutput::WriteHeld(bool all) {
    const std::size_t length = all ? held_.size() : FinishedTextLength(held_.data(), held_.size());
    bool written;
    if (console_ != nullptr) {
        written = WriteToConsole(held_.data(), length);
    } else {
        written = std::fwrite(held_.data(), 1, length, stream_) == length;
    }
    held_.erase(0, length);
    if (!written) failed_ = true;
    return written;
}

bool StandardTextOutput::WriteToConsole(const char* text, std::size_t length) {
    const std::wstring wide = ConsoleTextOf(text, length);
    // Written in pieces: old consoles refuse very long writes.
    constexpr std::size_t kPiece = 8192;
    for (std::size_t done = 0; done < wide.size();) {
        const DWORD piece = static_cast<DWORD>(wide.size() - done < kPiece ? wide.size() - done : kPiece);
        DWORD written = 0;
        if (!WriteConsoleW(static_cast<HANDLE>(console_), wide.data() + done, piece, &written, nullptr) ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}
