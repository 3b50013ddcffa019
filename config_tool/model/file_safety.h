#pragma once

// What keeps a file's secrets: check's notes on the file as a whole,
// beside those on its lines.

#include <string>

#include "config_tool/model/record_listing.h"

// Adds to `listing` (of the file at `path`, open for reading as
// `descriptor`) a note where the file holds a secret and someone beyond
// its owner and its group may read it (at the first secret's line), and one
// for each replacement that a set killed before it ended left beside it, with
// the file's bytes in it (on the whole file). Notes stay in line order.
void AddFileSafetyNotes(const std::string& path, int descriptor, RecordListing* listing);
