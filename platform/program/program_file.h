#pragma once

// Whether a file could be started as a program, and if not why, for
// vestropa-config's explain, which must not promise a start the launcher
// then fails, nor deny one it makes. program_file_posix.cpp or
// program_file_win32.cpp supplies it; the judgement itself is portable
// logic (program_image.h).

#include <cstdint>
#include <string>
#include <vector>

enum class ProgramProblem {
    kNone,  // the system starts it
    // Of any file on the way, the program or an interpreter it names:
    kMissing,
    kUnreachable,  // its name cannot be followed: `systemMessage` ("too many levels of symbolic links")
    kDirectory,
    kNotRegularFile,  // a FIFO, a device, a socket
    kNotExecutable,   // POSIX: this user may not execute it (`mode`)
    kNoExecMount,     // POSIX: its file system is mounted noexec
    // The file cannot be read to judge it (`systemMessage`), though the
    // system might start it: what the launcher does cannot be told.
    kUnreadable,
    kNoProgram,  // POSIX: no ELF image, no "#!" script, no format a handler is registered for
    // POSIX:
    kWindowsImage,          // a Windows program image ("MZ")
    kElfNotProgram,         // an ELF file of another type (`elfType`: 1 relocatable object, 4 core dump)
    kElfMachine,            // an ELF image for `machine`, not one this system runs (`systemMachine`);
                            // `layoutBits` where the kernel was asked and refused
    kElfHeaders,            // its program headers are none the system reads
    kElfInterpreterEntry,   // its program-interpreter entry (PT_INTERP) is malformed
    kNoElfImage,            // named as a program interpreter, but no ELF image
    kScriptNoInterpreter,   // its "#!" line names no interpreter
    kScriptLineCut,         // its "#!" line is longer than the system reads: the name is cut
    kScriptCarriageReturn,  // its "#!" line ends with CR LF: `interpreter` ends in a CR, and no such file exists
    kTooManyInterpreters,   // interpreters of interpreters, deeper than the system follows
    // Windows:
    kNoImage,             // no program image: it does not begin with "MZ"
    kDosProgram,          // "MZ" without a "PE" header: a 16-bit or DOS program
    kDll,                 // a dynamic-link library
    kNotExecutableImage,  // a PE image not marked executable (an object, a damaged link)
    kPeMachine,           // an image for `machine`, which this Windows does not run
    kPeSubsystem,         // an image for `subsystem`, which is not started as a process
    kPeDamaged,           // its headers are cut short or out of bounds
    // An image for `machine` (POSIX: in `layoutBits`), and whether this
    // system runs those cannot be told: asking failed (`systemMessage`).
    kMachineUnknown,
    // "MZ" without a "PE" header on a 32-bit Windows that has NTVDM, which
    // runs DOS and 16-bit programs where it is enabled: only a start tells.
    kDosProgramUnknown,
};

// How a file on the way names the next one the system opens.
enum class ProgramLink {
    kElfInterpreter,     // an ELF image's program interpreter (PT_INTERP), the dynamic loader
    kScriptInterpreter,  // a script's "#!" line
    kFormatHandler,      // the handler registered for its format (binfmt_misc)
};

struct ProgramStep {
    std::string path;
    ProgramLink names;
};

// The subsystems of Windows programs that CreateProcessW starts.
inline constexpr std::uint16_t kPeSubsystemGui = 2;
inline constexpr std::uint16_t kPeSubsystemConsole = 3;

struct ProgramJudgement {
    ProgramProblem problem = ProgramProblem::kNone;
    // The files the system goes through before the one the problem is
    // about, each naming the next; empty when it is the program's own.
    std::vector<ProgramStep> via;
    std::string path;                 // the file the problem is about (the program for kNone)
    unsigned mode = 0;                // kNotExecutable: its permission bits
    std::uint16_t machine = 0;        // kElfMachine, kPeMachine: the image's machine number
    std::uint16_t systemMachine = 0;  // kElfMachine: this system's, 0 where unknown
    unsigned layoutBits = 0;          // kElfMachine (asked), kMachineUnknown on POSIX: 32 or 64
    std::uint16_t elfType = 0;        // kElfNotProgram
    // kPeSubsystem; for kNone on Windows the subsystem it starts in (2 GUI,
    // 3 console).
    std::uint16_t subsystem = 0;
    std::string interpreter;    // kScriptCarriageReturn: the name as the system reads it, CR included
    std::string systemMessage;  // kUnreachable, kUnreadable, kMachineUnknown
};

// Whether the system would start it cannot be told here: the file cannot be
// read to judge it, or the system could not be asked whether it runs
// images of its kind.
inline bool JudgementCannotTell(const ProgramJudgement& judgement) {
    return judgement.problem == ProgramProblem::kUnreadable || judgement.problem == ProgramProblem::kMachineUnknown ||
           judgement.problem == ProgramProblem::kDosProgramUnknown;
}

// The system's judgement of the file at `path`, as far as it can be told
// without starting it:
//   POSIX:   as the kernel's execve judges it before the start cannot fail
//            any more: a regular file this user may execute, then an ELF
//            image for a machine the kernel runs whose program interpreter
//            passes the same checks, a "#!" script whose interpreter passes
//            them, or a file of a format registered with binfmt_misc;
//   Windows: as CreateProcessW judges it: a program image ("MZ" and "PE")
//            marked executable, no DLL, for a machine this Windows runs,
//            for the GUI or console subsystem.
// Which machines the system runs beside its own is asked of it, at most
// once for each in a run, never by starting the program judged.
ProgramJudgement PlatformJudgeProgram(const char* path);
