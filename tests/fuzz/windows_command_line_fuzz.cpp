// The Windows child command line: an argument list, quoted into one line
// and split back by the Windows runtime's rules, must give the same list.
// The input's zero bytes separate the arguments; argument 0 can carry no
// double quote on Windows and loses any it holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/launcher/windows_command_line.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/windows_command_line_split.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WindowsArguments arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    std::vector<const char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const int argc = static_cast<int>(arguments.size());
    argv.push_back(nullptr);

    // Sized first, then written into exactly that room.
    const std::size_t length = FormatWindowsCommandLine(argc, argv.data(), nullptr);
    std::vector<char> line(length + 1);
    FUZZ_CHECK(FormatWindowsCommandLine(argc, argv.data(), line.data()) == length);
    FUZZ_CHECK(line[length] == '\0');

    WindowsArguments expected = arguments;
    std::erase(expected[0], '"');
    FUZZ_CHECK(SplitWindowsCommandLine(std::string(line.data(), length)) == expected);
    return 0;
}
