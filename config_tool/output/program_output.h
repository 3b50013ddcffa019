#pragma once

// The system's judgement of a program file in words.

#include <string>

#include "platform/program/program_file.h"

// Why the system would not start the file, or why that cannot be told, as a
// sentence about "it", the file asked about, through each interpreter on
// the way: "it is a program image whose program interpreter is
// '/lib/ld.so', which does not exist".
std::string ProgramProblemText(const ProgramJudgement& judgement);

// The kind's name in JSON: "notExecutable", "elfMachine", ...
const char* ProgramProblemName(ProgramProblem problem);

// The problem as JSON: {"kind", "file" (the file it is about), "systemMessage"
// (null where the system gave none), "text"}.
std::string ProgramProblemJson(const ProgramJudgement& judgement);

// "AArch64 (ELF machine 183)", "ARM64 (machine 0xAA64)"
std::string ElfMachineText(std::uint16_t machine);
std::string PeMachineText(std::uint16_t machine);
