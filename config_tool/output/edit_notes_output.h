#pragma once

// What every edit of the file notes after its report: the replacements of
// killed sets it removed (in a dry run, would remove), extended attributes
// it could not see, and in JSON a lock it passed over.

#include <ostream>
#include <string>

#include "config_tool/edit/config_edit.h"

// One "note: ..." line each.
void WriteEditNotes(std::ostream& out, const ConfigEditResult& result);
// Those and a lock passed over, appended to `notes` (the elements of an
// array being built).
void AppendEditNotesJson(std::string* notes, const ConfigEditResult& result);
