#pragma once

// What keeps a value from being what a usable file holds, as kinds for the
// output to word.

#include <string>
#include <string_view>

#include "platform/console/platform_conventions.h"

// A value field as the file holds it: the hexadecimal text of the cipher's
// 8-byte blocks, upper-case, 16 characters a block.
enum class ValueProblem {
    kNone,
    kEmpty,              // an empty field: the launcher reads the line feed after it as the value
    kNotHexadecimal,     // typed as plain text, perhaps: deciphered all the same
    kLowerCase,          // a to f, which decipher as other digits than A to F
    kPartialBlock,       // no whole number of 16-character blocks
    kControlCharacters,  // deciphers to control characters (bytes below 0x20, or 0x7F): typed so, or meant
                         // for another key, which the tool cannot tell
    kIgnoredTail,        // whole blocks, then characters that are no hexadecimal digit (a blank, a tab,
                         // ";", a CR) which leave the value as it is: the launcher reads it all the same
};

// The value field as the launcher takes it from an entry line: an empty
// field is read as the line feed after it (the field rules take a field of
// no characters as the rest of the line).
std::string FieldAsTheLauncherReadsIt(std::string_view field);

// `plain`, when given, is the field deciphered (DecipherRecordValue), so
// that a caller who has it does not decipher it again. Every problem but
// kIgnoredTail keeps the launcher from reading the value that was meant.
ValueProblem ValueFieldProblem(std::string_view hexText, const std::string* plain = nullptr);

// The length a problem is told with: the characters after the field's
// whole blocks for kIgnoredTail, the field's characters for the others.
std::size_t ProblemLength(std::string_view hexText, ValueProblem problem);

// A blank (0x20) at a value's start or end: easily typed or passed by
// mistake (cmd's `echo MSSQL |` passes "MSSQL "), never seen in a listing.
enum class OuterBlanks { kNone, kAtStart, kAtEnd, kAtBothEnds };

OuterBlanks OuterBlanksOf(std::string_view value);

// A deciphered database-system name, as the launcher makes a program name
// of it.
enum class NameProblem {
    kNone,
    kEmpty,             // the launcher looks for VESTROPA_.EXE
    kNamesNoFile,       // "\", "/", ":" or a control byte: nothing is started
    kNoWindowsName,     // < > " | ? *, which no Windows file name holds
    kBlankAtStart,      // the launcher keeps the blank: VESTROPA_ MSSQL.EXE, which no variant program is
    kBlankAtEnd,        // VESTROPA_MSSQL .EXE
    kBlanksAtBothEnds,  // VESTROPA_ MSSQL .EXE
};

NameProblem ProgramNameProblem(const std::string& dbSystemName);

// Whether `problem` keeps the launcher of a system of `conventions` from
// starting the variant program of that name. On Windows every problem does;
// on POSIX the launcher starts a program whose name holds "?" or a blank at
// either end as it stands, so only an empty name and one that names no file
// here do: the rest is Windows' view, a note there.
bool StopsTheLauncherOn(NameProblem problem, CommandLineConventions conventions);

// The same for the launcher of this system.
bool StopsTheLauncherHere(NameProblem problem);

// A blank at either end of the name: most likely an accident (cmd's `echo X
// |`), which set and add refuse on every system unless told.
bool IsOuterBlankProblem(NameProblem problem);

// What set, add and remove refuse on the launcher's record unless told: a
// name that stops this system's launcher, or one with an outer blank.
inline bool RefusesName(NameProblem problem) { return StopsTheLauncherHere(problem) || IsOuterBlankProblem(problem); }

// A byte below 0x20 (a tab, a line feed, ...) or 0x7F.
bool HasControlCharacter(std::string_view text);

// True for a name that is "MSSQL" but for the letter case ("mssql"): the
// launcher maps "MSSQL" alone to "SQLSERVER".
bool MissesTheMappingByCase(const std::string& dbSystemName);

// "VESTROPA_" + the database-system name, "MSSQL" mapped to "SQLSERVER", +
// ".EXE": the variant program the launcher starts for `dbSystemName`.
std::string VariantProgramFor(const std::string& dbSystemName);
