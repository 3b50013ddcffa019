#pragma once

// A write in place of any length (PlatformRewriteInPlace): the moving of
// the bytes both systems share (in_place_rewrite.cpp), on a file each
// system opens, locks and flushes its own way (platform_files_posix.cpp,
// platform_files_win32.cpp). Inside platform/ only.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "system_failure.h"

// The file a write in place goes through, open for reading and writing.
// Every call gives the step and the system's message where it fails.
class InPlaceFile {
public:
    InPlaceFile() = default;
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;
    virtual ~InPlaceFile() = default;

    // Up to `size` bytes from `offset`: their count, 0 at the end, -1.
    virtual long ReadAt(std::uint64_t offset, char* buffer, std::size_t size, SystemFailure* failure) = 0;
    virtual bool WriteAt(std::uint64_t offset, std::string_view bytes, SystemFailure* failure) = 0;
    virtual bool Length(std::uint64_t* length, SystemFailure* failure) = 0;
    virtual bool SetLength(std::uint64_t length, SystemFailure* failure) = 0;
};

// The `oldLength` bytes at `offset` become `bytes`, the bytes after them
// move to follow them, and the file ends where they end. False with the
// failure when a step fails: the file may then hold part of the change.
bool RewriteInPlace(InPlaceFile& file, std::uint64_t offset, std::uint64_t oldLength, std::string_view bytes,
                    SystemFailure* failure);
