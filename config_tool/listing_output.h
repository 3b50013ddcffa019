#pragma once

#include <string>

#include "record_listing.h"

// show: one line a record, then one line a note.
std::string ListingText(const RecordListing& listing);

// {"records": [...], "notes": [...]}
std::string ListingJson(const RecordListing& listing);

// check: the launcher's record, the database system and its program, the
// notes, and the verdict.
std::string CheckText(const RecordListing& listing);

// {"usable": ..., "launchersRecord": {...} or null, "variantProgram": ...,
// "notes": [...]}
std::string CheckJson(const RecordListing& listing);
