#pragma once

// What keeps a file's secrets: check's notes on the file as a whole,
// beside those on its lines.

#include "record_listing.h"

// Adds to `listing` (of the file open for reading as `descriptor`) a note
// where the file holds a secret and someone beyond its owner and its group
// may read it, at the first secret's line. Notes stay in line order.
void AddFileSafetyNotes(int descriptor, RecordListing* listing);
