#pragma once

// vestropa-config's output on Windows. Its text is UTF-8 (WTF-8) inside; it
// leaves as its reader expects it:
//   - to a console as characters (WriteConsoleW), whatever the console's
//     code page;
//   - to a pipe or a file in the code page a console program reading it
//     takes: the console's output code page where the process has a
//     console (cmd's for /f reads a program's output in it; so do `type`
//     and `more`), else the ANSI code page; each line feed as CR LF (text
//     mode);
//   - to a pipe or a file as UTF-8 instead once asked (UseUtf8: --utf8,
//     --json), or where that code page is UTF-8 (65001).
// A character the code page lacks is never replaced by a look-alike. On
// standard output it is refused: the lines before its own are written, its
// line and everything after are not, and Refused() tells which it was (the
// stream goes bad, as on a failed write). On
// standard error, which carries messages for people, a stand-in the caller
// gives takes its place. Windows builds only.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <streambuf>
#include <string>

#include "platform/console/output_text.h"

// The UTF-16 of the `length` bytes of UTF-8 (WTF-8) text at `text`: each
// sequence's units, and U+FFFD for each byte that starts none.
std::wstring Utf16TextOf(const char* text, std::size_t length);

// What a console is given for the same text: its UTF-16, each line feed
// CR LF.
std::wstring ConsoleTextOf(const char* text, std::size_t length);

// How many of the `length` bytes at `text` can go out now: all but a UTF-8
// sequence at the end that the next bytes may still finish.
std::size_t FinishedTextLength(const char* text, std::size_t length);

// The code page a console program expects in its pipes and files: the
// console's output code page, or the ANSI code page without a console.
unsigned ReaderCodePage();

class StandardTextOutput final : public std::streambuf, public CodePageOutput {
public:
    // `stream` is stdout or stderr. Without `standIn`, a character the code
    // page lacks is refused.
    explicit StandardTextOutput(std::FILE* stream, StandIn standIn = nullptr);
    ~StandardTextOutput() override;
    StandardTextOutput(const StandardTextOutput&) = delete;
    StandardTextOutput& operator=(const StandardTextOutput&) = delete;

    // UTF-8 to a pipe or a file; a console still takes characters.
    void UseUtf8() override;
    void UseStandIn(StandIn standIn) override { standIn_ = standIn; }

    // Writes out everything still held, an unfinished line or UTF-8
    // sequence at the end too. False when anything could not be written.
    bool Finish();

    std::optional<OutputRefusal> Refused() const override { return refusal_; }
    bool ReaderGone() const override { return readerGone_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes out the held text: everything when `all`, else what is
    // finished (whole lines in a code page, whole sequences otherwise).
    bool WriteHeld(bool all);
    bool WriteToConsole(const char* text, std::size_t length);
    bool WriteInCodePage(const char* text, std::size_t length);
    bool Take(const char* text, std::size_t length);
    // After a write to a pipe or a file failed: whether its reader has gone.
    void NoteFailedWrite();

    std::FILE* stream_;
    void* console_;  // the console's handle, or null for a pipe or a file
    unsigned codePage_ = 0;
    bool utf8_ = false;
    StandIn standIn_;
    std::string held_;
    std::size_t heldLines_ = 0;  // the held bytes up to the last line feed
    bool failed_ = false;
    bool readerGone_ = false;
    std::optional<OutputRefusal> refusal_;
};
