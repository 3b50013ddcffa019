// The system's judgement of a program file, on crafted files: ELF images,
// "#!" scripts and registered formats as the Linux kernel's execve judges
// them, and PE images as CreateProcessW judges them. Portable logic, so it
// runs on every host.

#include "platform/program/program_image.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/program_images.h"

namespace {

using program_images::ElfImage;
using program_images::ElfShape;
using program_images::PeImage;
using program_images::PeShape;

// Files as the system would show them: a path's facts and bytes.
class CraftedFiles final : public ProgramFiles {
public:
    // A regular file that this user may execute.
    void Add(const std::string& path, const std::string& bytes, unsigned mode = 0755) {
        // Any execute bit (owner, group or other) makes mayExecute true, so 0644 gives a file the
        // judgement must call not executable while 0711 stays executable. Adding a path again
        // replaces its earlier facts and bytes.
        FileFacts facts;
        facts.state = FileState::kRegular;
        facts.mode = mode;
        facts.mayExecute = (mode & 0111) != 0;
        files_[path] = {facts, bytes};
    }
    // Facts without bytes, for directories, missing or special files; a read of such a path gives
    // 0 bytes at any offset.
    void AddFacts(const std::string& path, const FileFacts& facts) { files_[path] = {facts, ""}; }
    // One path at most is unreadable; a later call replaces it. Examine still reports that path's
    // facts, so only its reads fail.
    void MakeUnreadable(const std::string& path) { unreadable_ = path; }

    // A path never added gets default-constructed FileFacts; the Windows test below relies on
    // those judging as kMissing.
    FileFacts Examine(const std::string& path) const override {
        const auto file = files_.find(path);
        return file == files_.end() ? FileFacts{} : file->second.facts;
    }

