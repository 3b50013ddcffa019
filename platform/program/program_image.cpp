#include "platform/program/program_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "platform/text/hex_digits.h"

namespace {

// What the kernel reads of a file to choose its loader (BINPRM_BUF_SIZE);
// past the file's end the buffer holds zero bytes.
constexpr std::size_t kHeadSize = 256;

// How often one start may turn to an interpreter: a script's, a registered
// format's handler, the interpreter's own and so on. The kernel's sixth
// turn fails with ELOOP.
constexpr int kMostInterpreterTurns = 5;

// The longest program-interpreter entry the kernel takes (PATH_MAX), and
// the most bytes of program headers it reads.
constexpr std::uint64_t kLongestInterpreterEntry = 4096;
constexpr std::uint64_t kMostProgramHeaderBytes = 65536;

constexpr std::uint64_t kElfTypeExecutable = 2;
constexpr std::uint64_t kElfTypeShared = 3;             // position-independent executables too
constexpr std::uint64_t kProgramHeaderInterpreter = 3;  // PT_INTERP

// The largest offset of a file's byte (off_t's largest value): a read of a
// range past it fails, the kernel's own reads included.
constexpr std::uint64_t kLargestFileOffset = 0x7FFFFFFFFFFFFFFF;

struct Head {
    unsigned char bytes[kHeadSize] = {};
    long size = 0;
};

// A number of `size` bytes at `at`, in the given byte order.
std::uint64_t NumberAt(const unsigned char* at, int size, bool littleEndian) {
    std::uint64_t number = 0;
    for (int i = 0; i < size; ++i) {
        const unsigned char byte = littleEndian ? at[size - 1 - i] : at[i];
        number = (number << 8) | byte;
    }
    return number;
}

bool StartsWithElfMagic(const unsigned char* bytes) {
    return bytes[0] == 0x7F && bytes[1] == 'E' && bytes[2] == 'L' && bytes[3] == 'F';
}

// The kernel's own string functions, as its "#!" parser uses them: the
// search for the line feed stops at a zero byte, and a name ends at a
// blank, a tab or a zero byte.
bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

const char* FindLineFeed(const char* text, std::size_t count) {
    for (; count > 0; --count, ++text) {
        if (*text == '\n') return text;
        if (*text == '\0') break;
    }
    return nullptr;
}

const char* NextNonBlank(const char* first, const char* last) {
    for (; first <= last; ++first) {
        if (!IsBlankOrTab(*first)) return first;
    }
    return nullptr;
}

const char* NextTerminator(const char* first, const char* last) {
    for (; first <= last; ++first) {
        if (IsBlankOrTab(*first) || *first == '\0') return first;
    }
    return nullptr;
}

// Gathers the judgement while it follows the files a start goes through.
class Judge {
public:
    explicit Judge(const ProgramFiles& files) : files_(files) {}

    ProgramJudgement Success(const std::string& program) {
        ProgramJudgement success;
        success.path = program;
        success.subsystem = judgement_.subsystem;
        return success;
    }

    bool Fail(ProgramProblem problem, const std::string& path) {
        judgement_.problem = problem;
        judgement_.path = path;
        return false;
    }

    // How the system opens a file to start it: a regular file, on a file
    // system that allows it, that this user may execute. It need not be
    // readable: the system reads it with its own rights.
    bool Opens(const std::string& path) {
        const FileFacts facts = files_.Examine(path);
        switch (facts.state) {
            case FileState::kMissing: return Fail(ProgramProblem::kMissing, path);
            case FileState::kUnreachable:
                judgement_.systemMessage = facts.systemMessage;
                return Fail(ProgramProblem::kUnreachable, path);
            case FileState::kDirectory: return Fail(ProgramProblem::kDirectory, path);
            case FileState::kSpecial: return Fail(ProgramProblem::kNotRegularFile, path);
            case FileState::kRegular: break;
        }
        if (facts.noExecMount) return Fail(ProgramProblem::kNoExecMount, path);
        if (!facts.mayExecute) {
            judgement_.mode = facts.mode;
            return Fail(ProgramProblem::kNotExecutable, path);
        }
        return true;
    }

