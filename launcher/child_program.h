#pragma once

#include <cstddef>

#include "record_lookup.h"

// The database-system name holds a whole deciphered value, so it is never cut.
inline constexpr std::size_t kDbSystemNameSize = sizeof ConfigRecord.value;

// "VESTROPA_" + database-system name + ".EXE" and the terminator.
inline constexpr std::size_t kChildProgramNameSize = 9 + (kDbSystemNameSize - 1) + 4 + 1;

// Reads the database system from the configuration file at `configPath`
// into DbSystemName (empty when no record matches), with "MSSQL" mapped to
// "SQLSERVER", and builds ChildProgramName from it.
void SelectChildProgram(const char* configPath);

extern char DbSystemName[kDbSystemNameSize];
extern char ChildProgramName[kChildProgramNameSize];

// Starts `programName` from the current working directory, and from nowhere
// else, with argv[0..argc-1]; on success ends the process at once with
// status 0. Returns -1 when the program is missing or cannot be started, and
// for a name that would reach outside the current directory.
int StartChildProgram(const char* programName, int argc, char* argv[]);
