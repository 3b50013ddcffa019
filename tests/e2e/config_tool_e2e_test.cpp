// vestropa-config run as a program on the launcher's product trees. (Every
// launcher case in launcher_e2e_test.cpp also checks that "explain"
// predicts its status.)

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/product_tree.h"
#include "tests/support/program_images.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/scoped_mount_posix.h"
#endif

namespace {

class ConfigToolOnProduct : public Launcher {};

// A text as the tool quotes it for the system's shell, for texts without
// quotes or control characters.
std::string Quoted(const std::string& text) {
#ifdef _WIN32
    return "\"" + text + "\"";
#else
    return "'" + text + "'";
#endif
}

// A path as JSON writes it: backslashes doubled.
std::string JsonText(const std::string& path) {
    std::string json;
    for (const char c : path) json += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return json;
}

TEST_F(ConfigToolOnProduct, ExplainTellsEachStepOfAStart) {
    WriteDefaultConfig("MSSQL");
    InstallVariant("VESTROPA_SQLSERVER.EXE");
    const ProcessResult result = RunTool("explain", {"-user", "other.ini", "two words"});
    EXPECT_EQ(result.status, 0);
    for (const std::string& part : std::vector<std::string>{
             "argument 2 " + Quoted("other.ini") + " is replaced by the default: its file name stem " + Quoted("other"),
             "configuration file: " + Quoted(kDefaultConfigArgument) + " (" +
                 Quoted((tree_ / "Files" / "kalverion.ini").lexically_normal().string()) + ")" + kLineEnd,
             "record: lines 5,6: number 3, section " + Quoted("DATABASE") + ", key " + Quoted("DB_SYSTEM") + kLineEnd +
                 "  taken for its key",
             "database system: " + Quoted("MSSQL") + ", mapped to " + Quoted("SQLSERVER"),
             "it exists and can be started",
             // Argument 0 is the launcher's own, as its caller gave it.
             "variant program's arguments: the launcher's argument 0 as its caller gave it, then " + Quoted("-user") +
                 " " + Quoted(kDefaultConfigArgument) + " " + Quoted("two words") + kLineEnd,
             // As the Windows launcher builds it, with its own default path.
             std::string(
                 "variant program's command line on Windows: the launcher's argument 0 (in double quotes if it holds a "
                 "blank or tab), a blank, then ") +
#ifdef _WIN32
                 // For cmd each quote stands between the groups as \^".
                 R"("-user ..\..\Files\kalverion.ini "\^""two words"\^")",
#else
                 R"('-user ..\..\Files\kalverion.ini "two words"')",
#endif
         }) {
        EXPECT_NE(result.output.find(part), std::string::npos) << part << "\nin:\n" << result.output;
    }
}

TEST_F(ConfigToolOnProduct, ExplainNamesAMissingVariantProgram) {
    WriteDefaultConfig("ORACLE");
    const ProcessResult text = RunTool("explain", {"-user", "other.ini", "x"});
    EXPECT_EQ(text.status, 99);
    EXPECT_NE(text.output.find("variant program: " + Quoted("VESTROPA_ORACLE.EXE")), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("it does not exist in the current directory"), std::string::npos) << text.output;

    const ProcessResult json = RunTool("explain", {"-user", "other.ini", "x"}, {"--json"});
    EXPECT_EQ(json.status, 99);
    for (const std::string& part : std::vector<std::string>{
             R"("kept":false,"replacedFor":"stem")",
             R"("record":{"headLine":5,"entryLine":6,"number":3,"section":"DATABASE","key":"DB_SYSTEM","hexValue":")" +
                 EncipherHexValue("ORACLE") +
                 R"(","value":"ORACLE","masked":false,"launchersRecord":true},"matchedBy":["key"],)",
             R"("databaseSystem":{"value":"ORACLE","name":"ORACLE","mapped":false})",
             R"("variantProgram":{"name":"VESTROPA_ORACLE.EXE","namesFileInCurrentDirectory":true,"path":")",
             R"("exists":false,"startable":false,"problem":{"kind":"missing","file":")",
             // Argument 0 is the launcher's own: unknown here.
             R"(,"arguments":[null,"-user",")" + JsonText(kDefaultConfigArgument) + R"(","x"])",
             R"("status":99,"message":"Programm konnte nicht ausgefuehrt werden \n"})",
         }) {
        EXPECT_NE(json.output.find(part), std::string::npos) << part << "\nin:\n" << json.output;
    }
}

