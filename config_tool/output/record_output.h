#pragma once

// A record in words and in JSON: the one rendering every command uses.

#include <string>

#include "file_record.h"

// lines 5,6: number 3, section 'DATABASE', key 'DB_SYSTEM'
std::string RecordText(const FileRecord& record);

// Appends its members "headLine" to "key" to a JSON object under
// construction.
void AppendRecordJson(std::string* json, const FileRecord& record);

// {"headLine": ... "key": ..., "launchersRecord": ...}: the record get and
// set work on.
std::string SelectedRecordJson(const FileRecord& record);
