#include "child_program.h"

#include <cstring>

#include "platform.h"

char DbSystemName[kDbSystemNameSize];
char ChildProgramName[kChildProgramNameSize];

void SelectChildProgram(const char* configPath) {
    std::memset(DbSystemName, 0, sizeof DbSystemName);
    LookupRecordValue(kDbSystemSection, kDbSystemKey, kDbSystemNumber, configPath);
    std::strcpy(DbSystemName, ConfigRecord.value);
    // The one mapping; the case matters ("mssql" stays as it is).
    if (std::strcmp(DbSystemName, "MSSQL") == 0) std::strcpy(DbSystemName, "SQLSERVER");

    std::strcpy(ChildProgramName, "VESTROPA_");
    std::strcat(ChildProgramName, DbSystemName);
    std::strcat(ChildProgramName, ".EXE");
}

// "VESTROPA_../x.EXE" or a name holding a line feed must start nothing at all.
bool NamesFileInCurrentDirectory(const char* name) {
    for (const char* c = name; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '\\' || byte == '/' || byte == ':' || byte < 0x20) return false;
    }
    return true;
}

bool LocateChildProgram(const char* programName, char* path, std::size_t pathSize) {
    if (!NamesFileInCurrentDirectory(programName)) return false;
    // The prefix pins the file to the current working directory: no search
    // along the executable search path, none beside the launcher.
    const std::size_t prefixLength = std::strlen(kPlatformCurrentDirectoryPrefix);
    const std::size_t nameLength = std::strlen(programName);
    if (prefixLength + nameLength >= pathSize) return false;
    std::strcpy(path, kPlatformCurrentDirectoryPrefix);
    std::strcat(path, programName);
    return true;
}

int StartChildProgram(const char* programName, int argc, char* argv[]) {
    char path[kChildProgramPathSize];
    if (!LocateChildProgram(programName, path, sizeof path)) return -1;
    if (!PlatformPathExists(path)) return -1;
    if (!PlatformStartProgram(path, argc, argv)) return -1;
    // Nothing is pending: no buffer to flush, and the configuration file
    // stays open for the child's sake.
    PlatformExitNow(0);
}
