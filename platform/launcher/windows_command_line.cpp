#include "platform/launcher/windows_command_line.h"

#include <cstring>

namespace {

class LineWriter {
public:
    explicit LineWriter(char* out) : out_(out) {}

    void Put(char c, std::size_t count = 1) {
        for (std::size_t i = 0; i < count; ++i) {
            if (out_ != nullptr) out_[length_] = c;
            ++length_;
        }
    }

    std::size_t Finish() {
        if (out_ != nullptr) out_[length_] = '\0';
        return length_;
    }

private:
    char* out_;
    std::size_t length_ = 0;
};

bool HoldsBlankOrTab(const char* text) { return std::strpbrk(text, " \t") != nullptr; }

// The runtime takes argument 0 up to its closing quote when it begins with
// one, else up to the first blank or tab; a backslash is an ordinary
// character there. So quotes around it suffice, and its backslashes stay
// single, trailing ones included.
void PutProgramName(LineWriter& line, const char* name) {
    std::size_t kept = 0;
    for (const char* c = name; *c != '\0'; ++c) kept += *c != '"';
    const bool quoted = kept == 0 || HoldsBlankOrTab(name);
    if (quoted) line.Put('"');
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c != '"') line.Put(*c);
    }
    if (quoted) line.Put('"');
}

// The inverse of the runtime's splitting of the arguments after argument 0:
// - An argument that is not empty and holds no blank, tab or double quote
//   goes as it stands; backslashes are literal there.
// - Any other goes in double quotes. Inside them:
//   - n backslashes before a double quote become 2n + 1 backslashes and the
//     quote: the runtime halves the run and takes the quote literally;
//   - n backslashes at the end become 2n, so the closing quote still groups;
//   - any other run of backslashes stays as it is.
void PutArgument(LineWriter& line, const char* argument) {
    if (*argument != '\0' && std::strpbrk(argument, " \t\"") == nullptr) {
        for (const char* c = argument; *c != '\0'; ++c) line.Put(*c);
        return;
    }
    line.Put('"');
    std::size_t backslashes = 0;
    for (const char* c = argument; *c != '\0'; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        if (*c == '"') {
            line.Put('\\', 2 * backslashes + 1);
        } else {
            line.Put('\\', backslashes);
        }
        backslashes = 0;
        line.Put(*c);
    }
    line.Put('\\', 2 * backslashes);
    line.Put('"');
}

}  // namespace

// Arguments are joined by single blanks, with nothing after the last.
std::size_t FormatWindowsCommandLine(int argc, const char* const argv[], char* out) {
    LineWriter line(out);
    for (int i = 0; i < argc; ++i) {
        if (i == 0) {
            PutProgramName(line, argv[i]);
        } else {
            line.Put(' ');
            PutArgument(line, argv[i]);
        }
    }
    return line.Finish();
}
