#pragma once

// The notes on a file in words: "line 9 is never examined: ...".

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "config_tool/model/file_note.h"

std::string NoteText(const Note& note);

// What is wrong with a value field of `length` characters, or with a
// database-system name, as the rest of a sentence.
std::string ValueProblemText(ValueProblem problem, std::uint64_t length);
std::string NameProblemText(NameProblem problem);

// The same as a system of `conventions` says it: there, what does not stop
// its launcher is told as Windows' view ("on Windows ...").
std::string NameProblemTextOn(NameProblem problem, CommandLineConventions conventions);

// Where a value has its blanks, as the rest of a sentence: "ends with a
// blank".
std::string OuterBlanksText(OuterBlanks blanks);

// "note: ..." a line each.
std::string NotesText(const std::vector<Note>& notes);

// The line that tells of notes a listing left out (none: nothing).
std::string NotesLeftOutText(std::uint64_t count);

// The names of the kinds in JSON: "blankLine", "valueField", ...; the
// problem of a value field ("lowerCase", ...) and of a database-system name
// ("namesNoFile", ...).
const char* NoteKindName(NoteKind kind);
const char* ValueProblemName(ValueProblem problem);
const char* NameProblemName(NameProblem problem);
// Who beyond its owner and group may read a file that holds a secret
// ("others", "namedUser", "everyone", ...): the problem of kind
// "secretReadable".
const char* ReadExposureName(ReadExposure kind);

// A note as JSON: {"kind": ..., "line": 9 or null, "lastLine": 9 or null,
// "count": 1, "problem": {"kind": ...} or null, "text": ...}. `problem`
// names what is wrong with a value field or a name (kinds "valueField" and
// "programName") or who may read a file that holds a secret (kind
// "secretReadable"), an object like every "problem" of the JSON; `line` 0 is
// the whole file. A run of the same note (see Note) runs from `line` to
// `lastLine` and stands for `count` lines; a note on one line has its line
// as both and a count of 1.
std::string NoteJson(std::string_view kind, long line, const char* problem, const std::string& text);
std::string NoteJson(std::string_view kind, long line, long lastLine, std::uint64_t count, const char* problem,
                     const std::string& text);
std::string NoteJson(const Note& note);

// [NoteJson, ...]
std::string NotesJson(const std::vector<Note>& notes);

// Notes on what the tool was given besides the file (a VESTROPA_SECRET_KEYS
// pattern that cannot mean what it looks like): told once as a warning, and
// in JSON among the notes of whatever the command writes. Each a NoteJson.
void AddGivenNote(std::string noteJson);
// Forgets them: a run of the tool begins without any.
void ForgetGivenNotes();
// Appends those notes to a JSON list being built ("[" and its elements).
void AppendGivenNotesJson(std::string* notes);
// The note on the bytes the file's code page (--code-page) has no
// character for among the texts shown so far, which show escaped as bytes
// of no text do; empty where there are none.
std::string UnmappedBytesText();
// Appends it, if any, as "note: TEXT" and a line end.
void WriteUnmappedBytesNote(std::ostream& out);
// [those notes, then NoteJson of each of `notes`]
std::string GivenAndFileNotesJson(const std::vector<Note>& notes);
