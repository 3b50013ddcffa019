/*
 * Turns a ProgramJudgement, the verdict on whether a named program can be started, into a sentence
 * and a JSON object. ProgramProblemText walks the chain of links in `via`, each an interpreter or
 * format handler, to the final file, then adds Predicate's phrase for the problem.
 * ProgramProblemJson wraps that sentence with the problem's name, the judged path and the system's
 * message. ELF and PE machine numbers are named for a few common values and shown as bare numbers
 * otherwise.
 */
#include "config_tool/output/program_output.h"

#include <cstdio>

#include "config_tool/output/json_writer.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/text_pieces.h"

namespace {

// "0x014C"
std::string Hex(std::uint16_t number) {
    // Writes the high byte and then the low byte, so the result always has four hex digits: 0x014C
    // gives "0x" + "01" + "4C".
    std::string text = "0x";
    AppendHexByte(&text, static_cast<unsigned char>(number >> 8));
    AppendHexByte(&text, static_cast<unsigned char>(number & 0xFF));
    return text;
}

std::string Octal(unsigned mode) {
    char text[8];
    // The 07777 mask keeps only the permission and set-id bits, so a value is at most four octal
    // digits and fits the 8-byte buffer; 0100755 gives "0755" and 5 gives "0005".
    std::snprintf(text, sizeof text, "%04o", mode & 07777u);
    return text;
}

// Names the ELF e_type values 0, 1 and 4 and gives every other type its number; Predicate uses it
// for kElfNotProgram.
std::string ElfTypeText(std::uint16_t type) {
    switch (type) {
        case 0: return "of no type";
        case 1: return "a relocatable object file";
        case 4: return "a core dump";
        default: return "of type " + std::to_string(type);
    }
}

// Names PE subsystem numbers with the number in parentheses; any other value, such as 2, gives
// "subsystem 2".
std::string SubsystemText(std::uint16_t subsystem) {
    switch (subsystem) {
        case 1: return "the native subsystem (1), which drivers and system processes use";
        case 5: return "the OS/2 console subsystem (5)";
        case 7: return "the POSIX console subsystem (7)";
        case 9: return "the Windows CE GUI subsystem (9)";
        case 10: return "the EFI application subsystem (10)";
        case 11: return "the EFI boot service driver subsystem (11)";
        case 12: return "the EFI runtime driver subsystem (12)";
        case 13: return "the EFI ROM subsystem (13)";
        case 16: return "the boot application subsystem (16)";
        default: return "subsystem " + std::to_string(subsystem);
    }
}

// The kind of image an ELF machine number and layout, or a PE machine
// number, name.
std::string ImageKindText(const ProgramJudgement& judgement) {
    // layoutBits 0 marks a PE judgement, so `machine` is a PE machine number; otherwise it is an
    // ELF one: machine 40 in a 32-bit layout gives "ARM (32-bit) (ELF machine 40) in the 32-bit
    // layout".
    if (judgement.layoutBits == 0) return PeMachineText(judgement.machine);
    return ElfMachineText(judgement.machine) + " in the " + std::to_string(judgement.layoutBits) + "-bit layout";
}

// What the file the problem is about is, after "it" or ", which".
std::string Predicate(const ProgramJudgement& judgement) {
    // kNone, and any value outside the enumerators, fall out to "can be started".
    switch (judgement.problem) {
        case ProgramProblem::kNone: break;
        case ProgramProblem::kMissing: return "does not exist";
        case ProgramProblem::kUnreachable: return "cannot be reached: " + judgement.systemMessage;
        case ProgramProblem::kDirectory: return "is a directory";
        case ProgramProblem::kNotRegularFile: return "is not a regular file (a FIFO, a device or a socket)";
        case ProgramProblem::kNotExecutable:
            return "is not executable for this user (mode " + Octal(judgement.mode) + ")";
        case ProgramProblem::kNoExecMount: return "lies on a file system mounted noexec, which starts no programs";
        case ProgramProblem::kUnreadable: return "cannot be read here to judge it (" + judgement.systemMessage + ")";
        case ProgramProblem::kNoProgram: return "is neither a program image nor a script with a #! line";
        case ProgramProblem::kWindowsImage: return "is a Windows program image, which this system does not run";
        case ProgramProblem::kElfNotProgram: return "is an ELF file but no program: " + ElfTypeText(judgement.elfType);
        case ProgramProblem::kElfMachine:
            // With no layout, both machines are given as ELF machine numbers and compared in
            // words, with no kernel test mentioned.
            if (judgement.layoutBits == 0) {
                return "is a program image for " + ElfMachineText(judgement.machine) + ", not for this machine, " +
                       ElfMachineText(judgement.systemMachine);
            }
            return "is a program image for " + ImageKindText(judgement) +
                   ", which this system does not run: its kernel refused a test program of that kind" +
                   (judgement.systemMachine == 0
                        ? ""
                        : " (this machine is " + ElfMachineText(judgement.systemMachine) + ")");
        case ProgramProblem::kElfHeaders:
            return "is a program image whose program headers the system cannot read (damaged or cut short)";
        case ProgramProblem::kElfInterpreterEntry:
            return "is a program image whose program-interpreter entry (PT_INTERP) is damaged";
        case ProgramProblem::kNoElfImage: return "is no ELF program image";
        case ProgramProblem::kScriptNoInterpreter: return "is a script whose #! line names no interpreter";
        case ProgramProblem::kScriptLineCut:
            return "is a script whose #! line does not end within the 256 bytes the system reads of it, so the "
                   "interpreter's name is cut";
        case ProgramProblem::kScriptCarriageReturn:
            return "is a script whose #! line ends with CR LF: the system takes the CR for part of the interpreter's "
                   "name, " +
                   QuoteText(judgement.interpreter) + ", which does not exist; save the script with LF line ends";
        case ProgramProblem::kTooManyInterpreters:
            return "would be the sixth interpreter in a row, more than the system follows in one start";
        case ProgramProblem::kNoImage: return "is no program image (it does not begin with \"MZ\")";
        case ProgramProblem::kDosProgram:
            return "is a DOS or 16-bit program (no PE header), which this Windows does not run";
        case ProgramProblem::kDll: return "is a DLL, not a program";
        case ProgramProblem::kNotExecutableImage:
            return "is a program image not marked executable (an object file, or a link that failed)";
        case ProgramProblem::kPeMachine:
            return "is a program image for " + PeMachineText(judgement.machine) + ", which this Windows does not run";
        case ProgramProblem::kPeSubsystem:
            return "is a program image for " + SubsystemText(judgement.subsystem) +
                   ", which Windows does not start as a process";
        case ProgramProblem::kPeDamaged: return "is a program image cut short or damaged";
        case ProgramProblem::kDosProgramUnknown:
            return "is a DOS or 16-bit program (no PE header), and whether this Windows runs it cannot be told: NTVDM "
                   "is installed, which runs such programs where it is enabled";
        case ProgramProblem::kMachineUnknown:
            return "is a program image for " + ImageKindText(judgement) +
                   ", and whether this system runs those cannot be told: " +
                   (judgement.layoutBits == 0 ? "Windows did not answer ("
                                              : "a test program of that kind did not start (") +
                   judgement.systemMessage + ")";
    }
    return "can be started";
}

// Returns the phrase that goes before the quoted path of the next file in the chain;
// kFormatHandler and any out-of-range value take the final return.
std::string LinkText(ProgramLink link) {
    switch (link) {
        case ProgramLink::kElfInterpreter: return "is a program image whose program interpreter is ";
        case ProgramLink::kScriptInterpreter: return "is a script whose #! line names the interpreter ";
        case ProgramLink::kFormatHandler: break;
    }
    return "is of a format registered with binfmt_misc, whose handler is ";
}

}  // namespace

