#pragma once

// vestropa-config's output on Windows. Its text is UTF-8 (WTF-8) inside;
// it leaves as the user expects it: to a console as characters
// (WriteConsoleW, whatever the console's code page), to a pipe or a file as
// the UTF-8 bytes, each line feed as CR LF (text mode). Windows
// builds only.

#include <cstddef>
#include <cstdio>
#include <streambuf>
#include <string>

// What a console is given for the `length` bytes of UTF-8 (WTF-8) text at
// `text`: each sequence's UTF-16, each byte that starts none U+FFFD, each
// line feed CR LF.
std::wstring ConsoleTextOf(const char* text, std::size_t length);

// How many of the `length` bytes at `text` can go out now: all but a UTF-8
// sequence at the end that the next bytes may still finish.
std::size_t FinishedTextLength(const char* text, std::size_t length);

class StandardTextOutput final : public std::streambuf {
public:
    // `stream` is stdout or stderr.
    explicit StandardTextOutput(std::FILE* stream);
    ~StandardTextOutput() override;
    StandardTextOutput(const StandardTextOutput&) = delete;
    StandardTextOutput& operator=(const StandardTextOutput&) = delete;

    // Writes out everything still held, an unfinished UTF-8 sequence at the
    // end too. False when anything could not be written.
    bool Finish();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes out the held text; a sequence that may still be finished by
    // the next write stays held unless `all`.
    bool WriteHeld(bool all);
    bool WriteToConsole(const char* text, std::size_t length);

    std::FILE* stream_;
    void* console_;  // the console's handle, or null for a pipe or a file
    std::string held_;
    bool failed_ = false;
};
