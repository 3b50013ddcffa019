#pragma once

// Text vestropa-config writes is UTF-8 inside. On Windows, text that goes
// to a pipe or a file leaves in the code page a console program reading it
// expects, unless the command asks for UTF-8 (its --utf8, and --json, whose
// output is UTF-8 by definition), and a character that code page lacks is
// refused: standard_text_win32.h. Elsewhere the bytes go out as they are,
// asking changes nothing and nothing is refused.

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>

// A character the code page of a pipe or a file lacked: the output stopped
// before the line that holds it.
struct OutputRefusal {
    char32_t character;
    unsigned codePage;
};

// A stream buffer that writes text in a code page: it can be asked for
// UTF-8 instead, and tells the character it refused.
class CodePageOutput {
public:
    // The text (ASCII) written in place of a character the code page lacks.
    using StandIn = std::string (*)(char32_t code);

    virtual void UseUtf8() = 0;
    // A stand-in instead of a refusal, for text that is only read by people
    // (explain's report): nothing of it is dropped, nothing looks like
    // another character.
    virtual void UseStandIn(StandIn standIn) = 0;
    virtual std::optional<OutputRefusal> Refused() const = 0;
    // A write failed because the reader has gone: the pipe's reading end
    // was closed.
    virtual bool ReaderGone() const { return false; }

protected:
    ~CodePageOutput() = default;
};

// Asks the buffer of `stream` for UTF-8, where it writes a code page; to be
// asked before the first write.
inline void AskForUtf8Output(std::ostream& stream) {
    if (auto* buffer = dynamic_cast<CodePageOutput*>(stream.rdbuf())) buffer->UseUtf8();
}

// Asks the buffer of `stream` to write `standIn`'s text for a character its
// code page lacks, where it would refuse it.
inline void AskForStandIns(std::ostream& stream, CodePageOutput::StandIn standIn) {
    if (auto* buffer = dynamic_cast<CodePageOutput*>(stream.rdbuf())) buffer->UseStandIn(standIn);
}

// Whether the write that failed on `stream` failed because its reader has
// gone (`| head -n 1` has read its line and closed the pipe). `error` is
// the error number the failed write left: EPIPE, where the process ignores
// SIGPIPE.
inline bool OutputReaderGone(const std::ostream& stream, int error) {
    if (const auto* buffer = dynamic_cast<const CodePageOutput*>(stream.rdbuf())) return buffer->ReaderGone();
    return error == EPIPE;
}

// The character the buffer of `stream` refused, if it refused one.
inline std::optional<OutputRefusal> OutputRefusalOf(const std::ostream& stream) {
    const auto* buffer = dynamic_cast<const CodePageOutput*>(stream.rdbuf());
    return buffer != nullptr ? buffer->Refused() : std::nullopt;
}