// The fields of the launcher's request that the record matches, each named.
TEST_F(ConfigToolOnProduct, ExplainTellsWhichFieldsTookTheRecord) {
    InstallVariant("VESTROPA_ABC.EXE");
    const std::string abc = EncipherHexValue("ABC");
    // Only a blank head line reads as the section "".
    const struct {
        std::string file;
        std::string because;
    } rows[] = {
        {RecordFile("ABC"), "taken for its key:"},
        {"\n5;OTHER;" + abc + "\n", "taken for its section:"},
        {";S;\n0;OTHER;" + abc + "\n", "taken for its number:"},
        {"\n0;DB_SYSTEM;" + abc + "\n", "taken for its section, key, number:"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.because);
        tree_.Write("Files/kalverion.ini", row.file);
        const ProcessResult result = RunTool("explain", {"-user", "other.ini", "x"});
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.output.find(row.because), std::string::npos) << result.output;
    }
}

// Where the launcher stops early, explain stops with it and says why.
TEST_F(ConfigToolOnProduct, ExplainStopsWhereTheLauncherStops) {
    WriteDefaultConfig("TEXT");
    fs::permissions(tree_.Write("work/run/VESTROPA_TEXT.EXE", "not a program\n"), fs::perms::owner_all,
                    fs::perm_options::add);
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> parts;
        std::string absent;
    } rows[] = {
        {{"one"}, 1, {"1 argument after the program name: at least 3 are needed"}, "configuration file:"},
        {{"1", "kalverion.ini", "3"},
         99,
         {"is kept", "  it cannot be opened", "after the message " + Quoted(kConfigMissing)},
         "variant program:"},
        {{"1", "other.ini", "3"},
         99,
         {"  it opens", "  it exists but the system cannot start it"},
         "variant program's arguments:"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const ProcessResult result = RunTool("explain", row.arguments);
        EXPECT_EQ(result.status, row.status);
        for (const std::string& part : row.parts) {
            EXPECT_NE(result.output.find(part), std::string::npos) << part << "\nin:\n" << result.output;
        }
        EXPECT_EQ(result.output.find(row.absent), std::string::npos) << result.output;
    }
}

TEST_F(ConfigToolOnProduct, TheLauncherStartsTheVariantProgramASetNames) {
    const fs::path config = WriteDefaultConfig("MSSQL");
    const fs::path program = InstallVariant("VESTROPA_ABC.EXE");
    ASSERT_EQ(Launch({"1", "2", "3"}).status, 99);

    const ProcessResult set = RunTool("set", {config.string(), "ABC"});
    ASSERT_EQ(set.status, 0) << set.output;
    EXPECT_EQ(RunTool("get", {config.string()}).output, "ABC" + std::string(kLineEnd));
    ASSERT_EQ(Launch({"1", "2", "3"}).status, 0);
    const auto report = AwaitReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(SameFile(report->program, program)) << report->program;
}

#ifndef _WIN32
// Names only Windows cannot take: the launcher here starts the program so
// named, and check, as explain, says so with status 0; what Windows would
// do is a note.
TEST_F(ConfigToolOnProduct, CheckAndExplainAgreeWithTheLauncherOnNamesOnlyWindowsRefuses) {
    const struct {
        std::string dbSystem;
        std::string note;
    } rows[] = {
        {"A?B",
         "holds one of < > \" | ? *, which no Windows file name holds: on Windows the launcher starts no "
         "program; here the launcher starts the program of that name as it stands"},
        {"ALPHA ",
         "ends with a blank, which the launcher keeps in the program's name: on Windows no variant program "
         "is named so; here the launcher starts the program of that name as it stands"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Quoted(row.dbSystem));
        const fs::path config = WriteDefaultConfig(row.dbSystem);
        const fs::path program = InstallVariant("VESTROPA_" + row.dbSystem + ".EXE");
        // Launch has explain predict the launcher's status.
        ASSERT_EQ(Launch({"1", "2", "3"}).status, 0);
        const auto report = AwaitReport();
        ASSERT_TRUE(report);
        EXPECT_TRUE(SameFile(report->program, program)) << report->program;
        const ProcessResult check = RunTool("check", {config.string()});
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_NE(check.output.find("database system " + row.note), std::string::npos) << check.output;
        EXPECT_NE(check.output.find("usable: the launcher reads a database system it can start a program for"),
                  std::string::npos)
            << check.output;
        RemoveProgram(program);
    }
}
#endif

