#pragma once

// How an edit reached the file, as set, add and remove all report it.

#include <ostream>
#include <string>
#include <string_view>

#include "config_tool/edit/config_edit.h"
#include "config_tool/output/tool_names.h"

// How an edit reached the file: "value set: replaced (...)", with `done`
// ("value set", "record added") before the way; "dry run: nothing written;
// it would replace the file (...)" or "...; it would write in place (...)"
// as the real run would; a write in place with its cause
// and what a program reading the file at that instant saw.
std::string EditWayText(const ConfigEditResult& result, std::string_view done);

// The same as JSON members, appended to the object `json` holds the start
// of: "result" (the way, or the way a dry run would take), "dryRun",
// "inPlace" (null, or {"cause", "reading"}) and
// "hardLinksKeepingOldValue".
void AppendEditWayJson(std::string* json, const ConfigEditResult& result);

// Why the file is written in place: "running programs hold the file open".
std::string InPlaceCauseText(InPlaceCause cause);

// The report of set, add or remove (`command`) could not be written:
// whether the file changed all the same ("the value is set", "the record is
// added", "the record is removed", or "nothing was written").
void WriteUnreportedChange(std::ostream& err, const std::string& file, ConfigEditWay way, ToolCommand command);
