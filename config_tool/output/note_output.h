#pragma once

// The notes on a file in words: "line 9 is never examined: ...".

#include <string>
#include <vector>

#include "file_note.h"

std::string NoteText(const Note& note);

// What is wrong with a value field of `length` characters, or with a
// database-system name, as the rest of a sentence.
std::string ValueProblemText(ValueProblem problem, std::uint64_t length);
std::string NameProblemText(NameProblem problem);

// "note: ..." a line each.
std::string NotesText(const std::vector<Note>& notes);

// The line that tells of notes a listing left out (none: nothing).
std::string NotesLeftOutText(std::uint64_t count);

// [{"line": 9 or null, "text": "..."}, ...]
std::string NotesJson(const std::vector<Note>& notes);