// Why the variant program does not start, in the system's terms: POSIX
// words for POSIX, Windows words (never a "#!" line) for Windows.
TEST_F(ConfigToolOnProduct, ExplainTellsWhyTheVariantProgramDoesNotStart) {
    const std::string image = ReadFileBytes(VESTROPA_VARIANT_PROGRAM);
    const std::string cannot = "  it exists but the system cannot start it: ";
    fs::create_directories(run_ / "VESTROPA_DIR.EXE");
    const struct {
        std::string name;   // the database system
        std::string bytes;  // the program file's; none: as made above, or missing
        std::string part;
    } rows[] = {
        {"DIR", "", cannot + "it is a directory" + kLineEnd},
#ifdef _WIN32
        {"TEXT", "not a program\r\n", cannot + "it is no program image (it does not begin with \"MZ\")" + kLineEnd},
        {"DLL", WithPeField(image, program_images::PeField::kCharacteristics, 0x2022),
         cannot + "it is a DLL, not a program" + kLineEnd},
        {"ARM64", WithPeField(image, program_images::PeField::kMachine, 0xAA64),
         cannot + "it is a program image for ARM64 (machine 0xAA64), which this Windows does not run" + kLineEnd},
        {"NATIVE", WithPeField(image, program_images::PeField::kSubsystem, 1),
         cannot +
             "it is a program image for the native subsystem (1), which drivers and system processes use, which "
             "Windows does not start as a process" +
             kLineEnd},
        {"GUI", WithPeField(image, program_images::PeField::kSubsystem, 2),
         "  it exists and can be started; it is a GUI program (Windows GUI subsystem), not a console program" +
             std::string(kLineEnd)},
#else
        {"TEXT", "not a program\n", cannot + "it is neither a program image nor a script with a #! line\n"},
        {"WINDOWS", program_images::PeImage(program_images::PeShape()),
         cannot + "it is a Windows program image, which this system does not run\n"},
        {"CRLF", "#!/bin/sh\r\nexit 0\r\n",
         cannot + "it is a script whose #! line ends with CR LF: the system takes the CR for part of the interpreter's "
                  "name, '/bin/sh'$'\\x0D', which does not exist; save the script with LF line ends\n"},
        {"NOLOADER", program_images::WithInterpreter(image, "/nonexistent/ld.so"),
         cannot + "it is a program image whose program interpreter is '/nonexistent/ld.so', which does not exist\n"},
        {"NOEXEC", image, cannot + "it is not executable for this user (mode 0644)\n"},
        // Only in another letter case: a case-sensitive file system finds
        // nothing.
        {"MSSQL", "",
         "  it does not exist in the current directory; 'vestropa_sqlserver.exe' exists beside it (file "
         "names are case-sensitive here)\n"},
#endif
    };
#ifndef _WIN32
    InstallVariant("vestropa_sqlserver.exe");
#endif
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path program = run_ / ("VESTROPA_" + row.name + ".EXE");
        if (!row.bytes.empty()) {
            tree_.Write("work/run/" + program.filename().string(), row.bytes);
            fs::permissions(program, row.name == "NOEXEC" ? fs::perms::owner_read | fs::perms::owner_write |
                                                                fs::perms::group_read | fs::perms::others_read
                                                          : fs::perms::owner_all);
        }
        WriteDefaultConfig(row.name);
        const ProcessResult result = RunTool("explain", {"1", "2", "3"});
        EXPECT_NE(result.output.find(row.part), std::string::npos) << row.part << "\nin:\n" << result.output;
#ifdef _WIN32
        EXPECT_EQ(result.output.find("#!"), std::string::npos) << result.output;
#endif
    }
}

