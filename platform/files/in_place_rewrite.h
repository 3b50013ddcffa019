#pragma once

// A write in place of any length (PlatformRewriteInPlace): the steps both
// systems share (in_place_rewrite.cpp), on a file each system opens, locks
// and flushes its own way (platform_files_posix.cpp,
// platform_files_win32.cpp). Inside platform/ only.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/files/platform_files.h"
#include "platform/files/system_failure.h"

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
    // Room on the disk for the file to grow from `length` to `newLength`,
    // taken before a byte changes and its length left as it is: false with
    // the failure where there is none (no space left). Where the file
    // system takes nothing ahead, true: the write itself then finds out.
    virtual bool Reserve(std::uint64_t length, std::uint64_t newLength, SystemFailure* failure) = 0;
    // Whether the disk has room for that growth now, as far as the system
    // tells: for a trial, which reserves nothing.
    virtual bool HasRoom(std::uint64_t length, std::uint64_t newLength, SystemFailure* failure) = 0;
};

// Checks what a write of `newSize` bytes in place of the `oldLength` at
// `offset` would need, writing nothing: the range within the file, the
// bytes after it few enough to move at once (kInPlaceMoveLimit; else
// kTooFar) and room on the disk for the growth. kWritten where it could be
// written, kFailed with the failure.
InPlaceResult CheckRewriteInPlace(InPlaceFile& file, std::uint64_t offset, std::uint64_t oldLength,
                                  std::uint64_t newSize, SystemFailure* failure);

// The `oldLength` bytes at `offset` become `bytes`, the bytes after them
// move to follow them, and the file ends where they end, as
// PlatformRewriteInPlace tells. kWritten, kTooFar (nothing written), or
// kFailed with the failure: the old bytes were put back where they could be.
InPlaceResult RewriteInPlace(InPlaceFile& file, std::uint64_t offset, std::uint64_t oldLength, std::string_view bytes,
                             SystemFailure* failure);
