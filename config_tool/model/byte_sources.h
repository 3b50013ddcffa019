#pragma once

// Where the tool's readings of a record file get their bytes: the file
// itself, opened the way the launcher opens it, the file an edit holds
// open, or bytes in memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/text_line_reader.h"
#include "config_tool/splice/byte_splice.h"
#include "platform/files/file_diagnosis.h"

// The configuration file opened as the launcher opens it: for reading in
// binary mode, sharing read and write access with every other open.
struct ConfigFile {
    int descriptor = -1;
    SpecialFile refused = SpecialFile::kNone;  // not opened: what it is, where it is no file
};

// Opens only a file whose bytes end (a regular file; on Windows a disk
// file): a FIFO, where the open would wait, or a device such as /dev/zero
// or CON, whose reading may never end, is not opened. False when it cannot
// be opened; WhyNotOpened tells why.
bool OpenConfigFile(const std::string& path, ConfigFile* file);
void CloseConfigFile(ConfigFile* file);

// Its bytes from where the last read stopped; a read error ends them.
ByteSource ReadFrom(ConfigFile* file);

// Bytes read at any offset, as often as asked: the file an edit holds
// open, or bytes in memory. `read` puts up to `size` bytes from `offset`
// into `buffer` and returns their count, 0 at the end, or -1 on a read
// error.
struct ByteRanges {
    long (*read)(void* context, std::uint64_t offset, unsigned char* buffer, std::size_t size);
    void* context;
};

// The bytes `bytes` points at, which must stay.
ByteRanges RangesOf(const std::string_view* bytes);

// Reads `size` bytes from `offset` into `buffer`: fewer only at the end.
// The count read, or -1 on a read error.
long ReadRange(const ByteRanges& ranges, std::uint64_t offset, unsigned char* buffer, std::size_t size);

// The bytes of `ranges` from the start, as a stream.
struct RangeStream {
    ByteRanges ranges;
    std::uint64_t offset = 0;  // of the next byte
};

ByteSource ReadFrom(RangeStream* stream);

// The bytes of `ranges` with `splice` put in (`splice`, which must stay,
// replaces as many bytes as its `replaced` holds), as a stream: a file
// with one range changed, read from its pieces, never held whole.
struct SplicedStream {
    ByteRanges ranges;
    const ByteSplice* splice = nullptr;
    std::uint64_t at = 0;  // of the next byte, in the changed bytes
};

ByteSource ReadFrom(SplicedStream* stream);