std::string ProgramProblemText(const ProgramJudgement& judgement) {
    std::string text = "it ";
    // Link i's phrase is followed by the path of link i + 1, or by the judged file's path for the
    // last link, so via[0].path never appears and "it" stands for it. With no links the text is
    // just "it" plus the predicate, such as "it does not exist".
    for (std::size_t i = 0; i < judgement.via.size(); ++i) {
        const std::string& next = i + 1 < judgement.via.size() ? judgement.via[i + 1].path : judgement.path;
        // Each link ends in ", which " so that the next link's phrase, or the predicate, continues
        // the same sentence.
        text += LinkText(judgement.via[i].names) + QuoteText(next) + ", which ";
    }
    return text + Predicate(judgement);
}

std::string ProgramProblemJson(const ProgramJudgement& judgement) {
    std::string problem = "{";
    AppendJsonMember(&problem, "kind", JsonString(ProgramProblemName(judgement.problem)));
    AppendJsonMember(&problem, "file", JsonString(judgement.path));
    // An empty system message is written as JSON null rather than "".
    AppendJsonMember(&problem, "systemMessage",
                     judgement.systemMessage.empty() ? "null" : JsonString(judgement.systemMessage));
    AppendJsonMember(&problem, "text", JsonString(ProgramProblemText(judgement)));
    return problem + "}";
}