    // Reads `size` bytes at `offset` whole; a file that ends before fails
    // with `problem` (the system finds the same short read). So does a
    // range that reaches past the largest file offset (2^63 - 1): the
    // system's read refuses it (EINVAL), and the start fails with it.
    bool ReadExactly(const std::string& path, std::uint64_t offset, unsigned char* buffer, std::size_t size,
                     ProgramProblem problem) {
        if (offset > kLargestFileOffset || size > kLargestFileOffset - offset) return Fail(problem, path);
        std::size_t done = 0;
        while (done < size) {
            std::string reason;
            const long count = files_.ReadAt(path, offset + done, buffer + done, size - done, &reason);
            if (count < 0) {
                judgement_.systemMessage = reason;
                return Fail(ProgramProblem::kUnreadable, path);
            }
            if (count == 0) return Fail(problem, path);
            done += static_cast<std::size_t>(count);
        }
        return true;
    }

    bool ReadHead(const std::string& path, Head* head) {
        std::string reason;
        head->size = files_.ReadAt(path, 0, head->bytes, sizeof head->bytes, &reason);
        if (head->size >= 0) return true;
        judgement_.systemMessage = reason;
        return Fail(ProgramProblem::kUnreadable, path);
    }

    void Pass(const std::string& path, ProgramLink link) { judgement_.via.push_back({path, link}); }
    void Unpass() { judgement_.via.pop_back(); }

    ProgramJudgement& judgement() { return judgement_; }

private:
    const ProgramFiles& files_;
    ProgramJudgement judgement_;
};

class PosixJudge {
public:
    PosixJudge(const PosixSystem& system, const ProgramFiles& files) : system_(system), judge_(files) {}

    ProgramJudgement Run(const std::string& path) {
        if (judge_.Opens(path) && Runs(path, 0)) return judge_.Success(path);
        return judge_.judgement();
    }

private:
    std::uint64_t Number(const unsigned char* at, int size) const { return NumberAt(at, size, system_.littleEndian); }

    // The loaders in the kernel's order: the registered formats first,
    // then scripts and ELF images. `path` opened; `turns` interpreters
    // were taken on the way to it.
    bool Runs(const std::string& path, int turns) {
        if (turns > kMostInterpreterTurns) return judge_.Fail(ProgramProblem::kTooManyInterpreters, path);
        Head head;
        if (!judge_.ReadHead(path, &head)) return false;
        // The kernel tries the newest registration first; the order of the
        // entries is not shown, so the first that matches is taken.
        for (const FormatHandler& format : system_.formats) {
            if (!Matches(format, path, head)) continue;
            judge_.Pass(path, ProgramLink::kFormatHandler);
            if (format.interpreterOpen) return true;
            return judge_.Opens(format.interpreter) && Runs(format.interpreter, turns + 1);
        }
        if (head.bytes[0] == '#' && head.bytes[1] == '!') return RunsScript(path, head, turns);
        if (StartsWithElfMagic(head.bytes)) return RunsElf(path, head);
        if (head.bytes[0] == 'M' && head.bytes[1] == 'Z') return judge_.Fail(ProgramProblem::kWindowsImage, path);
        return judge_.Fail(ProgramProblem::kNoProgram, path);
    }

    static bool Matches(const FormatHandler& format, const std::string& path, const Head& head) {
        if (format.byExtension) {
            // The kernel takes what follows the last "." of the whole path.
            const std::size_t dot = path.rfind('.');
            return dot != std::string::npos && path.compare(dot + 1, std::string::npos, format.extension) == 0;
        }
        if (format.offset + format.magic.size() > sizeof head.bytes) return false;
        for (std::size_t i = 0; i < format.magic.size(); ++i) {
            unsigned difference = head.bytes[format.offset + i] ^ static_cast<unsigned char>(format.magic[i]);
            if (!format.mask.empty()) difference &= static_cast<unsigned char>(format.mask[i]);
            if (difference != 0) return false;
        }
        return true;
    }

