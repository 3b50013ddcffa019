#pragma once

// The system's text for an error code, as part of a sentence: "the process
// cannot access the file because it is being used by another process
// (error 32)". Windows builds only.

#include <windows.h>

#include <string>

std::string SystemErrorText(DWORD error);
