#pragma once

// Text the user gives, stored as the file's bytes: where the bytes are
// stored as given (POSIX without --code-page), a Windows launcher, which
// reads the file in its ANSI code page, reads bytes outside ASCII as other
// characters: "ÉTÉ" set on Linux is C3 89 54 C3 89, which code page 1252
// reads as "Ã‰TÃ‰", another program's name.

#include <optional>
#include <string>
#include <string_view>

struct BytesAsGiven {
    unsigned codePage = 0;       // the code page `windowsReading` is in: 1252, the most common one
    std::string windowsReading;  // the bytes as a Windows launcher of that code page reads them
};

// For bytes stored as given that hold any outside ASCII: how a Windows
// launcher reads them. Nothing where they are stored in a code page, or
// are ASCII.
std::optional<BytesAsGiven> BytesStoredAsGiven(std::string_view bytes);