// kMachineUnknown, the one case that breaks out, shares the final return with any value outside
// the enumerators.
const char* ProgramProblemName(ProgramProblem problem) {
    switch (problem) {
        case ProgramProblem::kNone: return "none";
        case ProgramProblem::kMissing: return "missing";
        case ProgramProblem::kUnreachable: return "unreachable";
        case ProgramProblem::kDirectory: return "directory";
        case ProgramProblem::kNotRegularFile: return "notRegularFile";
        case ProgramProblem::kNotExecutable: return "notExecutable";
        case ProgramProblem::kNoExecMount: return "noExecMount";
        case ProgramProblem::kUnreadable: return "unreadable";
        case ProgramProblem::kNoProgram: return "noProgram";
        case ProgramProblem::kWindowsImage: return "windowsImage";
        case ProgramProblem::kElfNotProgram: return "elfNotProgram";
        case ProgramProblem::kElfMachine: return "elfMachine";
        case ProgramProblem::kElfHeaders: return "elfHeaders";
        case ProgramProblem::kElfInterpreterEntry: return "elfInterpreterEntry";
        case ProgramProblem::kNoElfImage: return "noElfImage";
        case ProgramProblem::kScriptNoInterpreter: return "scriptNoInterpreter";
        case ProgramProblem::kScriptLineCut: return "scriptLineCut";
        case ProgramProblem::kScriptCarriageReturn: return "scriptCarriageReturn";
        case ProgramProblem::kTooManyInterpreters: return "tooManyInterpreters";
        case ProgramProblem::kNoImage: return "noImage";
        case ProgramProblem::kDosProgram: return "dosProgram";
        case ProgramProblem::kDosProgramUnknown: return "dosProgramUnknown";
        case ProgramProblem::kDll: return "dll";
        case ProgramProblem::kNotExecutableImage: return "notExecutableImage";
        case ProgramProblem::kPeMachine: return "peMachine";
        case ProgramProblem::kPeSubsystem: return "peSubsystem";
        case ProgramProblem::kPeDamaged: return "peDamaged";
        case ProgramProblem::kMachineUnknown: break;
    }
    return "machineUnknown";
}

std::string ElfMachineText(std::uint16_t machine) {
    const char* name = nullptr;
    switch (machine) {
        case 2: name = "SPARC"; break;
        case 3: name = "x86 (32-bit)"; break;
        case 8: name = "MIPS"; break;
        case 20: name = "PowerPC"; break;
        case 21: name = "PowerPC (64-bit)"; break;
        case 22: name = "S/390"; break;
        case 40: name = "ARM (32-bit)"; break;
        case 43: name = "SPARC V9"; break;
        case 62: name = "x86-64"; break;
        case 183: name = "AArch64"; break;
        case 243: name = "RISC-V"; break;
        case 258: name = "LoongArch"; break;
        default: break;
    }
    const std::string number = "ELF machine " + std::to_string(machine);
    // A known number gives name and number, such as "x86-64 (ELF machine 62)"; an unknown one
    // gives only "ELF machine 999".
    return name == nullptr ? number : std::string(name) + " (" + number + ")";
}

std::string PeMachineText(std::uint16_t machine) {
    const char* name = nullptr;
    switch (machine) {
        case 0x014C: name = "x86"; break;
        case 0x8664: name = "x64"; break;
        // Both 0x01C0 and 0x01C4 are worded as 32-bit ARM.
        case 0x01C0:
        case 0x01C4: name = "ARM (32-bit)"; break;
        case 0xAA64: name = "ARM64"; break;
        default: break;
    }
    const std::string number = "machine " + Hex(machine);
    // As with ELF, a known number gives "x64 (machine 0x8664)" and an unknown one just the
    // four-digit hex number.
    return name == nullptr ? number : std::string(name) + " (" + number + ")";
}
