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

// A secret's value (and what tells it, such as the program named after
// it) is shown as this mask, unquoted, so that no value can look like it:
// the same for every secret, whatever its length.
inline constexpr char kSecretMask[] = "********";

// Whether `record`'s value is masked: it is a secret, and not asked for.
inline bool Masked(const FileRecord& record, bool showSecrets) { return record.secret && !showSecrets; }

// A text of the file that tells `record`'s value: quoted, or the mask.
std::string RecordValueText(const FileRecord& record, const std::string& text, bool showSecrets);

// The same as a JSON value: the string, or null where masked.
std::string RecordValueJson(const FileRecord& record, const std::string& text, bool showSecrets);
