#pragma once

// set: its report and its warnings.

#include <ostream>
#include <string>
#include <string_view>

#include "config_tool/edit/config_edit.h"
#include "config_tool/model/file_record.h"
#include "config_tool/model/value_edit_plan.h"
#include "config_tool/output/messages.h"
#include "platform/console/platform_conventions.h"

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
// dry run), with the hard links that keep the old value and the replacements
// of killed sets it removed; or the same as one JSON object, with set's
// warnings, a lock it passed over and those replacements among its notes. A
// secret's values, and the programs named after them, masked unless
// `showSecrets`.
void WriteSetReport(std::ostream& out, const ValueEdit& edit, const std::string& value, const ConfigEditResult& result,
                    bool json, bool showSecrets);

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
