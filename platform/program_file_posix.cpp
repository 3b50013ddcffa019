#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "program_file.h"

namespace {

// The first bytes of a file: enough for an ELF header's identification and
// machine, or a "#!" line of common length.
struct Head {
    char bytes[256];
    long size;
};

bool ReadHead(const char* path, Head* head) {
    const int file = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return false;
    head->size = read(file, head->bytes, sizeof head->bytes);
    close(file);
    return head->size >= 0;
}

bool IsExecutableFile(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode) && access(path, X_OK) == 0;
}

bool IsElf(const Head& head) {
    return head.size >= 20 && std::memcmp(head.bytes,
                                          "\x7F"
                                          "ELF",
                                          4) == 0;
}

// The kernel runs an ELF image of its own machine: class (byte 4), byte
// order (byte 5) and machine (bytes 18, 19) as in this program's own image.
// Where that cannot be read, any ELF image passes.
bool RunsHere(const Head& image) {
    Head own;
    if (!ReadHead("/proc/self/exe", &own) || !IsElf(own)) return true;
    return image.bytes[4] == own.bytes[4] && image.bytes[5] == own.bytes[5] &&
           std::memcmp(image.bytes + 18, own.bytes + 18, 2) == 0;
}

// "#!/bin/sh -e": the interpreter is the first word after "#!".
bool InterpreterRuns(const Head& script) {
    const std::string line(script.bytes + 2, static_cast<std::size_t>(script.size - 2));
    const std::size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos || line[begin] == '\n') return false;
    const std::size_t end = line.find_first_of(" \t\n", begin);
    const std::string interpreter = line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    return IsExecutableFile(interpreter.c_str());
}

}  // namespace

bool PlatformCanStartProgram(const char* path) {
    Head head;
    if (!IsExecutableFile(path) || !ReadHead(path, &head)) return false;
    if (head.size >= 2 && head.bytes[0] == '#' && head.bytes[1] == '!') return InterpreterRuns(head);
    return IsElf(head) && RunsHere(head);
}