    // The "#!" line as the kernel parses it from the first 256 bytes: the
    // interpreter is the first word after "#!" and blanks or tabs, up to a
    // blank, a tab, a zero byte or the line feed. Without a line feed in
    // those bytes the name must end before them, or it would be cut. A CR
    // before the line feed is part of the name.
    bool RunsScript(const std::string& path, const Head& head, int turns) {
        const char* text = reinterpret_cast<const char*>(head.bytes);
        const char* last = text + sizeof head.bytes - 1;
        const char* end = FindLineFeed(text, sizeof head.bytes);
        if (end == nullptr) {
            end = NextNonBlank(text + 2, last);
            if (end == nullptr) return judge_.Fail(ProgramProblem::kScriptNoInterpreter, path);
            if (NextTerminator(end, last) == nullptr) return judge_.Fail(ProgramProblem::kScriptLineCut, path);
            end = last;
        }
        while (IsBlankOrTab(end[-1])) --end;
        const char* name = NextNonBlank(text + 2, end);
        if (name == nullptr || name == end) return judge_.Fail(ProgramProblem::kScriptNoInterpreter, path);
        const char* separator = NextTerminator(name, end);
        const std::string interpreter(name, separator != nullptr && separator < end ? separator : end);
        judge_.Pass(path, ProgramLink::kScriptInterpreter);
        if (!judge_.Opens(interpreter)) {
            if (judge_.judgement().problem == ProgramProblem::kMissing && !interpreter.empty() &&
                interpreter.back() == '\r') {
                judge_.Unpass();
                judge_.judgement().interpreter = interpreter;
                return judge_.Fail(ProgramProblem::kScriptCarriageReturn, path);
            }
            return false;
        }
        return Runs(interpreter, turns + 1);
    }

    // The ELF loader's checks up to the point where the start cannot fail
    // any more (the old program is gone then; a later fault ends the new
    // process, not the start): type, machine, program headers, and the
    // program interpreter (the dynamic loader) named by the first PT_INTERP
    // entry, which must open, be an ELF image of the same machine and have
    // program headers it reads. The interpreter's type is checked only after
    // that point.
    bool RunsElf(const std::string& path, const Head& head) {
        const std::uint64_t type = Number(head.bytes + 16, 2);
        if (type != kElfTypeExecutable && type != kElfTypeShared) {
            judge_.judgement().elfType = static_cast<std::uint16_t>(type);
            return judge_.Fail(ProgramProblem::kElfNotProgram, path);
        }
        ElfLoader loader{0, true};
        std::vector<unsigned char> headers;
        if (!TakenBy(path, head.bytes, &loader, &headers)) return false;
        const std::size_t entrySize = loader.wide ? 56 : 32;
        for (std::size_t at = 0; at + entrySize <= headers.size(); at += entrySize) {
            const unsigned char* entry = headers.data() + at;
            if (Number(entry, 4) != kProgramHeaderInterpreter) continue;
            const std::uint64_t offset = loader.wide ? Number(entry + 8, 8) : Number(entry + 4, 4);
            const std::uint64_t size = loader.wide ? Number(entry + 32, 8) : Number(entry + 16, 4);
            if (size > kLongestInterpreterEntry || size < 2) {
                return judge_.Fail(ProgramProblem::kElfInterpreterEntry, path);
            }
            std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
            if (!judge_.ReadExactly(path, offset, bytes.data(), bytes.size(), ProgramProblem::kElfInterpreterEntry)) {
                return false;
            }
            if (bytes.back() != 0) return judge_.Fail(ProgramProblem::kElfInterpreterEntry, path);
            const std::string interpreter(reinterpret_cast<const char*>(bytes.data()));
            judge_.Pass(path, ProgramLink::kElfInterpreter);
            return judge_.Opens(interpreter) && InterpreterLoads(interpreter, loader);
        }
        return true;
    }

