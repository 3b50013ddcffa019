#pragma once

// The tool's messages on standard error, and the words for what the model
// tells of files and selections.

#include <optional>
#include <ostream>
#include <string>

#include "config_tool/model/file_problem.h"
#include "config_tool/model/record_selection.h"

inline constexpr char kToolName[] = "vestropa-config";

// "vestropa-config: FILE: reason" on standard error.
void WriteFileError(std::ostream& err, const std::string& file, const std::string& reason);

// "vestropa-config: FILE: warning: text" on standard error; without a file
// (empty `file`), "vestropa-config: warning: text".
void WriteWarning(std::ostream& err, const std::string& file, const std::string& text);

// "vestropa-config: reason" on standard error, for a failure of no file.
void WriteError(std::ostream& err, const std::string& reason);

// "vestropa-config: reason" and where to find help, written so that the
// system's shell takes it: "Try 'vestropa-config --help'." on POSIX,
// "Try: vestropa-config --help" on Windows, where cmd takes no '...'.
void WriteWrongUsage(std::ostream& err, const std::string& reason);

// Standard output could not be written; `error` is the system's error
// number, 0 when it is not known.
void WriteOutputFailure(std::ostream& err, int error);

// Why a command failed: a kind that stays the same for scripts (--json),
// and the words for people.
struct Failure {
    const char* kind = "";                      // "missing", "noRecord", "readOnly", ...
    std::string text = {};                      // "cannot be opened: no such file"
    std::string systemMessage = {};             // the system's reason, where it gave one
    SpecialFile fileType = SpecialFile::kNone;  // kind "notRegularFile": what it is instead
};

// A failure as JSON, for --json: {"error": {"kind", "file" (null for a
// failure of no file), "fileType", "systemMessage", "text"}, "status": N}.
void WriteJsonFailure(std::ostream& out, const std::optional<std::string>& file, const Failure& failure, int status);

// What a message on standard error shows, on Windows, for a character the
// code page of its pipe or file lacks: "[U+03A9]".
std::string LackingCharacterText(char32_t code);

// Why standard output stopped on Windows: "vestropa-config: code page 1252
// has no U+03A9: the output ends before the line that holds it (--utf8
// writes UTF-8 instead)".
void WriteOutputRefusal(std::ostream& err, char32_t character, unsigned codePage);

// Why a file could not be opened or read, with what to do where that is
// clear: "cannot be opened: no such file; 'KALVERION.INI' exists beside it
// (...)", "... permission denied (...)", "... it is a directory, not a file",
// "cannot be opened: too many levels of symbolic links" (the system's
// words), "is not a regular file: it is a FIFO or pipe (...)".
std::string FileProblemText(const FileProblem& problem);

// The same with its kind: the open problem's name, or "readError".
Failure FileProblemFailure(const FileProblem& problem);

// What a name leads to that is no file, as the rest of a sentence: "is not
// a regular file: it is a character device".
std::string NotRegularFileText(SpecialFile special);

// The names of the kinds in JSON: "missing", "noPermission", ...
// ("readError" for kNone, a read that failed); "fifo", "characterDevice", ...
const char* OpenProblemName(OpenProblem problem);
const char* SpecialFileName(SpecialFile special);

// "section '', key 'DB_SYSTEM' or number 0"
std::string LookupRequestText(const LookupRequest& request);

// The selector in words: "the record with section 'GENERAL' and key
// 'INSTALL_DIR'", "section '', key 'DB_SYSTEM' or number 0" (a lookup),
// "the launcher's request, section '', ..." (no field given).
std::string SelectorText(const RecordSelector& selector);

// Why nothing was selected, with a hint where a field would match but for
// the letter case: "no record with key 'db_name'; key 'DB_NAME' exists (...)".
std::string SelectionMissText(const RecordSelector& selector, const Selection& selection);
Failure SelectionMissFailure(const RecordSelector& selector, const Selection& selection);
