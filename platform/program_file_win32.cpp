#include <windows.h>

#include "program_file.h"

bool PlatformCanStartProgram(const char* path) {
    // Whether the file holds a program only the start itself can tell.
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