// Notepad's "Unicode" is UTF-16: the launcher reads its bytes one by one,
// finds no record, and looks for VESTROPA_.EXE. explain says why, as check
// does.
TEST_F(ConfigToolOnProduct, ExplainNamesAUtf16File) {
    std::string utf16 = "\xFF\xFE";
    for (const char c : RecordFile("ABC")) utf16 += std::string(1, c) + '\0';
    tree_.Write("Files/kalverion.ini", utf16);
    InstallVariant("VESTROPA_ABC.EXE");
    const std::string note =
        "  note: line 1 starts with a UTF-16 byte-order mark: the file is UTF-16, but the launcher reads bytes of the "
        "ANSI code page, one character a byte; save it as ANSI text";
    const ProcessResult text = RunTool("explain", {"1", "2", "3"});
    EXPECT_NE(text.output.find(std::string("  it opens") + kLineEnd + note + kLineEnd), std::string::npos)
        << text.output;
    const ProcessResult json = RunTool("explain", {"1", "2", "3"}, {"--json"});
    EXPECT_NE(
        json.output.find(
            R"("notes":[{"kind":"utf16","line":1,"lastLine":1,"count":1,"problem":null,"text":"line 1 starts with a )"
            R"(UTF-16 byte-order mark)"),
        std::string::npos)
        << json.output;
    EXPECT_EQ(Launch({"1", "2", "3"}).status, 99);
}

// Why the configuration file does not open, in the words get uses.
TEST_F(ConfigToolOnProduct, ExplainTellsWhyTheConfigurationFileDoesNotOpen) {
    InstallVariant("VESTROPA_ABC.EXE");
    fs::create_directories(run_ / "dir" / "kalverion.ini");
    tree_.Write("work/run/upper/KALVERION.INI", RecordFile("ABC"));
    const struct {
        std::string argument;
        std::string reason;
    } rows[] = {
        {"dir/kalverion.ini", "cannot be opened: it is a directory, not a file" + std::string(kLineEnd)},
        {"nowhere/kalverion.ini", "cannot be opened: no such file" + std::string(kLineEnd)},
#ifndef _WIN32
        {"upper/kalverion.ini",
         "cannot be opened: no such file; 'KALVERION.INI' exists beside it (file names are case-sensitive here)\n"},
#endif
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.argument);
        const ProcessResult result = RunTool("explain", {"1", row.argument, "3"});
        const std::string said = std::string(kLineEnd) + "  it " + row.reason;
        EXPECT_NE(result.output.find(said), std::string::npos) << said << "\nin:\n" << result.output;
        EXPECT_EQ(Launch({"1", row.argument, "3"}).status, 99);
    }
}

// A file of line feeds alone: the launcher's record (the first) on its own
// line, the other empty records as one run, in words and in JSON.
TEST_F(ConfigToolOnProduct, ShowListsARunOfEmptyRecordsOnce) {
    const std::string file = tree_.Write("Files/kalverion.ini", std::string(10, '\n')).string();
    const ProcessResult text = RunTool("show", {file});
    EXPECT_EQ(text.status, 0);
    const std::string fields = "number 0, section " + Quoted("") + ", key " + Quoted("");
    EXPECT_EQ(text.output.rfind("lines 1,2: " + fields + ", value ", 0), 0u) << text.output;
    const std::size_t run =
        text.output.find(std::string(kLineEnd) + "lines 3 to 10 (4 empty records alike), each: " + fields + ", value ");
    EXPECT_NE(run, std::string::npos) << text.output;
    EXPECT_EQ(text.output.find(std::string(kLineEnd) + "lines 5,6"), std::string::npos) << text.output;
    const ProcessResult json = RunTool("show", {file}, {"--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.output.find(R"("launchersRecord":true},{"headLine":3,"entryLine":4,)"), std::string::npos)
        << json.output;
    EXPECT_NE(json.output.find(R"("launchersRecord":false,"lastLine":10,"count":4}],"notes")"), std::string::npos)
        << json.output;
}

// A reader that goes away, as `| head -n 1` does once it has its line: a
// command that only reads ends quietly, with its own status, as `git log |
// head -n 1` does; set still says on standard error whether the value was
// set.
TEST_F(ConfigToolOnProduct, EndsQuietlyWhenItsReaderGoes) {
    // Records enough that show's output outgrows a pipe's buffer.
    std::string records = RecordFile("MSSQL");
    for (int number = 10; number < 5000; ++number) {
        records += ";GENERAL;\n" + std::to_string(number) + ";KEY;" + EncipherHexValue("VALUE") + "\n";
    }
    const std::string file = tree_.Write("Files/kalverion.ini", records).string();
    const std::string unusable = tree_.Write("other/kalverion.ini", ";D;\n3;DB_SYSTEM;MSSQL\n").string();
    const OneLineRead shown =
        RunProcessReadingOneLine(VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, "show", file}, run_.string());
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.line.rfind("lines 1,2: number 1, section " + Quoted("GENERAL"), 0), 0u) << shown.line;
    EXPECT_EQ(shown.errors, "");

    const struct {
        std::vector<std::string> arguments;
        int status;
    } rows[] = {
        {{"show", file}, 0},
        {{"show", file, "--json"}, 0},
        {{"check", file}, 0},
        {{"check", unusable}, 1},
        {{"get", file}, 0},
        {{"explain", "1", "kalverion.ini", "3"}, 99},  // no variant program here
        {{"decipher", EncipherHexValue("MSSQL")}, 0},
        {{"--help"}, 0},
    };
    for (const auto& row : rows) {
        std::vector<std::string> argv = {VESTROPA_CONFIG_TOOL};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        const ProcessResult closed = RunProcessIntoClosedPipe(VESTROPA_CONFIG_TOOL, argv, run_.string());
        EXPECT_EQ(closed.status, row.status) << testing::PrintToString(row.arguments);
        EXPECT_EQ(closed.output, "") << testing::PrintToString(row.arguments);
    }

    const ProcessResult set =
        RunProcessIntoClosedPipe(VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, "set", file, "ORACLE"}, run_.string());
    EXPECT_EQ(set.status, 4);
    EXPECT_NE(set.output.find(file + ": the value is set, but the report cannot be written"), std::string::npos)
        << set.output;
    EXPECT_NE(set.output.find("standard output cannot be written: broken pipe"), std::string::npos) << set.output;
    EXPECT_EQ(RunTool("get", {file}).output, "ORACLE" + std::string(kLineEnd));
}

