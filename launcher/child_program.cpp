#include "launcher/child_program.h"

#include <cstring>

#include "platform/launcher/platform.h"

char DbSystemName[kDbSystemNameSize];
char ChildProgramName[kChildProgramNameSize];

const char* MapDbSystemName(const char* name) {
    // The one mapping; the case matters ("mssql" stays as it is).
    return std::strcmp(name, "MSSQL") == 0 ? "SQLSERVER" : name;
}

void FormatChildProgramName(const char* dbSystemName, char* programName) {
    std::strcpy(programName, "VESTROPA_");
    std::strcat(programName, dbSystemName);
    std::strcat(programName, ".EXE");
}

void SelectChildProgram(const char* configPath) {
    LookupRecordValue(kDbSystemSection, kDbSystemKey, kDbSystemNumber, configPath);
    NameChildProgram();
}

void NameChildProgram() {
    std::memset(DbSystemName, 0, sizeof DbSystemName);
    std::strcpy(DbSystemName, MapDbSystemName(ConfigRecord.value));
    FormatChildProgramName(DbSystemName, ChildProgramName);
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

bool LocateChildProgramFile(const char* programName, char* path, std::size_t pathSize) {
    // The name is judged on the file's bytes: a byte "\" names no program
    // even where it is the second byte of a double-byte character.
    char located[kChildProgramPathSize];
    if (!LocateChildProgram(programName, located, sizeof located)) return false;
    const std::size_t length = std::strlen(located);
    if (PlatformFileTextToInternal(located, length, nullptr) >= pathSize) return false;
    PlatformFileTextToInternal(located, length, path);
    // A code page's characters never turn into a separator, a drive or a
    // control character; should one, nothing is started.
    return NamesFileInCurrentDirectory(path + std::strlen(kPlatformCurrentDirectoryPrefix));
}

int StartChildProgram(const char* programName, int argc, char* argv[]) {
    char path[kChildProgramFileSize];
    if (!LocateChildProgramFile(programName, path, sizeof path)) return -1;
    if (!PlatformPathExists(path)) return -1;
    if (!PlatformStartProgram(path, argc, argv)) return -1;
    // Nothing is pending: no buffer to flush, and the configuration file
    // stays open for the child's sake.
    PlatformExitNow(0);
}
