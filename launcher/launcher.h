#pragma once

#include "launcher/config_path.h"

inline constexpr char kWrongArgumentCountMessage[] = "Falsche Anzahl Parameter\n";
inline constexpr char kConfigFileMissingMessage[] = "KALVERION.INI-Datei nicht gefunden";
inline constexpr char kChildNotStartedMessage[] = "Programm konnte nicht ausgefuehrt werden \n";

// Exit statuses besides 0 for a started variant program.
inline constexpr int kStatusWrongArgumentCount = 1;
inline constexpr int kStatusNotStarted = 99;

// The arguments the launcher needs after its program name: argc of 4 or
// more.
inline constexpr int kLeastArguments = 3;
bool HasEnoughArguments(int argc);

// The launcher's whole run: checks the arguments, chooses and opens the
// configuration file, starts the variant program named in it with argv, and
// ends the process. Never returns. argv[2] may be replaced by the default
// configuration path; nothing else in argv changes.
[[noreturn]] void RunLauncher(int argc, char* argv[], LeadBytePredicate isLeadByte);

// Argument 2 as the launcher uses it: kept when its file name is
// "kalverion.ini" in any letter case, else the default configuration path.
void ChooseConfigPath(char* argv[], LeadBytePredicate isLeadByte);