#ifdef _WIN32
// CON, NUL and COM1 name devices in every directory: reading one may wait
// for input, or never end. Each run has a deadline, so that a hang fails
// the test, not the run.
TEST_F(ConfigToolOnProduct, RefusesDevicesAtOnce) {
    for (const std::string device : {"CON", "NUL", "COM1", "nul"}) {
        for (const std::string command : {"get", "show", "check"}) {
            SCOPED_TRACE(command + " " + device);
            const ProcessResult result =
                RunProcessWithin(20, VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, command, device}, run_.string());
            // check tells a file it cannot read from one the launcher cannot use.
            EXPECT_EQ(result.status, command == "check" ? 3 : 1);
            EXPECT_EQ(result.output, "vestropa-config: " + device +
                                         ": is not a disk file: it is a device (such as CON, NUL or COM1)\r\n");
        }
    }
}

// Another program holds the file open without sharing it: the launcher
// cannot open it, and explain says so as get does.
TEST_F(ConfigToolOnProduct, ExplainNamesAFileHeldWithoutSharing) {
    const fs::path config = WriteDefaultConfig("ABC");
    InstallVariant("VESTROPA_ABC.EXE");
    const HANDLE held = CreateFileW(config.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string reason = "cannot be opened: another program holds it open without sharing it";
    EXPECT_NE(RunTool("explain", {"1", "2", "3"}).output.find("\r\n  it " + reason + "\r\n"), std::string::npos);
    const ProcessResult get =
        RunProcessWithErrors(VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, "get", config.string()}, run_.string());
    EXPECT_EQ(get.output, "vestropa-config: " + config.string() + ": " + reason + "\r\n");
    EXPECT_EQ(Launch({"1", "2", "3"}).status, 99);
    CloseHandle(held);
}

// A pipe named kalverion.ini: the launcher would open it and wait for what
// its server writes.
TEST_F(ConfigToolOnProduct, ExplainSaysTheLauncherWouldWaitOnAPipe) {
    const std::string name = "\\\\.\\pipe\\vestropa-test-" + std::to_string(GetCurrentProcessId()) + "\\kalverion.ini";
    const HANDLE pipe = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES,
                                         0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const ProcessResult result =
        RunProcessWithin(20, VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, "explain", "1", name, "3"}, run_.string());
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.output.find("\r\n  it is a pipe, not a disk file: the launcher would open it and wait until a "
                                 "program writes to it, then read that\r\nstatus: cannot be told"),
              std::string::npos)
        << result.output;
    CloseHandle(pipe);
}
#endif

