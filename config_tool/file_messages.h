#pragma once

#include <string>

// Why the file at `path` could not be opened or read, in words, with what
// to do where that is clear: "no such file ('kalverion.ini' exists beside
// it: names are case-sensitive here)", "permission denied: ...", "is a
// directory".
std::string ReadFailureReason(const std::string& path);
