// The words of what explain, get, show, check and set tell of files they
// cannot read and of programs the system would not start.

#include "config_tool/output/explanation_output.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config_tool/output/messages.h"
#include "config_tool/output/program_output.h"
#include "config_tool/output/shell_quoting.h"
#include "launcher/launcher.h"
#include "tests/support/json_outputs.h"

namespace {

// Argument 2 "kalverion.ini", kept; it opens, or not for `problem`, and
// the launcher reads it all the same where `readAnyway`.
ConfigFileStep KeptConfigFile(std::optional<FileProblem> problem = std::nullopt, bool readAnyway = false) {
    // The file counts as opening only when no problem is given, so the default call describes a
    // readable, kept configuration file.
    const bool opens = !problem;
    // A positional aggregate, so the order of these values must follow the member order of
    // ConfigFileStep; its last member is left empty.
    return ConfigFileStep{"kalverion.ini", "kalverion",
                          ".ini",          ConfigFileNameVerdict::kConfigFileName,
                          "kalverion.ini", "/p/kalverion.ini",
                          opens,           std::move(problem),
                          readAnyway,      {}};
}

// Covers every OpenProblem, and every SpecialFile under kNotRegularFile, with the exact sentence
// FileProblemText gives.
TEST(FileProblemText, WordsEveryReason) {
    // Builds a FileProblem with an empty last member. The second row fills that member with
    // {"KALVERION.INI"}, and the text then adds that the quoted name exists beside the file.
    const auto problem = [](OpenProblem open, SpecialFile special = SpecialFile::kNone, std::string message = "") {
        return FileProblem{open, special, std::move(message), {}};
    };
    // The kNone row expects "cannot be read (a read error)". SpecialFile values that begin with
    // kWindows are worded as "not a disk file" rather than "not a regular file".
    const struct {
        FileProblem problem;
        std::string text;
    } rows[] = {
        {problem(OpenProblem::kMissing), "cannot be opened: no such file"},
        {{OpenProblem::kMissing, SpecialFile::kNone, "", {"KALVERION.INI"}},
         "cannot be opened: no such file; " + QuoteText("KALVERION.INI") +
             " exists beside it (file names are case-sensitive here)"},
        {problem(OpenProblem::kNoPermission),
         "cannot be opened: permission denied (this user may not read it or reach its directory)"},
        {problem(OpenProblem::kIsDirectory), "cannot be opened: it is a directory, not a file"},
        {problem(OpenProblem::kInUse), "cannot be opened: another program holds it open without sharing it"},
        {problem(OpenProblem::kOther, SpecialFile::kNone, "too many levels of symbolic links"),
         "cannot be opened: too many levels of symbolic links"},
        {problem(OpenProblem::kNotRegularFile, SpecialFile::kFifo),
         "is not a regular file: it is a FIFO or pipe (reading it would wait for a program to write to it)"},
        {problem(OpenProblem::kNotRegularFile, SpecialFile::kCharacterDevice),
         "is not a regular file: it is a character device"},
        {problem(OpenProblem::kNotRegularFile, SpecialFile::kBlockDevice),
         "is not a regular file: it is a block device"},
        {problem(OpenProblem::kNotRegularFile, SpecialFile::kSocket), "is not a regular file: it is a socket"},
        {problem(OpenProblem::kNotRegularFile, SpecialFile::kOtherType), "is not a regular file"},
        {problem(OpenProblem::kNotRegularFile, SpecialFile::kWindowsDevice),
         "is not a disk file: it is a device (such as CON, NUL or COM1)"},
        {problem(OpenProblem::kNotRegularFile, SpecialFile::kWindowsPipe),
         "is not a disk file: it is a pipe (reading it would wait for a program to write to it)"},
        {problem(OpenProblem::kNotRegularFile, SpecialFile::kWindowsOther), "is not a disk file"},
        {problem(OpenProblem::kNone), "cannot be read (a read error)"},
    };
    // FileProblemText takes the problem alone; the file's name is not part of the sentence.
    for (const auto& row : rows) EXPECT_EQ(FileProblemText(row.problem), row.text);
}

// For scripts the same reasons are kinds, with the type of what is no
// regular file and the system's own reason; each failure, kept, matches
// the schema.
TEST(FileProblemText, NamesEveryReasonForScripts) {
    // Each row gives the JSON kind and fileType expected for one problem. The kNone problem
    // becomes the kind "readError".
    const struct {
        FileProblem problem;
        const char* kind;
        const char* fileType;  // "" for none
    } rows[] = {
        {{OpenProblem::kMissing, SpecialFile::kNone, "", {"KALVERION.INI"}}, "missing", ""},
        {{OpenProblem::kNoPermission, SpecialFile::kNone, "", {}}, "noPermission", ""},
        {{OpenProblem::kIsDirectory, SpecialFile::kNone, "", {}}, "directory", ""},
        {{OpenProblem::kInUse, SpecialFile::kNone, "", {}}, "inUse", ""},
        {{OpenProblem::kOther, SpecialFile::kNone, "too many levels of symbolic links", {}}, "other", ""},
        {{OpenProblem::kNone, SpecialFile::kNone, "", {}}, "readError", ""},
        {{OpenProblem::kNotRegularFile, SpecialFile::kFifo, "", {}}, "notRegularFile", "fifo"},
        {{OpenProblem::kNotRegularFile, SpecialFile::kCharacterDevice, "", {}}, "notRegularFile", "characterDevice"},
        {{OpenProblem::kNotRegularFile, SpecialFile::kBlockDevice, "", {}}, "notRegularFile", "blockDevice"},
        {{OpenProblem::kNotRegularFile, SpecialFile::kSocket, "", {}}, "notRegularFile", "socket"},
        {{OpenProblem::kNotRegularFile, SpecialFile::kOtherType, "", {}}, "notRegularFile", "other"},
        {{OpenProblem::kNotRegularFile, SpecialFile::kWindowsDevice, "", {}}, "notRegularFile", "device"},
        {{OpenProblem::kNotRegularFile, SpecialFile::kWindowsPipe, "", {}}, "notRegularFile", "pipe"},
        {{OpenProblem::kNotRegularFile, SpecialFile::kWindowsOther, "", {}}, "notRegularFile", "other"},
    };
    for (const auto& row : rows) {
        // FileProblemFailure turns the problem into a Failure. Its text must equal
        // FileProblemText's, as checked below, so text and JSON say the same thing.
        const Failure failure = FileProblemFailure(row.problem);
        std::ostringstream json;
        // The last argument is the status written into the JSON; the exact check further down
        // passes 3 and expects "status":3.
        WriteJsonFailure(json, "kalverion.ini", failure, 1);
        // Only the prefix up to fileType is searched for. An empty fileType must come out as JSON
        // null, and any other value as a quoted string.
        EXPECT_NE(json.str().find(R"({"error":{"kind":")" + std::string(row.kind) + R"(","file":"kalverion.ini",)" +
                                  R"("fileType":)" +
                                  (*row.fileType == '\0' ? "null" : "\"" + std::string(row.fileType) + "\"")),
                  std::string::npos)
            << json.str();
        EXPECT_EQ(failure.text, FileProblemText(row.problem));
        // Kept under "show" so that each failure's JSON can be checked against the schema, as the
        // comment above the test says.
        KeepJsonOutput("show", json.str());
    }
    std::ostringstream json;
    // rows[4] is the kOther row. Its system message appears twice in the exact output: alone as
    // systemMessage, and inside the text after "cannot be opened:".
    WriteJsonFailure(json, "kalverion.ini", FileProblemFailure(rows[4].problem), 3);
    EXPECT_EQ(json.str(), R"({"error":{"kind":"other","file":"kalverion.ini","fileType":null,)"
                          R"("systemMessage":"too many levels of symbolic links",)"
                          R"("text":"cannot be opened: too many levels of symbolic links"},"status":3})"
                          "\n");
}

// Every judgement in these tests has the path "./VESTROPA_X.EXE". The JSON file field repeats that
// path, as the exact check at the end of the next test shows.
ProgramJudgement Judged(ProgramProblem problem) {
    ProgramJudgement judgement;
    judgement.problem = problem;
    judgement.path = "./VESTROPA_X.EXE";
    return judgement;
}

TEST(ProgramProblemText, WordsEveryReason) {
    // The mode is expected in the text in octal with a leading zero: "mode 0644".
    ProgramJudgement mode = Judged(ProgramProblem::kNotExecutable);
    mode.mode = 0644;
    ProgramJudgement loop = Judged(ProgramProblem::kUnreachable);
    loop.systemMessage = "too many levels of symbolic links";
    ProgramJudgement unreadable = Judged(ProgramProblem::kUnreadable);
    unreadable.systemMessage = "permission denied";
    ProgramJudgement object = Judged(ProgramProblem::kElfNotProgram);
    object.elfType = 1;
    // Both the file's machine and the system's machine are expected in the text, each with its
    // number in parentheses after "ELF machine".
    ProgramJudgement machine = Judged(ProgramProblem::kElfMachine);
    machine.machine = 183;
    machine.systemMachine = 62;
    // Same problem as the row above, but with layoutBits set. The expected text then names the
    // 32-bit layout and says the kernel refused a test program of that kind.
    ProgramJudgement refused = Judged(ProgramProblem::kElfMachine);
    refused.machine = 3;
    refused.systemMachine = 62;
    refused.layoutBits = 32;
    // kMachineUnknown with layoutBits and a system message: the text says a test program did not
    // start, and gives the message in parentheses.
    ProgramJudgement notAsked = Judged(ProgramProblem::kMachineUnknown);
    notAsked.machine = 3;
    notAsked.layoutBits = 32;
    notAsked.systemMessage = "cannot allocate memory";
    // Without layoutBits, the expected text prints the machine in hex after "machine", not "ELF
    // machine", and says that Windows did not answer.
    ProgramJudgement wow64 = Judged(ProgramProblem::kMachineUnknown);
    wow64.machine = 0x014C;
    wow64.systemMessage = "Access is denied.";
    // The interpreter ends in a CR. The expected text shows it through QuoteText, so the CR is
    // visible in the quoted name.
    ProgramJudgement crlf = Judged(ProgramProblem::kScriptCarriageReturn);
    crlf.interpreter = "/bin/sh\r";
    // A PE machine is expected in hex, as "machine 0xAA64".
    ProgramJudgement arm = Judged(ProgramProblem::kPeMachine);
    arm.machine = 0xAA64;
    // The subsystem number appears in parentheses after the subsystem's name.
    ProgramJudgement native = Judged(ProgramProblem::kPeSubsystem);
    native.subsystem = 1;
    const struct {
        ProgramJudgement judgement;
        std::string text;
    } rows[] = {
        {Judged(ProgramProblem::kMissing), "it does not exist"},
        {loop, "it cannot be reached: too many levels of symbolic links"},
        {Judged(ProgramProblem::kDirectory), "it is a directory"},
        {Judged(ProgramProblem::kNotRegularFile), "it is not a regular file (a FIFO, a device or a socket)"},
        {mode, "it is not executable for this user (mode 0644)"},
        {Judged(ProgramProblem::kNoExecMount), "it lies on a file system mounted noexec, which starts no programs"},
        {unreadable, "it cannot be read here to judge it (permission denied)"},
        {Judged(ProgramProblem::kNoProgram), "it is neither a program image nor a script with a #! line"},
        {Judged(ProgramProblem::kWindowsImage), "it is a Windows program image, which this system does not run"},
        {object, "it is an ELF file but no program: a relocatable object file"},
        {machine, "it is a program image for AArch64 (ELF machine 183), not for this machine, x86-64 (ELF machine 62)"},
        {refused,
         "it is a program image for x86 (32-bit) (ELF machine 3) in the 32-bit layout, which this system does not run: "
         "its kernel refused a test program of that kind (this machine is x86-64 (ELF machine 62))"},
        {notAsked,
         "it is a program image for x86 (32-bit) (ELF machine 3) in the 32-bit layout, and whether this system runs "
         "those cannot be told: a test program of that kind did not start (cannot allocate memory)"},
        {wow64,
         "it is a program image for x86 (machine 0x014C), and whether this system runs those cannot be told: Windows "
         "did not answer (Access is denied.)"},
        {Judged(ProgramProblem::kElfHeaders),
         "it is a program image whose program headers the system cannot read (damaged or cut short)"},
        {Judged(ProgramProblem::kElfInterpreterEntry),
         "it is a program image whose program-interpreter entry (PT_INTERP) is damaged"},
        {Judged(ProgramProblem::kNoElfImage), "it is no ELF program image"},
        {Judged(ProgramProblem::kScriptNoInterpreter), "it is a script whose #! line names no interpreter"},
        {Judged(ProgramProblem::kScriptLineCut),
         "it is a script whose #! line does not end within the 256 bytes the system reads of it, so the interpreter's "
         "name is cut"},
        {crlf,
         "it is a script whose #! line ends with CR LF: the system takes the CR for part of the interpreter's "
         "name, " +
             QuoteText("/bin/sh\r") + ", which does not exist; save the script with LF line ends"},
        {Judged(ProgramProblem::kTooManyInterpreters),
         "it would be the sixth interpreter in a row, more than the system follows in one start"},
        {Judged(ProgramProblem::kNoImage), "it is no program image (it does not begin with \"MZ\")"},
        {Judged(ProgramProblem::kDosProgram),
         "it is a DOS or 16-bit program (no PE header), which this Windows does not run"},
        {Judged(ProgramProblem::kDosProgramUnknown),
         "it is a DOS or 16-bit program (no PE header), and whether this Windows runs it cannot be told: NTVDM is "
         "installed, which runs such programs where it is enabled"},
        {Judged(ProgramProblem::kDll), "it is a DLL, not a program"},
        {Judged(ProgramProblem::kNotExecutableImage),
         "it is a program image not marked executable (an object file, or a link that failed)"},
        {arm, "it is a program image for ARM64 (machine 0xAA64), which this Windows does not run"},
        {native,
         "it is a program image for the native subsystem (1), which drivers and system processes use, which Windows "
         "does not start as a process"},
        {Judged(ProgramProblem::kPeDamaged), "it is a program image cut short or damaged"},
    };
    // Each judgement is also kept as programProblem JSON, so that every kind is checked against
    // the schema.
    for (const auto& row : rows) {
        EXPECT_EQ(ProgramProblemText(row.judgement), row.text);
        // Kept: the schema lists every kind.
        KeepJsonOutput("programProblem", ProgramProblemJson(row.judgement));
    }
    // The JSON fields come in a fixed order: kind, file, systemMessage, then text, where text
    // equals the plain-text sentence.
    EXPECT_EQ(ProgramProblemJson(unreadable),
              R"({"kind":"unreadable","file":"./VESTROPA_X.EXE","systemMessage":"permission denied",)"
              R"json("text":"it cannot be read here to judge it (permission denied)"})json");
}

// Each file on the way names the next; the last one is what fails.
TEST(ProgramProblemText, FollowsTheFilesOnTheWay) {
    // via lists the files before the failing one, each with the link by which it names the next.
    // path is the last file, the one the problem belongs to.
    ProgramJudgement judgement = Judged(ProgramProblem::kMissing);
    judgement.via = {{"./VESTROPA_X.EXE", ProgramLink::kScriptInterpreter},
                     {"/usr/bin/tool", ProgramLink::kElfInterpreter}};
    judgement.path = "/lib/ld.so";
    // Each link adds its own clause, then the quoted next file. The chain ends with the problem's
    // words for the last file: "which does not exist".
    EXPECT_EQ(ProgramProblemText(judgement), "it is a script whose #! line names the interpreter " +
                                                 QuoteText("/usr/bin/tool") +
                                                 ", which is a program image whose program interpreter is " +
                                                 QuoteText("/lib/ld.so") + ", which does not exist");
    // A single kFormatHandler link is worded as a binfmt_misc handler, followed by the handler's
    // path.
    judgement.via = {{"./VESTROPA_X.EXE", ProgramLink::kFormatHandler}};
    judgement.path = "/usr/bin/wine";
    EXPECT_EQ(ProgramProblemText(judgement), "it is of a format registered with binfmt_misc, whose handler is " +
                                                 QuoteText("/usr/bin/wine") + ", which does not exist");
}

// A run that reaches the variant program: argument 0 of the child is the
// launcher's own, which the caller chose, so it is named, not shown.
TEST(ExplanationText, NamesArgumentZeroAsTheCallers) {
    // An immediately invoked lambda, so that the explanation can be built step by step and still
    // be const.
    const LaunchExplanation explanation = [] {
        LaunchExplanation made;
        // The launcher's arguments include argument 0 ("VESTROPA"); the child's arguments further
        // down hold only the three that follow it.
        made.arguments = {"VESTROPA", "1", "kalverion.ini", "two words"};
        made.enoughArguments = true;
        made.configFile = KeptConfigFile();
        VariantProgramStep program;
        program.value = program.dbSystemName = "X";
        program.programName = "VESTROPA_X.EXE";
        program.namesFileInCurrentDirectory = true;
        program.path = "./VESTROPA_X.EXE";
        program.absolutePath = "/p/VESTROPA_X.EXE";
        program.exists = program.startable = true;
        // A GUI subsystem adds the remark that it is a GUI program, not a console program, to the
        // line about whether it can be started.
        program.program.subsystem = kPeSubsystemGui;
        program.arguments = {"1", "kalverion.ini", "two words"};
        // Holds only what follows the program on the Windows command line. The text describes the
        // start of the line (argument 0, quoted when it has a blank or tab) rather than showing
        // it.
        program.windowsCommandLineAfterProgram = "1 kalverion.ini \"two words\"";
        made.variantProgram = program;
        made.status = 0;
        return made;
    }();
    // The second argument is false here. In the masking test, passing true lets secret values
    // appear.
    const std::string text = ExplanationText(explanation, false);
    // Each expected line is searched for on its own, so other lines of the explanation may change
    // without breaking this test.
    for (const std::string& line : std::vector<std::string>{
             "  it exists and can be started; it is a GUI program (Windows GUI subsystem), not a console program\n",
             "variant program's arguments: the launcher's argument 0 as its caller gave it, then " + QuoteText("1") +
                 " " + QuoteText("kalverion.ini") + " " + QuoteText("two words") + "\n",
             "variant program's command line on Windows: the launcher's argument 0 (in double quotes if it holds a "
             "blank or tab), "
             "a blank, then " +
                 QuoteText("1 kalverion.ini \"two words\"") + "\n",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
    }
    const std::string json = ExplanationJson(explanation, false);
    KeepJsonOutput("explain", json);
    // Argument 0 is written as null in the JSON arguments, because the caller chooses it and the
    // explanation cannot show it.
    EXPECT_NE(json.find(R"("arguments":[null,"1","kalverion.ini","two words"])"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("windowsCommandLineAfterProgram":"1 kalverion.ini \"two words\"")"), std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("subsystem":"gui")"), std::string::npos) << json;
}

// Too few arguments: the launcher stops before anything else.
TEST(ExplanationText, SaysHowManyArgumentsTheLauncherNeeds) {
    // enoughArguments is left at its default, and only one argument follows the program name. The
    // expected text ends at the status and the launcher's message.
    LaunchExplanation explanation;
    explanation.arguments = {"VESTROPA", "one"};
    explanation.status = 1;
    explanation.message = "Falsche Anzahl Parameter\n\n";
    // The explanation counts the arguments after the program name against the 3 that are needed,
    // and quotes the message shown before status 1.
    EXPECT_EQ(ExplanationText(explanation, false),
              "launcher arguments: " + QuoteText("VESTROPA") + " " + QuoteText("one") +
                  "\n1 argument after the program name: at least 3 are needed\nstatus: 1, after the message " +
                  QuoteText("Falsche Anzahl Parameter\n\n") + "\n");
}

// A FIFO or a device the launcher would read: no status can be told.
TEST(ExplanationText, SaysWhenTheLaunchersEndCannotBeTold) {
    LaunchExplanation explanation;
    explanation.arguments = {"VESTROPA", "1", "kalverion.ini", "3"};
    explanation.enoughArguments = true;
    // A FIFO that the launcher reads anyway (readAnyway true). Together with kFileReadAnyway, this
    // makes the status one that cannot be told.
    explanation.configFile =
        KeptConfigFile(FileProblem{OpenProblem::kNotRegularFile, SpecialFile::kFifo, "", {}}, true);
    explanation.untold = UntoldStatus::kFileReadAnyway;
    const std::string text = ExplanationText(explanation, false);
    EXPECT_NE(text.find("\n  it is a FIFO or pipe, not a file: the launcher would open it and wait until a program "
                        "writes to it, then read that\nstatus: cannot be told: it depends on what the launcher reads "
                        "from the configuration file\n"),
              std::string::npos)
        << text;
    const std::string json = ExplanationJson(explanation, false);
    KeepJsonOutput("explain", json);
    // readAnyway shows up as launcherReadsIt true. The empty message becomes systemMessage null.
    EXPECT_NE(json.find(R"("problem":{"kind":"notRegularFile","fileType":"fifo","systemMessage":null,)"
                        R"("launcherReadsIt":true,)"),
              std::string::npos)
        << json;
    // An untold status is written as JSON null, and the message is empty.
    EXPECT_NE(json.find(R"("status":null,"message":"")"), std::string::npos) << json;

    // A program of a kind the system could not be asked about.
    explanation.configFile = KeptConfigFile();
    // The same explanation is reused: the configuration file now opens, and the untold cause moves
    // to the variant program.
    VariantProgramStep program;
    program.value = program.dbSystemName = "X";
    program.programName = "VESTROPA_X.EXE";
    program.namesFileInCurrentDirectory = program.exists = true;
    // The judgement carries the machine details that the text quotes after "it exists, but whether
    // the system can start it cannot be told:".
    program.program = Judged(ProgramProblem::kMachineUnknown);
    program.program.machine = 3;
    program.program.layoutBits = 32;
    program.program.systemMessage = "cannot allocate memory";
    // startUntold is what makes startable come out as null in the JSON, as the check at the end of
    // this test expects.
    program.startUntold = true;
    explanation.variantProgram = program;
    // kSystemNotAsked gives its own status sentence, different from the one kFileReadAnyway gives.
    explanation.untold = UntoldStatus::kSystemNotAsked;
    const std::string unasked = ExplanationText(explanation, false);
    EXPECT_NE(unasked.find("  it exists, but whether the system can start it cannot be told: it is a program image for "
                           "x86 (32-bit) (ELF machine 3) in the 32-bit layout"),
              std::string::npos)
        << unasked;
    EXPECT_NE(unasked.find("status: cannot be told: the system could not be asked whether it runs programs of this "
                           "kind\n"),
              std::string::npos)
        << unasked;
    const std::string unaskedJson = ExplanationJson(explanation, false);
    KeepJsonOutput("explain", unaskedJson);
    EXPECT_NE(unaskedJson.find(R"("startable":null,"problem":{"kind":"machineUnknown",)"), std::string::npos)
        << unaskedJson;
}

// Where the launcher's own record is a secret, the database system and
// every name and path made of it would tell it.
TEST(ExplanationText, MasksTheLaunchersRecordWhenItIsASecret) {
    // The record is both secret and the launcher's own record, so every value derived from it must
    // be masked, in text and in JSON alike.
    LaunchExplanation explanation;
    explanation.arguments = {"VESTROPA", "1", "kalverion.ini", "3"};
    explanation.enoughArguments = true;
    VariantProgramStep program;
    FileRecord record;
    record.headLine = 1;
    record.entryLine = 2;
    record.key = "DB_PASSWORD";
    record.hexValue = "0123456789ABCDEF";
    record.secret = true;
    record.isLaunchersRecord = true;
    program.record = RecordStep{record, false, false, true};
    // The value appears in programName, path, absolutePath and, in lower case, in
    // namesInOtherCase. Both letter cases are searched for below, so every one of these must be
    // masked.
    program.value = program.dbSystemName = "Tr0ub4dor";
    program.programName = "VESTROPA_Tr0ub4dor.EXE";
    program.namesFileInCurrentDirectory = true;
    program.path = "./VESTROPA_Tr0ub4dor.EXE";
    program.absolutePath = "/p/VESTROPA_Tr0ub4dor.EXE";
    program.namesInOtherCase = {"vestropa_tr0ub4dor.exe"};
    // Even a missing program must not show its name; the expected line just says it does not exist
    // in the current directory.
    program.exists = program.startable = false;
    program.program.problem = ProgramProblem::kMissing;
    explanation.variantProgram = program;
    explanation.status = 99;
    // Text and JSON are checked alike: neither may hold the value in either case, nor the record's
    // hexValue.
    for (const std::string& masked : {ExplanationText(explanation, false), ExplanationJson(explanation, false)}) {
        EXPECT_EQ(masked.find("Tr0ub4dor"), std::string::npos) << masked;
        EXPECT_EQ(masked.find("tr0ub4dor"), std::string::npos) << masked;
        EXPECT_EQ(masked.find(record.hexValue), std::string::npos) << masked;
    }
    // The two masked fields are shown as asterisks on one line, with a hint that --show-secrets
    // shows them.
    EXPECT_NE(ExplanationText(explanation, false)
                  .find("database system: ********, variant program: ******** (a secret: --show-secrets shows them)\n"
                        "  it does not exist in the current directory\n"),
              std::string::npos)
        << ExplanationText(explanation, false);
    const std::string json = ExplanationJson(explanation, false);
    KeepJsonOutput("explain", json);
    // In the JSON, the masked fields become null and "masked":true is added. The database system's
    // value, name and mapped fields are all null.
    EXPECT_NE(json.find(R"("hexValue":null,"value":null,"masked":true,"launchersRecord":true},"matchedBy":["number"],)"
                        R"("databaseSystem":{"value":null,"name":null,"mapped":null})"),
              std::string::npos)
        << json;
    // With the second argument true, the value is shown again.
    EXPECT_NE(ExplanationText(explanation, true).find("Tr0ub4dor"), std::string::npos);
}

}  // namespace
