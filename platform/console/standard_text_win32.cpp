#include "platform/console/standard_text_win32.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/console/file_text_win32.h"
#include "platform/text/wtf8.h"

namespace {

// Text is held up to this size before it is written out; in a code page,
// a line is held whole, however long.
constexpr std::size_t kHeldSize = 4096;

// How many bytes a UTF-8 sequence starting with `lead` has, or 1 for a byte
// that starts none (each such byte stands for itself).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

std::wstring Utf16Of(const char* text, std::size_t length, bool crLf) {
    std::wstring wide;
    for (std::size_t i = 0; i < length;) {
        if (crLf && text[i] == '\n') {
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

// The code point that starts at text[at].
char32_t CodePointAt(const std::wstring& text, std::size_t at) {
    const char32_t unit = text[at];
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) {
        return 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[at + 1]) - 0xDC00);
    }
    return unit;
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

std::wstring Utf16TextOf(const char* text, std::size_t length) { return Utf16Of(text, length, false); }

std::wstring ConsoleTextOf(const char* text, std::size_t length) { return Utf16Of(text, length, true); }

unsigned ReaderCodePage() {
    // Zero without a console.
    const unsigned console = GetConsoleOutputCP();
    return console != 0 ? console : GetACP();
}

StandardTextOutput::StandardTextOutput(std::FILE* stream, StandIn standIn)
    : stream_(stream), console_(nullptr), standIn_(standIn) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        console_ = handle;
    } else {
        // A pipe or a file: line feeds as CR LF.
        _setmode(_fileno(stream), _O_TEXT);
        codePage_ = ReaderCodePage();
        utf8_ = codePage_ == CP_UTF8;
    }
}

StandardTextOutput::~StandardTextOutput() { Finish(); }

void StandardTextOutput::UseUtf8() { utf8_ = true; }

bool StandardTextOutput::Finish() {
    if (!WriteHeld(true)) failed_ = true;
    if (console_ == nullptr && std::fflush(stream_) != 0) {
        failed_ = true;
        NoteFailedWrite();
    }
    return !failed_;
}

void StandardTextOutput::NoteFailedWrite() {
    // The C runtime keeps the system's error of the write that failed. A
    // pipe whose reading end is closed gives ERROR_NO_DATA on Windows; Wine
    // gives ERROR_BROKEN_PIPE or ERROR_PIPE_NOT_CONNECTED as well.
    const unsigned long error = _doserrno;
    if (errno == EPIPE || error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) {
        readerGone_ = true;
    }
}

StandardTextOutput::int_type StandardTextOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char text = traits_type::to_char_type(c);
    return Take(&text, 1) ? c : traits_type::eof();
}

std::streamsize StandardTextOutput::xsputn(const char_type* text, std::streamsize count) {
    return Take(text, static_cast<std::size_t>(count)) ? count : 0;
}

int StandardTextOutput::sync() {
    if (!WriteHeld(false)) return -1;
    if (console_ == nullptr && std::fflush(stream_) != 0) {
        NoteFailedWrite();
        return -1;
    }
    return 0;
}

bool StandardTextOutput::Take(const char* text, std::size_t length) {
    // Refused output stops for good: nothing after the refused line.
    if (refusal_) return false;
    held_.append(text, length);
    for (std::size_t back = length; back > 0; --back) {
        if (text[back - 1] == '\n') {
            heldLines_ = held_.size() - length + back;
            break;
        }
    }
    return held_.size() < kHeldSize || WriteHeld(false);
}

bool StandardTextOutput::WriteHeld(bool all) {
    if (refusal_) return false;
    const bool inCodePage = console_ == nullptr && !utf8_;
    std::size_t length = held_.size();
    if (!all) length = inCodePage ? heldLines_ : FinishedTextLength(held_.data(), held_.size());
    bool written;
    if (console_ != nullptr) {
        written = WriteToConsole(held_.data(), length);
    } else if (inCodePage) {
        written = WriteInCodePage(held_.data(), length);
    } else {
        written = std::fwrite(held_.data(), 1, length, stream_) == length;
    }
    held_.erase(0, length);
    heldLines_ = heldLines_ > length ? heldLines_ - length : 0;
    if (refusal_) held_.clear();
    if (!written) failed_ = true;
    if (!written && !refusal_ && console_ == nullptr) NoteFailedWrite();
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

bool StandardTextOutput::WriteInCodePage(const char* text, std::size_t length) {
    const std::wstring wide = Utf16TextOf(text, length);
    std::string bytes;
    for (std::size_t at = 0;;) {
        std::string part;
        std::size_t lacking = 0;
        const bool whole = CodePageTextOf(std::wstring_view(wide).substr(at), codePage_, &part, &lacking);
        bytes += part;
        if (whole) break;
        const char32_t character = CodePointAt(wide, at + lacking);
        if (standIn_ == nullptr) {
            // Nothing of the refused line: a reader such as for /f must not
            // take its beginning for the whole.
            const std::size_t lineEnd = bytes.rfind('\n');
            bytes.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
            refusal_ = OutputRefusal{character, codePage_};
            break;
        }
        bytes += standIn_(character);
        at += lacking + (character > 0xFFFF ? 2 : 1);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size();
    return written && !refusal_;
}