    // The loader that takes the image, and its program headers, in the
    // kernel's order. The native loader (this program's own) takes an image
    // of its machine whose program headers it reads in its layout. Any other
    // loader, for the image's machine in the layout its class byte names, is
    // one the kernel may or may not have: no file tells, so the kernel is
    // asked. An image of the native machine in the other layout (x32 on
    // x86-64) goes on to that loader where the native one cannot read it.
    bool TakenBy(const std::string& path, const unsigned char* header, ElfLoader* loader,
                 std::vector<unsigned char>* headers) {
        const auto machine = static_cast<std::uint16_t>(Number(header + 18, 2));
        const ElfLoader named{machine, header[4] == 2};
        const std::optional<ElfLoader>& own = system_.own;
        const bool ownMachine = own && own->machine == machine;
        if (ownMachine) {
            *loader = *own;
            if (ReadProgramHeaders(path, header, *own, headers)) return true;
            if (judge_.judgement().problem != ProgramProblem::kElfHeaders || named == *own) return false;
        }
        std::string reason;
        const LoaderAnswer answer = system_.askKernel ? system_.askKernel(named, &reason) : LoaderAnswer::kCannotTell;
        switch (answer) {
            case LoaderAnswer::kRuns: *loader = named; return ReadProgramHeaders(path, header, named, headers);
            case LoaderAnswer::kRefuses:
                // The native loader's finding stands: it read the image and failed.
                if (ownMachine) return judge_.Fail(ProgramProblem::kElfHeaders, path);
                judge_.judgement().systemMachine = own ? own->machine : 0;
                return MachineFailure(ProgramProblem::kElfMachine, path, named);
            case LoaderAnswer::kCannotTell: break;
        }
        judge_.judgement().systemMessage = reason;
        return MachineFailure(ProgramProblem::kMachineUnknown, path, named);
    }

    bool MachineFailure(ProgramProblem problem, const std::string& path, const ElfLoader& loader) {
        judge_.judgement().machine = loader.machine;
        judge_.judgement().layoutBits = loader.wide ? 64 : 32;
        return judge_.Fail(problem, path);
    }

    bool InterpreterLoads(const std::string& path, const ElfLoader& loader) {
        unsigned char header[64] = {};
        if (!judge_.ReadExactly(path, 0, header, loader.wide ? 64 : 52, ProgramProblem::kNoElfImage)) return false;
        if (!StartsWithElfMagic(header)) return judge_.Fail(ProgramProblem::kNoElfImage, path);
        const auto machine = static_cast<std::uint16_t>(Number(header + 18, 2));
        if (machine != loader.machine) {
            judge_.judgement().machine = machine;
            judge_.judgement().systemMachine = loader.machine;
            return judge_.Fail(ProgramProblem::kElfMachine, path);
        }
        std::vector<unsigned char> headers;
        return ReadProgramHeaders(path, header, loader, &headers);
    }

    // The program header table as the loader reads it: entries of its own
    // size, at least one, at most 64 KiB of them, all in the file.
    bool ReadProgramHeaders(const std::string& path, const unsigned char* header, const ElfLoader& loader,
                            std::vector<unsigned char>* headers) {
        const std::uint64_t offset = loader.wide ? Number(header + 32, 8) : Number(header + 28, 4);
        const std::uint64_t entrySize = loader.wide ? Number(header + 54, 2) : Number(header + 42, 2);
        const std::uint64_t count = loader.wide ? Number(header + 56, 2) : Number(header + 44, 2);
        const std::uint64_t size = entrySize * count;
        if (entrySize != (loader.wide ? 56u : 32u) || size == 0 || size > kMostProgramHeaderBytes) {
            return judge_.Fail(ProgramProblem::kElfHeaders, path);
        }
        headers->resize(static_cast<std::size_t>(size));
        return judge_.ReadExactly(path, offset, headers->data(), headers->size(), ProgramProblem::kElfHeaders);
    }

    const PosixSystem& system_;
    Judge judge_;
};

bool HexBytes(const std::string& hex, std::string* bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes->clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes->push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

// Windows images: the "MZ" header points at the "PE\0\0" signature (the
// 32-bit number at 0x3C), which the file header follows (20 bytes: machine
// at 0, characteristics at 18), and the optional header after it
// (subsystem at 68, in both the 32-bit and the 64-bit form).
constexpr std::uint64_t kPeHeaderPointer = 0x3C;
constexpr std::size_t kPeHeaderSize = 4 + 20 + 70;
constexpr std::uint64_t kImageExecutable = 0x0002;
constexpr std::uint64_t kImageDll = 0x2000;

}  // namespace

ProgramJudgement JudgePosixProgram(const std::string& path, const PosixSystem& system, const ProgramFiles& files) {
    return PosixJudge(system, files).Run(path);
}

bool ParseFormatHandler(const std::string& text, FormatHandler* handler) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != "enabled") return false;
    *handler = FormatHandler();
    bool matchGiven = false;
    while (std::getline(lines, line)) {
        const std::size_t blank = line.find(' ');
        const std::string name = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (name == "interpreter") {
            handler->interpreter = value;
        } else if (name == "flags:") {
            handler->interpreterOpen = value.find('F') != std::string::npos;
        } else if (name == "offset") {
            handler->offset = static_cast<std::size_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (name == "magic") {
            matchGiven = HexBytes(value, &handler->magic);
            if (!matchGiven) return false;
        } else if (name == "mask") {
            if (!HexBytes(value, &handler->mask) || handler->mask.size() != handler->magic.size()) return false;
        } else if (name == "extension" && value.size() > 1 && value[0] == '.') {
            handler->byExtension = true;
            handler->extension = value.substr(1);
            matchGiven = true;
        }
    }
    return matchGiven && !handler->interpreter.empty();
}