    long ReadAt(const std::string& path, std::uint64_t offset, unsigned char* buffer, std::size_t size,
                std::string* reason) const override {
        const auto file = files_.find(path);
        // Unknown paths and the unreadable one both fail with -1 and a reason, as a refused system
        // read would.
        if (file == files_.end() || path == unreadable_) {
            *reason = "permission denied";
            return -1;
        }
        // The system's read refuses a range past the largest file offset.
        if (offset > std::uint64_t{0x7FFFFFFFFFFFFFFF} - size) {
            *reason = "invalid argument";
            return -1;
        }
        const std::string& bytes = file->second.bytes;
        // Same clipping as a read near the end of a file: a short read returns only the bytes that
        // remain.
        if (offset >= bytes.size()) return 0;
        const std::size_t count = std::min(size, bytes.size() - static_cast<std::size_t>(offset));
        std::copy_n(bytes.data() + offset, count, buffer);
        return static_cast<long>(count);
    }

private:
    struct File {
        FileFacts facts;
        std::string bytes;
    };
    // Keyed by the exact path string, with no normalising, so "./t.exe" and "./t.EXE" are
    // different files.
    std::map<std::string, File> files_;
    std::string unreadable_;
};

// The defaults describe a file the user may execute on an ordinary mount, so each row changes only
// the fact it tests.
FileFacts Facts(FileState state, unsigned mode = 0, bool mayExecute = true, bool noExecMount = false,
                const std::string& systemMessage = "") {
    FileFacts facts;
    facts.state = state;
    facts.mode = mode;
    facts.mayExecute = mayExecute;
    facts.noExecMount = noExecMount;
    facts.systemMessage = systemMessage;
    return facts;
}

// An x86-64 kernel, this program's own loader being the x86-64 one, that
// answers `answer` when asked about any other loader, noting each question
// in `asked` where given.
PosixSystem KernelAnswering(LoaderAnswer answer, std::vector<ElfLoader>* asked = nullptr) {
    // Its own loader is x86-64 in the 64-bit layout, so images of that loader are judged without
    // any question.
    PosixSystem system;
    system.own = ElfLoader{62, true};
    // `asked` is captured as a pointer: the vector must outlive every judgement made with this
    // system. kCannotTell also sets the reason, which the tests expect back as the judgement's
    // systemMessage.
    system.askKernel = [answer, asked](const ElfLoader& loader, std::string* reason) {
        if (asked != nullptr) asked->push_back(loader);
        if (answer == LoaderAnswer::kCannotTell) *reason = "cannot allocate memory";
        return answer;
    };
    return system;
}

// An x86-64 kernel with the 32-bit x86 loader.
PosixSystem X86System() {
    // The answer given here is overridden at once: only a question about the 32-bit x86 loader
    // hears kRuns; x32, AArch64 and all others are refused.
    PosixSystem system = KernelAnswering(LoaderAnswer::kRefuses);
    system.askKernel = [](const ElfLoader& loader, std::string*) {
        return loader == ElfLoader{3, false} ? LoaderAnswer::kRuns : LoaderAnswer::kRefuses;
    };
    return system;
}

// Both loaders are added by SystemFiles; images name them as their program interpreter.
const std::string kLoader = "/lib64/ld-linux-x86-64.so.2";
const std::string kLoader32 = "/lib/ld-linux.so.2";

// The default shape is judged as an x86-64 image of the system's own layout, so only the
// interpreter differs from a static image.
std::string WithInterpreter(const std::string& interpreter) { return ElfImage(ElfShape().Interpreter(interpreter)); }

// A system with the dynamic loaders and /bin/sh in place.
CraftedFiles SystemFiles() {
    // The loaders are images of type 3 with no interpreter of their own; /bin/sh needs kLoader, so
    // a script run by /bin/sh also has that loader checked.
    CraftedFiles files;
    files.Add(kLoader, ElfImage(ElfShape().Type(3)));
    files.Add(kLoader32, ElfImage(ElfShape().Narrow().Type(3)));
    files.Add("/bin/sh", ElfImage(ElfShape().Type(3).Interpreter(kLoader)));
    return files;
}

// What a judgement must report; via lists the files passed before the one the problem is about, in
// order, and stays empty when the problem is the program itself.
struct Expected {
    ProgramProblem problem;
    std::string path;                   // the file the problem is about
    std::vector<std::string> via = {};  // the files passed on the way
};

// Only the paths of the via steps are compared, not their other details.
void ExpectJudgement(const ProgramJudgement& judgement, const Expected& expected) {
    EXPECT_EQ(judgement.problem, expected.problem);
    EXPECT_EQ(judgement.path, expected.path);
    std::vector<std::string> via;
    for (const ProgramStep& step : judgement.via) via.push_back(step.path);
    EXPECT_EQ(via, expected.via);
}

TEST(PosixProgram, ElfImagesAsTheKernelJudgesThem) {
    const std::string bad = "./VESTROPA_X.EXE";
    // The interpreter entry holds kLoader plus "x" and no terminating zero byte, so the kernel's
    // reading of it must fail.
    const std::string cutEntry = ElfImage(ElfShape().InterpreterBytes(kLoader + "x"));
    // e_phoff 2^64 - 256, and 2^63 - 8, from which 56 bytes reach past 2^63 - 1.
    std::string farHeaders = ElfImage(ElfShape());
    // Bytes 32 to 39 of a 64-bit ELF header hold e_phoff, written here little-endian.
    farHeaders.replace(32, 8, std::string("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8));
    std::string nearHeaders = ElfImage(ElfShape());
    nearHeaders.replace(32, 8, std::string("\xF8\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8));
    const struct {
        const char* what;
        std::string bytes;
        Expected expected;
    } rows[] = {
        {"a static image", ElfImage(ElfShape()), {ProgramProblem::kNone, bad}},
        {"a position-independent image and its loader",
         ElfImage(ElfShape().Type(3).Interpreter(kLoader)),
         {ProgramProblem::kNone, bad}},
        // The kernel reads neither the class byte nor the byte-order byte:
        // the machine chooses the loader, and the loader its layout.
        {"class byte 0", ElfImage(ElfShape().Class(0)), {ProgramProblem::kNone, bad}},
        {"class byte 32-bit", ElfImage(ElfShape().Class(1).Interpreter(kLoader)), {ProgramProblem::kNone, bad}},
        {"a 32-bit x86 image and its loader",
         ElfImage(ElfShape().Narrow().Interpreter(kLoader32)),
         {ProgramProblem::kNone, bad}},
        {"a relocatable object", ElfImage(ElfShape().Type(1)), {ProgramProblem::kElfNotProgram, bad}},
        {"an image for AArch64", ElfImage(ElfShape().Machine(183)), {ProgramProblem::kElfMachine, bad}},
        {"x86-64 in the 32-bit layout (x32)",
         ElfImage(ElfShape().Narrow().Machine(62)),
         {ProgramProblem::kElfHeaders, bad}},
        {"program headers of another size", ElfImage(ElfShape().EntrySize(64)), {ProgramProblem::kElfHeaders, bad}},
        {"no program headers", ElfImage(ElfShape().EntryCount(0)), {ProgramProblem::kElfHeaders, bad}},
        {"program headers past the end", ElfImage(ElfShape().EntryCount(9)), {ProgramProblem::kElfHeaders, bad}},
        {"program headers past the largest file offset", farHeaders, {ProgramProblem::kElfHeaders, bad}},
        {"program headers reaching past it", nearHeaders, {ProgramProblem::kElfHeaders, bad}},
        {"a missing loader",
         WithInterpreter("/nonexistent/ld.so"),
         {ProgramProblem::kMissing, "/nonexistent/ld.so", {bad}}},
        {"an interpreter entry without its zero byte", cutEntry, {ProgramProblem::kElfInterpreterEntry, bad}},
        {"an interpreter entry of one byte",
         ElfImage(ElfShape().InterpreterBytes(std::string(1, '\0'))),
         {ProgramProblem::kElfInterpreterEntry, bad}},
        {"a loader that is not executable",
         WithInterpreter("/lib/noexec.so"),
         {ProgramProblem::kNotExecutable, "/lib/noexec.so", {bad}}},
        {"a loader that is a directory", WithInterpreter("/lib"), {ProgramProblem::kDirectory, "/lib", {bad}}},
        {"a loader that is a script",
         WithInterpreter("/bin/script"),
         {ProgramProblem::kNoElfImage, "/bin/script", {bad}}},
        {"a loader cut short", WithInterpreter("/lib/cut.so"), {ProgramProblem::kNoElfImage, "/lib/cut.so", {bad}}},
        {"the 32-bit loader for an x86-64 image",
         WithInterpreter(kLoader32),
         {ProgramProblem::kElfMachine, kLoader32, {bad}}},
        // Its type is checked only after the start cannot fail any more.
        {"a loader that is a relocatable object", WithInterpreter("/lib/object.o"), {ProgramProblem::kNone, bad}},
    };
    // Each row gets fresh files, so no row sees another's program; the odd loaders are added
    // beside the usual system files.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CraftedFiles files = SystemFiles();
        // A loader with no execute bit, a directory, a script, one cut to 40 bytes (fewer than a
        // 64-bit ELF header holds) and a relocatable object: each row names one as its
        // interpreter.
        files.Add("/lib/noexec.so", ElfImage(ElfShape().Type(3)), 0644);
        files.AddFacts("/lib", Facts(FileState::kDirectory));
        files.Add("/bin/script", "#!/bin/sh\n");
        files.Add("/lib/cut.so", ElfImage(ElfShape().Type(3)).substr(0, 40));
        files.Add("/lib/object.o", ElfImage(ElfShape().Type(1)));
        files.Add(bad, row.bytes);
        // X86System runs 32-bit x86 images, which is why the 32-bit image with kLoader32 is judged
        // kNone.
        ExpectJudgement(JudgePosixProgram(bad, X86System(), files), row.expected);
    }
}

TEST(PosixProgram, TellsTheMachinesApart) {
    CraftedFiles files = SystemFiles();
    files.Add("./a", ElfImage(ElfShape().Machine(183)));
    ProgramJudgement judgement = JudgePosixProgram("./a", X86System(), files);
    // The AArch64 image is refused: machine is the image's, systemMachine the machine it had to
    // match, and layoutBits the image's 64-bit layout.
    EXPECT_EQ(judgement.machine, 183);
    EXPECT_EQ(judgement.systemMachine, 62);
    EXPECT_EQ(judgement.layoutBits, 64u);
    // The interpreter of a 32-bit image is for its machine too.
    files.Add("./b", ElfImage(ElfShape().Narrow().Interpreter(kLoader)));
    // Here the problem is the loader, so the roles turn: machine is kLoader's 62, systemMachine
    // the program's 3 that it had to match.
    judgement = JudgePosixProgram("./b", X86System(), files);
    EXPECT_EQ(judgement.problem, ProgramProblem::kElfMachine);
    EXPECT_EQ(judgement.path, kLoader);
    EXPECT_EQ(judgement.machine, 62);
    EXPECT_EQ(judgement.systemMachine, 3);
}

// Whether the kernel runs images of another machine or layout no file
// tells: the kernel is asked, and its answer decides, whichever it is.
TEST(PosixProgram, AsksTheKernelAboutEveryOtherLoader) {
    // Each row names the one loader the kernel must be asked about, and the judgement after a
    // kRuns or a kRefuses answer.
    const std::string program = "./VESTROPA_X.EXE";
    const std::string x86Exit = program_images::X86ExitImage();
    const struct {
        const char* what;
        std::string bytes;
        ElfLoader asked;
        ProgramProblem runs, refuses;  // the judgement after each answer
    } rows[] = {
        {"a static 32-bit x86 program", x86Exit, {3, false}, ProgramProblem::kNone, ProgramProblem::kElfMachine},
        {"a 32-bit x86 program and its loader",
         ElfImage(ElfShape().Narrow().Interpreter(kLoader32)),
         {3, false},
         ProgramProblem::kNone,
         ProgramProblem::kElfMachine},
        {"a script whose interpreter is a 32-bit x86 program",
         "#!/bin/x86\n",
         {3, false},
         ProgramProblem::kNone,
         ProgramProblem::kElfMachine},
        // The native loader cannot read it; the x32 loader, where the
        // kernel has it, can.
        {"an x86-64 program in the 32-bit layout (x32)",
         ElfImage(ElfShape().Narrow().Machine(62)),
         {62, false},
         ProgramProblem::kNone,
         ProgramProblem::kElfHeaders},
        {"an AArch64 program",
         ElfImage(ElfShape().Machine(183)),
         {183, true},
         ProgramProblem::kNone,
         ProgramProblem::kElfMachine},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CraftedFiles files = SystemFiles();
        files.Add("/bin/x86", x86Exit);
        files.Add(program, row.bytes);
        // A fresh `asked` for each answer proves that every judgement asks exactly one question,
        // about that loader only, even for a script whose interpreter is the foreign program.
        for (const LoaderAnswer answer : {LoaderAnswer::kRuns, LoaderAnswer::kRefuses, LoaderAnswer::kCannotTell}) {
            std::vector<ElfLoader> asked;
            const ProgramJudgement judgement = JudgePosixProgram(program, KernelAnswering(answer, &asked), files);
            EXPECT_EQ(asked, std::vector<ElfLoader>{row.asked});
            switch (answer) {
                case LoaderAnswer::kRuns: EXPECT_EQ(judgement.problem, row.runs); break;
                case LoaderAnswer::kRefuses: EXPECT_EQ(judgement.problem, row.refuses); break;
                // On kCannotTell the judgement reports the loader it asked about, 64 bits when
                // wide and 32 when not, and the kernel's reason as its message.
                case LoaderAnswer::kCannotTell:
                    EXPECT_EQ(judgement.problem, ProgramProblem::kMachineUnknown);
                    EXPECT_TRUE(JudgementCannotTell(judgement));
                    EXPECT_EQ(judgement.machine, row.asked.machine);
                    EXPECT_EQ(judgement.layoutBits, row.asked.wide ? 64u : 32u);
                    EXPECT_EQ(judgement.systemMessage, "cannot allocate memory");
                    break;
            }
        }
    }
    // Images of this program's own machine and layout are not asked about,
    // whatever their class byte says.
    for (const char classByte : {'\0', '\1', '\2'}) {
        std::vector<ElfLoader> asked;
        CraftedFiles files = SystemFiles();
        files.Add(program, ElfImage(ElfShape().Class(classByte).Interpreter(kLoader)));
        EXPECT_EQ(JudgePosixProgram(program, KernelAnswering(LoaderAnswer::kRefuses, &asked), files).problem,
                  ProgramProblem::kNone);
        EXPECT_TRUE(asked.empty());
    }
    // Where this program's own loader is not known, even its own machine is
    // asked about; where nothing can be asked, nothing is promised.
    CraftedFiles files = SystemFiles();
    files.Add(program, ElfImage(ElfShape()));
    PosixSystem unknown = KernelAnswering(LoaderAnswer::kRuns);
    // Without `own`, even an x86-64 image is asked about and the kRuns answer gives kNone;
    // PosixSystem() has neither `own` nor askKernel, so the same image is kMachineUnknown.
    unknown.own.reset();
    EXPECT_EQ(JudgePosixProgram(program, unknown, files).problem, ProgramProblem::kNone);
    EXPECT_EQ(JudgePosixProgram(program, PosixSystem(), files).problem, ProgramProblem::kMachineUnknown);
}

TEST(PosixProgram, ScriptsAsTheKernelReadsTheirFirstLine) {
    const std::string script = "./VESTROPA_S.EXE";
    // 301 bytes of name, more than the kernel reads of a #! line, so the line must be judged cut.
    const std::string longName = "/" + std::string(300, 'a');
    const struct {
        const char* what;
        std::string bytes;
        Expected expected;
    } rows[] = {
        {"a plain line", "#!/bin/sh\nexit 0\n", {ProgramProblem::kNone, script}},
        {"blanks, tabs and an argument", "#! \t/bin/sh -e  \n", {ProgramProblem::kNone, script}},
        {"no line end at all", "#!/bin/sh", {ProgramProblem::kNone, script}},
        {"a zero byte ends the name", std::string("#!/bin/sh\0ignored\n", 18), {ProgramProblem::kNone, script}},
        {"a CR LF line end", "#!/bin/sh\r\nexit 0\r\n", {ProgramProblem::kScriptCarriageReturn, script}},
        {"a CR LF line end with an argument", "#!/bin/sh -e\r\n", {ProgramProblem::kNone, script}},
        {"no interpreter", "#!\n", {ProgramProblem::kScriptNoInterpreter, script}},
        {"blanks only", "#!   \t\n", {ProgramProblem::kScriptNoInterpreter, script}},
        {"a name longer than the system reads", "#!" + longName + "\n", {ProgramProblem::kScriptLineCut, script}},
        {"a missing interpreter", "#!/bin/nosh\n", {ProgramProblem::kMissing, "/bin/nosh", {script}}},
        {"an interpreter that is a directory", "#!/\n", {ProgramProblem::kDirectory, "/", {script}}},
        {"an interpreter that is no program", "#!/etc/text\n", {ProgramProblem::kNoProgram, "/etc/text", {script}}},
        {"an interpreter whose loader is missing",
         "#!/bin/broken\n",
         {ProgramProblem::kMissing, "/nonexistent/ld.so", {script, "/bin/broken"}}},
        {"an interpreter that is a script", "#!/bin/wrapper\n", {ProgramProblem::kNone, script}},
        {"a comment, not a #! line", "# /bin/sh\n", {ProgramProblem::kNoProgram, script}},
    };
    // The CR LF rows differ: with no argument the CR stays in the interpreter's name; with an
    // argument the name ends at the blank and the CR belongs to the argument.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CraftedFiles files = SystemFiles();
        // Targets for the rows: "/" as a directory, a text that is no program, an image whose
        // loader is missing, and a script run by /bin/sh, so chained scripts are judged through to
        // the end.
        files.AddFacts("/", Facts(FileState::kDirectory));
        files.Add("/etc/text", "text\n");
        files.Add("/bin/broken", WithInterpreter("/nonexistent/ld.so"));
        files.Add("/bin/wrapper", "#!/bin/sh\n");
        files.Add(script, row.bytes);
        const ProgramJudgement judgement = JudgePosixProgram(script, X86System(), files);
        ExpectJudgement(judgement, row.expected);
        // Only the CR case checks the interpreter, to show the CR is kept as part of its name.
        if (judgement.problem == ProgramProblem::kScriptCarriageReturn) {
            EXPECT_EQ(judgement.interpreter, "/bin/sh\r");
        }
    }
}

// An interpreter may be a script again: the system follows five of them
// in one start (here four scripts after the program, then /bin/sh), not six.
TEST(PosixProgram, FollowsFiveInterpretersAndNoMore) {
    for (const int scripts : {4, 5}) {
        SCOPED_TRACE(scripts);
        CraftedFiles files = SystemFiles();
        // Each /si names /s(i+1) and the last names /bin/sh: with 4, ./p runs /s1, /s2, /s3, /s4,
        // then /bin/sh.
        for (int i = 1; i < scripts; ++i) files.Add("/s" + std::to_string(i), "#!/s" + std::to_string(i + 1) + "\n");
        files.Add("/s" + std::to_string(scripts), "#!/bin/sh\n");
        files.Add("./p", "#!/s1\n");
        const ProgramJudgement judgement = JudgePosixProgram("./p", X86System(), files);
        // Five scripts put /bin/sh one interpreter past the limit, so the sixth is never reached.
        EXPECT_EQ(judgement.problem, scripts == 4 ? ProgramProblem::kNone : ProgramProblem::kTooManyInterpreters);
    }
}

// Each file here is judged from its facts alone, never read, and the problem is always about "./p"
// itself.
TEST(PosixProgram, FilesTheSystemDoesNotOpenToStart) {
    const struct {
        const char* what;
        FileFacts facts;
        ProgramProblem problem;
    } rows[] = {
        {"missing", Facts(FileState::kMissing), ProgramProblem::kMissing},
        {"behind a link loop", Facts(FileState::kUnreachable, 0, true, false, "too many levels of symbolic links"),
         ProgramProblem::kUnreachable},
        {"a directory", Facts(FileState::kDirectory), ProgramProblem::kDirectory},
        {"a FIFO", Facts(FileState::kSpecial), ProgramProblem::kNotRegularFile},
        {"mode 0644", Facts(FileState::kRegular, 0644, false), ProgramProblem::kNotExecutable},
        {"on a noexec mount", Facts(FileState::kRegular, 0755, true, true), ProgramProblem::kNoExecMount},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CraftedFiles files = SystemFiles();
        files.AddFacts("./p", row.facts);
        const ProgramJudgement judgement = JudgePosixProgram("./p", X86System(), files);
        EXPECT_EQ(judgement.problem, row.problem);
        EXPECT_EQ(judgement.path, "./p");
        // The mode and the system's message come back only with the problems they explain.
        if (row.problem == ProgramProblem::kNotExecutable) {
            EXPECT_EQ(judgement.mode, 0644u);
        }
        if (row.problem == ProgramProblem::kUnreachable) {
            EXPECT_EQ(judgement.systemMessage, row.facts.systemMessage);
        }
    }
    // Executable but not readable for this user: the system reads it with
    // its own rights, so what it holds decides, and that is unknown here.
    CraftedFiles files = SystemFiles();
    // Mode 0711 lets the user execute but not read; MakeUnreadable makes every read fail, and the
    // read's reason becomes the judgement's message.
    files.Add("./p", ElfImage(ElfShape()), 0711);
    files.MakeUnreadable("./p");
    const ProgramJudgement judgement = JudgePosixProgram("./p", X86System(), files);
    EXPECT_EQ(judgement.problem, ProgramProblem::kUnreadable);
    EXPECT_EQ(judgement.systemMessage, "permission denied");

    const struct {
        const char* what;
        std::string bytes;
        ProgramProblem problem;
    } contents[] = {
        {"a text", "not a program\n", ProgramProblem::kNoProgram},
        {"an empty file", "", ProgramProblem::kNoProgram},
        {"a Windows image", PeImage(PeShape()), ProgramProblem::kWindowsImage},
    };
    // The same files are reused, unreadable "./p" included; each Add replaces the bytes of "./q"
    // from the row before.
    for (const auto& row : contents) {
        SCOPED_TRACE(row.what);
        files.Add("./q", row.bytes);
        EXPECT_EQ(JudgePosixProgram("./q", X86System(), files).problem, row.problem);
    }
}

TEST(PosixProgram, FormatsRegisteredWithBinfmtMisc) {
    FormatHandler wine;
    // The magic is given in hex and kept as bytes, so "4d5a" comes back as "MZ".
    ASSERT_TRUE(ParseFormatHandler("enabled\ninterpreter /usr/bin/wine\nflags: \noffset 0\nmagic 4d5a\n", &wine));
    EXPECT_EQ(wine.magic, "MZ");
    FormatHandler qemu;
    ASSERT_TRUE(
        ParseFormatHandler("enabled\ninterpreter /usr/libexec/qemu-binfmt/aarch64-binfmt-P\nflags: POCF\n"
                           "offset 0\nmagic 7f454c460201010000000000000000000200b700\n"
                           "mask ffffffffffffff00fffffffffffffffffeffffff\n",
                           &qemu));
    // The flags line "POCF" sets interpreterOpen.
    EXPECT_TRUE(qemu.interpreterOpen);
    FormatHandler byName;
    ASSERT_TRUE(ParseFormatHandler("enabled\ninterpreter /usr/bin/run-exe\nflags: \nextension .EXE\n", &byName));
    EXPECT_TRUE(byName.byExtension);
    // The extension is kept without its dot.
    EXPECT_EQ(byName.extension, "EXE");
    FormatHandler unused;
    // A disabled format is not taken, nor one whose mask is one byte long against a two-byte
    // magic.
    EXPECT_FALSE(ParseFormatHandler("disabled\ninterpreter /usr/bin/wine\nflags: \noffset 0\nmagic 4d5a\n", &unused));
    EXPECT_FALSE(ParseFormatHandler("enabled\ninterpreter /x\nflags: \noffset 0\nmagic 4d5a\nmask ff\n", &unused));

    // The handler decides before the kernel is asked: X86System refuses AArch64, yet the emulator
    // takes that image; an image the magic does not match goes on to the ELF judgement.
    const struct {
        const char* what;
        FormatHandler format;
        std::string path;
        std::string bytes;
        Expected expected;
    } rows[] = {
        {"a Windows image to its handler", wine, "./w.EXE", PeImage(PeShape()), {ProgramProblem::kNone, "./w.EXE"}},
        {"an ELF image for AArch64 to its emulator",
         qemu,
         "./a",
         ElfImage(ElfShape().Machine(183)),
         {ProgramProblem::kNone, "./a"}},
        {"an x86-64 image past the emulator",
         qemu,
         "./b",
         WithInterpreter("/nonexistent/ld.so"),
         {ProgramProblem::kMissing, "/nonexistent/ld.so", {"./b"}}},
        {"by the name's extension",
         byName,
         "./VESTROPA_T.EXE",
         "text\n",
         {ProgramProblem::kMissing, "/usr/bin/run-exe", {"./VESTROPA_T.EXE"}}},
        {"an extension in another letter case", byName, "./t.exe", "text\n", {ProgramProblem::kNoProgram, "./t.exe"}},
    };
    // Wine's own file is added, but /usr/bin/run-exe is not, so the extension row ends at a
    // missing handler with the script passed on the way.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CraftedFiles files = SystemFiles();
        files.Add("/usr/bin/wine", WithInterpreter(kLoader));
        files.Add(row.path, row.bytes);
        PosixSystem system = X86System();
        // Only the row's own format is registered, so the rows cannot match each other's handlers.
        system.formats = {row.format};
        ExpectJudgement(JudgePosixProgram(row.path, system, files), row.expected);
    }
}

TEST(WindowsProgram, ImagesAsCreateProcessJudgesThem) {
    // As the rows use them: the first list holds the machines the system runs, the second those it
    // could not tell about, with that question's message, and the flag turns a DOS program from
    // kDosProgram into kDosProgramUnknown.
    const WindowsSystem x64WithWow64 = {{kPeMachineX64, kPeMachineX86}, {}, "", false};
    const WindowsSystem x64Only = {{kPeMachineX64}, {}, "", false};
    // Asked whether it has WOW64, the system did not answer.
    const WindowsSystem x64Untold = {{kPeMachineX64}, {kPeMachineX86}, "access is denied", false};
    const WindowsSystem x86WithNtvdm = {{kPeMachineX86}, {}, "", true};
    std::string dosProgram = "MZ";
    // A DOS header only: 0x80 bytes, all zero after "MZ".
    dosProgram.resize(0x80, '\0');
    const struct {
        const char* what;
        std::string bytes;
        WindowsSystem system;
        ProgramProblem problem;
        std::uint16_t subsystem;
    } rows[] = {
        {"a console program", PeImage(PeShape()), x64Only, ProgramProblem::kNone, 3},
        {"a GUI program", PeImage(PeShape().Subsystem(2)), x64Only, ProgramProblem::kNone, 2},
        {"an x86 program where WOW64 runs it", PeImage(PeShape().Machine(kPeMachineX86)), x64WithWow64,
         ProgramProblem::kNone, 3},
        {"an x86 program where only x64 runs", PeImage(PeShape().Machine(kPeMachineX86)), x64Only,
         ProgramProblem::kPeMachine, 0},
        {"an x86 program where WOW64 cannot be told", PeImage(PeShape().Machine(kPeMachineX86)), x64Untold,
         ProgramProblem::kMachineUnknown, 0},
        {"an x86 program with the 64-bit optional header", PeImage(PeShape().Machine(kPeMachineX86).Magic(0x20B)),
         x64WithWow64, ProgramProblem::kPeDamaged, 0},
        {"an x86 DLL where WOW64 cannot be told", PeImage(PeShape().Machine(kPeMachineX86).Characteristics(0x2022)),
         x64Untold, ProgramProblem::kDll, 0},
        {"an ARM64 program where WOW64 cannot be told", PeImage(PeShape().Machine(kPeMachineArm64)), x64Untold,
         ProgramProblem::kPeMachine, 0},
        {"an ARM64 program", PeImage(PeShape().Machine(kPeMachineArm64)), x64WithWow64, ProgramProblem::kPeMachine, 0},
        {"a DLL", PeImage(PeShape().Characteristics(0x2022)), x64Only, ProgramProblem::kDll, 0},
        {"an image not marked executable", PeImage(PeShape().Characteristics(0x0020)), x64Only,
         ProgramProblem::kNotExecutableImage, 0},
        {"a native program", PeImage(PeShape().Subsystem(1)), x64Only, ProgramProblem::kPeSubsystem, 1},
        {"an EFI application", PeImage(PeShape().Subsystem(10)), x64Only, ProgramProblem::kPeSubsystem, 10},
        {"an optional header too short", PeImage(PeShape().OptionalHeaderSize(60)), x64Only, ProgramProblem::kPeDamaged,
         0},
        {"an image cut short", std::string("MZ\x90\0\3\0\0\0", 8), x64Only, ProgramProblem::kPeDamaged, 0},
        {"a DOS program", dosProgram, x64Only, ProgramProblem::kDosProgram, 0},
        {"a DOS program where NTVDM may run it", dosProgram, x86WithNtvdm, ProgramProblem::kDosProgramUnknown, 0},
        {"a text", "not a program\r\n", x64Only, ProgramProblem::kNoImage, 0},
        {"an ELF image", ElfImage(ElfShape()), x64Only, ProgramProblem::kNoImage, 0},
    };
    // The subsystem is reported only when the image was read that far: 1 and 10 come back with
    // kPeSubsystem, 0 with problems found before it. An x86 DLL is judged a DLL before WOW64 is
    // asked about, and ARM64 is refused even where only x86 cannot be told.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CraftedFiles files;
        files.Add(".\\VESTROPA_X.EXE", row.bytes);
        const ProgramJudgement judgement = JudgeWindowsProgram(".\\VESTROPA_X.EXE", row.system, files);
        EXPECT_EQ(judgement.problem, row.problem);
        EXPECT_EQ(judgement.subsystem, row.subsystem);
        if (row.problem == ProgramProblem::kPeMachine || row.problem == ProgramProblem::kMachineUnknown) {
            // The machine reported is the image's, never the system's x64.
            EXPECT_NE(judgement.machine, kPeMachineX64);
        }
        if (row.problem == ProgramProblem::kMachineUnknown) {
            EXPECT_EQ(judgement.systemMessage, "access is denied");
        }
    }
    // No bytes are needed here: a directory gives kDirectory, and a path never added gives
    // kMissing through the default facts.
    CraftedFiles files;
    files.AddFacts(".\\D.EXE", Facts(FileState::kDirectory));
    EXPECT_EQ(JudgeWindowsProgram(".\\D.EXE", x64Only, files).problem, ProgramProblem::kDirectory);
    EXPECT_EQ(JudgeWindowsProgram(".\\M.EXE", x64Only, files).problem, ProgramProblem::kMissing);
}

}  // namespace