#ifndef _WIN32
// Runs vestropa-config with `arguments` under /bin/sh with its standard
// error joined to its output, as the user `user` (a user id) unless empty.
ProcessResult RunToolAs(const std::string& user, const std::vector<std::string>& arguments, const fs::path& directory) {
    std::string command = "exec \"$0\" \"$@\" 2>&1";
    std::vector<std::string> argv = {"/bin/sh", "-c", command, VESTROPA_CONFIG_TOOL};
    if (!user.empty()) {
        argv = {"/usr/bin/setpriv",  "--reuid=" + user, "--regid=" + user, "--clear-groups", "/bin/sh", "-c", command,
                VESTROPA_CONFIG_TOOL};
    }
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProcess(argv[0], argv, directory.string());
}

// A FIFO makes an open wait for a writer and a device's bytes need not end
// (/dev/zero never does): the tool reads neither, and says so at once.
// Each run has a deadline, so that a hang fails the test, not the run.
TEST_F(ConfigToolOnProduct, RefusesAtOnceWhatIsNoFileToRead) {
    const fs::path fifo = tree_ / "Files" / "kalverion.ini";
    fs::create_directories(fifo.parent_path());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
        int status = 1;
    } rows[] = {
        {{"get", fifo.string()}, "is not a regular file: it is a FIFO or pipe"},
        {{"show", fifo.string()}, "is not a regular file: it is a FIFO or pipe"},
        // check tells a file it cannot read from one the launcher cannot use.
        {{"check", fifo.string()}, "is not a regular file: it is a FIFO or pipe", 3},
        {{"set", fifo.string(), "ABC"}, "is not a regular file: it is a FIFO or pipe"},
        {{"get", "/dev/zero"}, "is not a regular file: it is a character device\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        std::vector<std::string> argv = {VESTROPA_CONFIG_TOOL};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        const ProcessResult result = RunProcessWithin(20, VESTROPA_CONFIG_TOOL, argv, run_.string());
        EXPECT_EQ(result.status, row.status) << result.output;
        EXPECT_EQ(result.output.rfind("vestropa-config: " + row.arguments[1] + ": " + row.reason, 0), 0u)
            << result.output;
    }
    // The launcher opens the FIFO and waits: explain cannot tell its end.
    const ProcessResult explained = RunProcessWithin(
        20, VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, "explain", "1", "other.ini", "3"}, run_.string());
    EXPECT_EQ(explained.status, 3);
    EXPECT_NE(explained.output.find("\n  it is a FIFO or pipe, not a file: the launcher would open it and wait until a "
                                    "program writes to it, then read that\nstatus: cannot be told: it depends on what "
                                    "the launcher reads from the configuration file\n"),
              std::string::npos)
        << explained.output;
    // /dev/stdin from a pipe is a pipe, not a file that vanished.
    const ProcessResult piped = RunProcessWithin(
        20, "/bin/sh", {"/bin/sh", "-c", "echo x | \"$0\" set /dev/stdin ABC 2>&1", VESTROPA_CONFIG_TOOL},
        run_.string());
    EXPECT_EQ(piped.output,
              "vestropa-config: /dev/stdin: is not a regular file: it is a FIFO or pipe (reading it "
              "would wait for a program to write to it)\n");
}

// The kernel's own files look like regular files, but a read of one may
// wait for ever (/proc/kmsg) or take away what it reads: every command
// refuses them at once, as it does FIFOs, and explain cannot tell what the
// launcher would read. Those of /proc, /sys, and a message queue's file on
// an mqueue mount (as root, where mounting is permitted).
TEST_F(ConfigToolOnProduct, RefusesAtOnceTheKernelsOwnFiles) {
    const std::string reason =
        "is not a stored file: the kernel makes it as it is read (a file of /proc, /sys or the like), and reading "
        "it may wait for ever or take away what it reads\n";
    std::vector<fs::path> kernelFiles = {"/proc/self/status", "/sys/devices/system/cpu/online"};
    const ScopedMount queues(tree_ / "mqueue", "mqueue");
    if (queues.mounted()) {
        const int queue = open((tree_ / "mqueue" / "kalverion").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        EXPECT_GE(queue, 0);
        if (queue >= 0) close(queue);
        kernelFiles.push_back(tree_ / "mqueue" / "kalverion");
    }
    for (const fs::path& kernelFile : kernelFiles) {
        if (!fs::exists(kernelFile)) continue;
        SCOPED_TRACE(kernelFile);
        const fs::path link = tree_ / "kernel" / kernelFile.relative_path() / "kalverion.ini";
        fs::create_directories(link.parent_path());
        fs::create_symlink(kernelFile, link);
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"show", link}, {"check", link}, {"get", link}, {"set", link, "ABC"}}) {
            SCOPED_TRACE(arguments[0]);
            std::vector<std::string> argv = {VESTROPA_CONFIG_TOOL};
            argv.insert(argv.end(), arguments.begin(), arguments.end());
            const ProcessResult result = RunProcessWithin(20, VESTROPA_CONFIG_TOOL, argv, run_.string());
            EXPECT_EQ(result.status, arguments[0] == "check" ? 3 : 1);
            EXPECT_EQ(result.output, "vestropa-config: " + link.string() + ": " + reason);
        }
        const ProcessResult explained = RunProcessWithin(
            20, VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, "explain", "1", link.string(), "3"}, run_.string());
        EXPECT_EQ(explained.status, 3);
        EXPECT_NE(explained.output.find("\n  it is a file the kernel makes as it is read"), std::string::npos)
            << explained.output;
    }
}