ProgramJudgement JudgeWindowsProgram(const std::string& path, const WindowsSystem& system, const ProgramFiles& files) {
    const auto among = [](const std::vector<std::uint16_t>& machines, std::uint16_t machine) {
        return std::find(machines.begin(), machines.end(), machine) != machines.end();
    };
    Judge judge(files);
    if (!judge.Opens(path)) return judge.judgement();
    Head head;
    if (!judge.ReadHead(path, &head)) return judge.judgement();
    if (head.size < 2 || head.bytes[0] != 'M' || head.bytes[1] != 'Z') {
        judge.Fail(ProgramProblem::kNoImage, path);
        return judge.judgement();
    }
    if (head.size < static_cast<long>(kPeHeaderPointer + 4)) {
        judge.Fail(ProgramProblem::kPeDamaged, path);
        return judge.judgement();
    }
    const std::uint64_t at = NumberAt(head.bytes + kPeHeaderPointer, 4, true);
    unsigned char pe[kPeHeaderSize] = {};
    std::string reason;
    const long count = files.ReadAt(path, at, pe, sizeof pe, &reason);
    if (count < 4 || pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0) {
        if (count < 0) {
            judge.judgement().systemMessage = reason;
            judge.Fail(ProgramProblem::kUnreadable, path);
        } else {
            judge.Fail(system.mayRunDosPrograms ? ProgramProblem::kDosProgramUnknown : ProgramProblem::kDosProgram,
                       path);
        }
        return judge.judgement();
    }
    const unsigned char* file = pe + 4;
    const unsigned char* optional = file + 20;
    if (count < static_cast<long>(sizeof pe) || NumberAt(file + 16, 2, true) < 70) {
        judge.Fail(ProgramProblem::kPeDamaged, path);
        return judge.judgement();
    }
    const auto machine = static_cast<std::uint16_t>(NumberAt(file, 2, true));
    const std::uint64_t characteristics = NumberAt(file + 18, 2, true);
    const auto subsystem = static_cast<std::uint16_t>(NumberAt(optional + 68, 2, true));
    if ((characteristics & kImageDll) != 0) {
        judge.Fail(ProgramProblem::kDll, path);
    } else if ((characteristics & kImageExecutable) == 0) {
        judge.Fail(ProgramProblem::kNotExecutableImage, path);
    } else if (!among(system.machines, machine) && !among(system.untold, machine)) {
        judge.judgement().machine = machine;
        judge.Fail(ProgramProblem::kPeMachine, path);
    } else if (NumberAt(optional, 2, true) != (machine == kPeMachineX86 || machine == kPeMachineArm ? 0x10B : 0x20B)) {
        // A 32-bit machine takes the 32-bit optional header (0x10B), a
        // 64-bit one the 64-bit header (0x20B).
        judge.Fail(ProgramProblem::kPeDamaged, path);
    } else if (subsystem != kPeSubsystemGui && subsystem != kPeSubsystemConsole) {
        judge.judgement().subsystem = subsystem;
        judge.Fail(ProgramProblem::kPeSubsystem, path);
    } else if (!among(system.machines, machine)) {
        // Every other check passed: only the system could tell.
        judge.judgement().machine = machine;
        judge.judgement().systemMessage = system.reason;
        judge.Fail(ProgramProblem::kMachineUnknown, path);
    } else {
        judge.judgement().subsystem = subsystem;
        return judge.Success(path);
    }
    return judge.judgement();
}
