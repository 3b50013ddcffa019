#pragma once

// Who beyond its owner and its group may read a file, as its permissions
// tell: a file that holds secrets should be readable by no one else.
// file_exposure_posix.cpp or file_exposure_win32.cpp supplies it.

#include <cstdint>
#include <string>

enum class ReadExposure {
    kNone,                // no one else, as far as the permissions tell (or they cannot be read)
    kOthers,              // POSIX: every user, by the mode's read bit for others
    kNamedUser,           // POSIX: user `id`, by an entry of the access control list
    kNamedGroup,          // POSIX: group `id` (not the file's own), by an entry of the access control list
    kEveryone,            // Windows: Everyone, by an access entry that grants read
    kUsers,               // Windows: the group Users (every local account), likewise
    kAuthenticatedUsers,  // Windows: Authenticated Users, likewise
};

struct FileExposure {
    ReadExposure kind = ReadExposure::kNone;
    std::int64_t id = -1;    // kNamedUser, kNamedGroup
    std::string name;        // their name, where the system has one
    std::uint32_t mode = 0;  // POSIX: the file's permission bits (07777)
};

// Of the file open for reading as `descriptor` (PlatformOpenFileToRead).
FileExposure PlatformFileExposure(int descriptor);