TEST_F(ConfigToolOnProduct, FilesThatCannotBeReadEachTellWhy) {
    const fs::path config = WriteDefaultConfig("MSSQL");
    const fs::path files = config.parent_path();
    fs::create_directories(files / "dir");
    const fs::path secret = tree_.Write("Files/secret/kalverion.ini", RecordFile("MSSQL"));
    const fs::path unreadable = tree_.Write("Files/private.ini", RecordFile("MSSQL"));
    fs::permissions(unreadable, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("removed.ini", files / "dangling.ini");
    fs::create_symlink("loop.ini", files / "loop.ini");
    fs::create_directories(files / "folder" / "kalverion.ini");
    fs::permissions(files / "secret", fs::perms::owner_all);
    // The product's directories are open to every user; only "secret" is not.
    for (fs::path p = files; p != tree_.root().parent_path(); p = p.parent_path()) {
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    }
    fs::permissions(config,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // Root may read anything: the denied read is tried as another user,
    // which only root can become.
    const std::string stranger = "65534";
    const bool asRoot = RunProcess("/usr/bin/id", {"id", "-u"}, files.string()).output == "0\n";
    const struct {
        std::string user;
        fs::path file;
        std::string reason;
    } rows[] = {
        {"", files / "missing.ini", "cannot be opened: no such file\n"},
        {"", files / "KALVERION.INI", "no such file; 'kalverion.ini' exists beside it (file names are case-sensitive"},
        {"", files / "dir", "cannot be opened: it is a directory"},
        {stranger, secret, "cannot be opened: permission denied"},
        // Named as the shell gives it: relative to the current directory.
        {"", "KALVERION.INI", "no such file; 'kalverion.ini' exists beside it"},
        {"", files / "dangling.ini", "cannot be opened: no such file\n"},
        // The system's own reason, in its words.
        {"", config / "x", "cannot be opened: not a directory\n"},
        {"", files / "loop.ini", "cannot be opened: too many levels of symbolic links\n"},
        {"", files / "loop.ini" / "kalverion.ini", "cannot be opened: too many levels of symbolic links\n"},
        {"", files / "folder" / "kalverion.ini", "cannot be opened: it is a directory, not a file\n"},
        {stranger, unreadable, "cannot be opened: permission denied"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file.string());
        if (!row.user.empty() && !asRoot) continue;
        const ProcessResult result = RunToolAs(row.user, {"get", row.file.string()}, files);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output.rfind("vestropa-config: " + row.file.string() + ": ", 0), 0u) << result.output;
        EXPECT_NE(result.output.find(row.reason), std::string::npos) << result.output;
        // explain gives the same reason where the launcher would keep the
        // name (kalverion.ini in any letter case).
        std::string name = row.file.filename().string();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name != "kalverion.ini") continue;
        const ProcessResult explained = RunToolAs(row.user, {"explain", "1", row.file.string(), "3"}, files);
        EXPECT_EQ(explained.status, 99);
        const std::size_t line = explained.output.find("\n  it cannot be opened: ");
        EXPECT_NE(line, std::string::npos) << explained.output;
        EXPECT_NE(explained.output.find(row.reason, line), std::string::npos) << explained.output;
    }
    // The stranger reads the open file all the same.
    if (asRoot) {
        EXPECT_EQ(RunToolAs(stranger, {"get", config.string()}, files).output, "MSSQL\n");
    }
}
#endif

}  // namespace
