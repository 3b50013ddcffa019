#pragma once

// A record in words and in JSON: the one rendering every command uses.

#include <string>

#include "config_tool/model/file_record.h"

// lines 5,6: number 3, section 'DATABASE', key 'DB_SYSTEM'
std::string RecordText(const FileRecord& record);

// number 3, section 'DATABASE', key 'DB_SYSTEM': what RecordText says
// after the lines.
std::string RecordFieldsText(const FileRecord& record);

// The same two appended to `text`, for a listing that writes a line a
// record.
void AppendRecordText(std::string* text, const FileRecord& record);
void AppendRecordFieldsText(std::string* text, const FileRecord& record);

// "the launcher reads lines 1,2: number 0, section '', key 'OTHER', an
// earlier record, not this one": where the record asked for looks meant to
// be the launcher's.
std::string EarlierLaunchersRecordText(const FileRecord& launchers);

// A secret's value (and what tells it, such as the program named after
// it) is shown as this mask, unquoted, so that no value can look like it:
// the same for every secret, whatever its length.
inline constexpr char kSecretMask[] = "********";

// Whether `record`'s value is masked: it is a secret, and not asked for.
inline bool Masked(const FileRecord& record, bool showSecrets) { return record.secret && !showSecrets; }

// A text of the file that tells `record`'s value: quoted, or the mask.
std::string RecordValueText(const FileRecord& record, const std::string& text, bool showSecrets);
void AppendRecordValueText(std::string* shown, const FileRecord& record, const std::string& text, bool showSecrets);

// The same as a JSON value: the string, or null where masked.
std::string RecordValueJson(const FileRecord& record, const std::string& text, bool showSecrets);

// The one JSON shape of a record, in every command's output: {"headLine",
// "entryLine", "number", "section", "key", "hexValue" (the value field as
// the file holds it), "value" (deciphered: `value`), "masked" (both values
// null), "launchersRecord" (the record the launcher takes)}.
std::string RecordJson(const FileRecord& record, const std::string& value, bool showSecrets);

// The variant program named after `record`'s value, as JSON: {"name": ...},
// the name null where masked. explain's adds what it found of the file.
std::string VariantProgramJson(const FileRecord& record, const std::string& programName, bool showSecrets);
