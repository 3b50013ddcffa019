// The line reader over arbitrary bytes, with line buffers of every size and
// the bytes handed out in chunks of every size. Properties: every line fits
// its buffer and is terminated, a line feed only ends a line, and the lines
// put together are the text-mode translation of the bytes (everything up to
// the first 0x1A, each CR LF read as LF).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/text_line_reader.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/memory_source.h"

namespace {

std::string Translate(const std::string& bytes) {
    const std::string text = bytes.substr(0, bytes.find('\x1A'));
    std::string translated;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) translated += text[i];
    }
    return translated;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Line buffers of 2 to 601 bytes, chunks of 1 to 256 bytes or everything.
    const std::size_t lineSize = 2 + data[0] % 600;
    const std::size_t chunk = data[1] == 0 ? std::size_t{1} << 20 : data[1];
    MemorySource memory{std::string(reinterpret_cast<const char*>(data + 2), size - 2), chunk, (data[0] & 1) != 0};

    TextLineReader reader;
    StartTextLineReader(&reader, SourceOf(&memory));
    // Exactly lineSize bytes, so any write past the buffer is a finding.
    std::vector<char> line(lineSize);
    std::string all;
    long lastLineNumber = 0;
    while (const std::size_t count = ReadTextLine(&reader, line.data(), line.size())) {
        FUZZ_CHECK(count < lineSize);
        FUZZ_CHECK(line[count] == '\0');
        for (std::size_t i = 0; i + 1 < count; ++i) FUZZ_CHECK(line[i] != '\n');
        FUZZ_CHECK(reader.lineNumber >= lastLineNumber);
        lastLineNumber = reader.lineNumber;
        all.append(line.data(), count);
    }
    FUZZ_CHECK(ReadTextLine(&reader, line.data(), line.size()) == 0);
    FUZZ_CHECK(all == Translate(memory.bytes));
    return 0;
}
