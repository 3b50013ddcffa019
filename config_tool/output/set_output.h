#pragma once

// set: its report, and why an edit was refused or failed.

#include <ostream>
#include <string>
#include <string_view>

#include "command_table.h"
#include "config_edit.h"
#include "file_record.h"
#include "messages.h"
#include "platform_conventions.h"
#include "value_edit_plan.h"

// A warning of an edit: on standard error before its report, and among the
// notes of its JSON.
struct EditNote {
    const char* kind;
    long line;
    const char* problem;  // kind "programName": what is wrong with the name
    std::string text;
};

// A value that is MSSQL but for its letter case: the launcher looks for
// `variantProgram` instead of VESTROPA_SQLSERVER.EXE.
std::string MissesMappingByCaseText(const FileRecord& record, const std::string& value,
                                    const std::string& variantProgram, bool showSecrets);

// The record, the old and the new value, for the launcher's record the
// program it will start, and how the value reached the file (or would, in a
// dry run), with the hard links that keep the old value and the new files
// of killed sets it removed; or the same as one JSON object, with set's
// warnings, a lock it passed over and those new files among its notes. A
// secret's values, and the programs named after them, masked unless
// `showSecrets`.
void WriteSetReport(std::ostream& out, const ValueEdit& edit, const std::string& value, const ConfigEditResult& result,
                    bool json, bool showSecrets);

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

// That `command` waits for a lock another holds: "another editor (process
// 4242, 'flock') holds the editors' lock on the file: set waits for it, at
// most 10 seconds".
std::string EditWaitText(const EditWait& wait, std::string_view command = "set");

// That set went on although processes that may not write the file held
// the editors' lock: "process 4242 ('flock') of user 65534 ('nobody') holds
// the editors' lock on the file but may not write the file, ...", or
// "process 4242 ('sh') of user 65534 ('nobody') and process 4243 ('sleep')
// of user 65534 ('nobody') hold the editors' lock on the file but none of
// them may write the file, ...". `holders` is not empty.
std::string LockPassedOverText(const std::vector<LockHolder>& holders);
// The same as a warning on standard error, said whether set then failed or
// not.
void WriteLockPassedOver(std::ostream& err, const std::string& file, const std::vector<LockHolder>& holders);

// On standard error, before the report: a name that misses the launcher's
// mapping by its letter case, a record the launcher does not read though it
// looks meant to be its own.
void WriteSetWarnings(std::ostream& err, const std::string& file, const ValueEdit& edit, const std::string& value,
                      bool showSecrets);

// For a value from standard input that ends with a blank: where that blank
// comes from on Windows, and how not to pass it, in parentheses after a
// refusal or as a warning of its own; nothing elsewhere.
std::string EchoBlankHint(CommandLineConventions conventions = kPlatformConventions);
void WriteEchoBlankHint(std::ostream& err, const std::string& file,
                        CommandLineConventions conventions = kPlatformConventions);

// What every edit of the file notes after its report: the new files of
// killed sets it removed (in a dry run, would remove), one "note: ..." line
// each; in JSON, those and a lock it passed over, appended to `notes` (the
// elements of an array being built).
void WriteEditNotes(std::ostream& out, const ConfigEditResult& result);
void AppendEditNotesJson(std::string* notes, const ConfigEditResult& result);

// The report of set, add or remove (`command`) could not be written:
// whether the file changed all the same ("the value is set", "the record is
// added", "the record is removed", or "nothing was written").
void WriteUnreportedChange(std::ostream& err, const std::string& file, ConfigEditWay way, ToolCommand command);

// `command` is the command refused: "set", "add" or "remove".
std::string EditRefusalText(const EditRefusal& refusal, const RecordSelector& selector,
                            std::string_view command = "set");

// For every failure but a refusal and a file that cannot be opened for
// reading (FileProblemText tells that).
std::string EditFailureText(const ConfigEditResult& result, std::string_view command = "set");

// The names of the kinds in JSON: "noRecord", "shiftedPairing", ...;
// "readOnly", "hardLinks", ...
const char* EditRefusalName(EditRefusalKind kind);
const char* EditFailureName(EditFailure failure);

// The same with their kinds, and the system's reason where it gave one.
Failure EditRefusalFailure(const EditRefusal& refusal, const RecordSelector& selector,
                           std::string_view command = "set");
Failure EditResultFailure(const ConfigEditResult& result, std::string_view command = "set");
