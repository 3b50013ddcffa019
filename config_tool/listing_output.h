#pragma once

#include <string>

#include "record_listing.h"

// One line a record, then one line a note.
std::string ListingText(const RecordListing& listing);

// {"records": [...], "notes": [...]}
std::string ListingJson(const RecordListing& listing);
