#pragma once

// Where the tool's readings of a record file get their bytes: the file
// itself, opened the way the launcher opens it, or bytes in memory.

#include <cstddef>
#include <string>
#include <string_view>

#include "file_diagnosis.h"
#include "text_line_reader.h"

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

// Bytes in memory, as one piece or several one after the other (a file
// with one range replaced, without copying it whole).
struct BytePieces {
    std::string_view pieces[3];
    std::size_t count = 0;
    std::size_t piece = 0;  // the next piece to hand out, and where in it
    std::size_t at = 0;
};

ByteSource ReadFrom(BytePieces* bytes);
