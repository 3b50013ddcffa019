#include "child_program.h"

#include <cstring>

#include "platform.h"

char DbSystemName[kDbSystemNameSize];
char ChildProgramName[kChildProgramNameSize];

void SelectChildProgram(const char* configPath) {
    std::memset(DbSystemName, 0, sizeof DbSystemName);
    LookupRecordValue("", "DB_SYSTEM", 0, configPath);
    std::strcpy(DbSystemName, ConfigRecord.value);
    // The one mapping; the case matters ("mssql" stays as it is).
    if (std::strcmp(DbSystemName, "MSSQL") == 0) std::strcpy(DbSystemName, "SQLSERVER");

    std::strcpy(ChildProgramName, "VESTROPA_");
    std::strcat(ChildProgramName, DbSystemName);
    std::strcat(ChildProgramName, ".EXE");
}

namespace {

// A name with a separator, a drive or a control character does not name a
// file in the current working directory: "VESTROPA_../x.EXE" or a name
// holding a line feed must start nothing at all.
bool NamesFileInCurrentDirectory(const char* name) {
    for (const char* c = name; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '\\' || byte == '/' || byte == ':' || byte < 0x20) return false;
    }
    return true;
}

}  // namespace

int StartChildProgram(const char* programName, int argc, char* argv[]) {
    if (!NamesFileInCurrentDirectory(programName)) return -1;

    // The prefix pins the file to the current working directory: no search
    // along the executable search path, none beside the launcher.
    char path[8 + kChildProgramNameSize];
    const std::size_t prefixLength = std::strlen(kPlatformCurrentDirectoryPrefix);
    const std::size_t nameLength = std::strlen(programName);
    if (prefixLength + nameLength >= sizeof path) return -1;
    std::strcpy(path, kPlatformCurrentDirectoryPrefix);
    std::strcat(path, programName);

    if (!PlatformPathExists(path)) return -1;
    if (!PlatformStartProgram(path, argc, argv)) return -1;
    // Nothing is pending: no buffer to flush, and the configuration file
    // stays open for the child's sake.
    PlatformExitNow(0);
}
