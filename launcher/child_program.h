#pragma once

#include <cstddef>
#include <cstdint>

#include "config/record_lookup.h"

// The launcher's request: the first record whose section is empty, whose key
// is "DB_SYSTEM" or whose number is 0 names the database system.
inline constexpr char kDbSystemSection[] = "";
inline constexpr char kDbSystemKey[] = "DB_SYSTEM";
inline constexpr std::int32_t kDbSystemNumber = 0;

// The database-system name holds a whole deciphered value, so it is never cut.
inline constexpr std::size_t kDbSystemNameSize = sizeof ConfigRecord.value;

// "VESTROPA_" + database-system name + ".EXE" and the terminator.
inline constexpr std::size_t kChildProgramNameSize = 9 + (kDbSystemNameSize - 1) + 4 + 1;

// Reads the database system from the configuration file at `configPath`
// into DbSystemName (empty when no record matches), with "MSSQL" mapped to
// "SQLSERVER", and builds ChildProgramName from it.
void SelectChildProgram(const char* configPath);

// The second half of SelectChildProgram: DbSystemName and ChildProgramName
// from the value the lookup left in ConfigRecord.
void NameChildProgram();

// The database-system name the launcher uses: "MSSQL" becomes "SQLSERVER",
// every other name stays as it is.
const char* MapDbSystemName(const char* name);

// Writes "VESTROPA_" + `dbSystemName` + ".EXE" to `programName`, which has
// kChildProgramNameSize bytes; `dbSystemName` is shorter than
// kDbSystemNameSize.
void FormatChildProgramName(const char* dbSystemName, char* programName);

extern char DbSystemName[kDbSystemNameSize];
extern char ChildProgramName[kChildProgramNameSize];

// The located path of a program: the current-directory prefix and the name.
inline constexpr std::size_t kChildProgramPathSize = 8 + kChildProgramNameSize;

// False for a name with a separator, a drive or a control character: such a
// name does not name a file in the current working directory.
bool NamesFileInCurrentDirectory(const char* name);

// Writes to `path` (`pathSize` bytes) the path under which `programName` is
// looked for: in the current working directory and nowhere else. False, and
// nothing to look for, when the name does not name a file there or the path
// does not fit.
bool LocateChildProgram(const char* programName, char* path, std::size_t pathSize);

// The located path as the system's internal text (PlatformFileTextToInternal:
// on Windows the name's bytes are the ANSI code page's, as the file holds
// them, and become UTF-8, which may take up to three bytes for each).
inline constexpr std::size_t kChildProgramFileSize = 3 * (kChildProgramPathSize - 1) + 1;

// LocateChildProgram for the file the system is asked about: `programName`
// is the file's text (ChildProgramName); `path` (`pathSize` bytes) receives
// the located path in the internal text. False as LocateChildProgram is, and
// when the converted path does not fit.
bool LocateChildProgramFile(const char* programName, char* path, std::size_t pathSize);

// Starts `programName` (the file's text, as LocateChildProgramFile takes it)
// from the current working directory, and from nowhere else, with
// argv[0..argc-1] (the internal text); on success ends the process at once
// with status 0. Returns -1 when the program is missing or cannot be
// started, and for a name that would reach outside the current directory.
int StartChildProgram(const char* programName, int argc, char* argv[]);
