#pragma once

// What the variant program asks of its system. Texts are UTF-8 on Windows
// (WTF-8 where a lone surrogate occurs: the arguments come as UTF-16 from
// wmain, never through the ANSI code page), bytes as they are on POSIX.

#include <filesystem>
#include <string>
#include <vector>

// The variant program's work, once its entry has its arguments as text.
int RunVariant(const std::vector<std::string>& arguments);

// The file this program was started from.
std::string OwnProgramPath();

// The current working directory.
std::string WorkingDirectory();

// The value of the environment variable `name`, or false when it is not set.
bool EnvironmentValue(const char* name, std::string* value);

// The path a text names, for the standard library's file functions.
std::filesystem::path PathOfText(const std::string& text);

// What this process got as its standard input: a file's path, "closed",
// or empty where the system does not tell (Windows).
std::string StandardInputName();

// A regular file this process holds open beyond its standard streams: its
// path, or empty where the system cannot name it (Wine, for a path of more
// than 260 characters), and the identity of the file (device and file
// number), which names it in any case.
struct HeldFile {
    std::string path;
    std::string identity;
};

std::vector<HeldFile> HeldFiles();
