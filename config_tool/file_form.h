#pragma once

// How a record file looks, beside how the launcher's walk reads it: files
// in another encoding or another form, and lines that shift the pairing.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "record_listing.h"

// A note when the file is UTF-16 (it starts with a byte-order mark).
std::optional<ListingNote> Utf16Note(const std::string& bytes);

// Notes on the text up to `textEnd`: the first line in the "[section]" or
// "key=value" form, and each blank line that shifts the pairing of the
// lines after it.
std::vector<ListingNote> FormNotes(const std::string& bytes, std::size_t textEnd);

// True when a record read from `headLine` and `entryLine` pairs the lines
// otherwise than they look: the head line is blank or looks like an entry
// line ("3;DB_SYSTEM;..."), or the entry line looks like a head line (";X;").
bool LooksShifted(const std::string& headLine, const std::string& entryLine);
