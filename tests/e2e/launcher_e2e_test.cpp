// Runs the real launcher in a temporary product tree (product_tree.h) and
// checks its status, its output byte for byte, and what the started
// variant program reports: its file, working directory, arguments and
// open files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/product_tree.h"
#include "tests/support/program_images.h"

#ifdef _WIN32
#include "tests/support/long_path.h"
#else
#include <sys/stat.h>
#endif

namespace {

TEST_F(Launcher, FewerThanThreeArgumentsEndWithStatusOne) {
    WriteDefaultConfig("ABC");
    InstallVariant("VESTROPA_ABC.EXE");
    for (const auto& arguments : std::vector<std::vector<std::string>>{{}, {"a"}, {"a", "kalverion.ini"}}) {
        const ProcessResult result = Launch(arguments);
        EXPECT_EQ(result.status, 1) << arguments.size() << " arguments";
        EXPECT_EQ(result.output, kWrongCount);
    }
    const ProcessResult three = Launch({"a", "b", "c"});
    EXPECT_EQ(three.status, 0);
    EXPECT_EQ(three.output, "");
    EXPECT_TRUE(AwaitReport());
}

TEST_F(Launcher, StartsTheVariantProgramWithTheWholeArgumentList) {
    const fs::path config = WriteDefaultConfig("MSSQL");
    const fs::path program = InstallVariant("VESTROPA_SQLSERVER.EXE");
    const std::vector<std::string> arguments = {"-user", "other.ini", "x", "last"};

    const ProcessResult result = Launch(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "");

    const auto report = AwaitReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(SameFile(report->program, program)) << report->program;
    EXPECT_TRUE(SameFile(report->workingDirectory, run_)) << report->workingDirectory;
    const std::vector<std::string> expected = {VESTROPA_LAUNCHER, "-user", kDefaultConfigArgument, "x", "last"};
    EXPECT_EQ(report->arguments, expected);
    EXPECT_TRUE(HoldsOpen(*report, config)) << "the configuration file is not open in the variant program";
}

TEST_F(Launcher, KeepsArgumentTwoNamedKalverionIniAndReplacesAnyOther) {
    WriteDefaultConfig("DEFAULT");
    InstallVariant("VESTROPA_DEFAULT.EXE");
    InstallVariant("VESTROPA_KEPT.EXE");
    const struct {
        std::string argument;  // argument 2
        std::string file;      // the file it names, relative to the tree, or empty
    } rows[] = {
        {"kalverion.ini", "work/run/kalverion.ini"},
        {"sub/Kalverion.INI", "work/run/sub/Kalverion.INI"},
        {"../KALVERION.ini", "work/KALVERION.ini"},
#ifndef _WIN32
        // A drive and a backslash make no directory here, but the name
        // test sees them: "C:" is a drive and "\" a separator.
        {"C:kalverion.ini", "work/run/C:kalverion.ini"},
        {"conf\\kalverion.ini", "work/run/conf\\kalverion.ini"},
#endif
        {"other.ini", ""},
        {"kalverion", ""},
        {"kalverion.ini.bak", ""},
        {"", ""},
        {"dir/", ""},
        {"conf.d/kalverion", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("argument 2: " + row.argument);
        if (!row.file.empty()) tree_.Write(row.file, RecordFile("KEPT"));
        // A file of the replaced name exists too: it is not what is opened.
        if (row.file.empty() && !row.argument.empty() && row.argument.back() != '/') {
            tree_.Write("work/run/" + row.argument, RecordFile("KEPT"));
        }
        const ProcessResult result = Launch({"1", row.argument, "3"});
        ASSERT_EQ(result.status, 0) << result.output;
        const auto report = AwaitReport();
        ASSERT_TRUE(report);
        const bool kept = !row.file.empty();
        EXPECT_EQ(report->arguments.at(2), kept ? row.argument : kDefaultConfigArgument);
        EXPECT_EQ(fs::path(report->program).filename(), kept ? "VESTROPA_KEPT.EXE" : "VESTROPA_DEFAULT.EXE");
        EXPECT_TRUE(HoldsOpen(*report, kept ? tree_ / row.file : tree_ / "Files/kalverion.ini"));
    }
}

TEST_F(Launcher, MissingConfigurationFileEndsWithStatus99AndNoLineFeed) {
    InstallVariant("VESTROPA_ABC.EXE");
    // The default is missing.
    ProcessResult result = Launch({"1", "other.ini", "3"});
    EXPECT_EQ(result.status, 99);
    EXPECT_EQ(result.output, kConfigMissing);

    // A kept name that is missing, or a directory, does not fall back to
    // the default.
    WriteDefaultConfig("ABC");
    fs::create_directories(run_ / "dir/kalverion.ini");
    for (const std::string kept : {"nowhere/kalverion.ini", "dir/kalverion.ini"}) {
        result = Launch({"1", kept, "3"});
        EXPECT_EQ(result.status, 99) << kept;
        EXPECT_EQ(result.output, kConfigMissing) << kept;
    }
}

#ifndef _WIN32
// Nobody reads the output: the status still says what happened.
TEST_F(Launcher, EndsWithItsStatusWhenTheOutputIsAClosedPipe) {
    EXPECT_EQ(RunProcessIntoClosedPipe(VESTROPA_LAUNCHER, {VESTROPA_LAUNCHER, "1", "2"}, run_.string()).status, 1);
    EXPECT_EQ(RunProcessIntoClosedPipe(VESTROPA_LAUNCHER, {VESTROPA_LAUNCHER, "1", "2", "3"}, run_.string()).status,
              99);
}

// A standard stream closed by the caller is /dev/null to the variant
// program: the configuration file, opened after it, never takes its
// number, so the program does not read its input from that file.
TEST_F(Launcher, GivesTheVariantProgramDevNullForAClosedStandardStream) {
    const fs::path config = WriteDefaultConfig("ABC");
    InstallVariant("VESTROPA_ABC.EXE");
    for (const char* closing : {"0<&-", "0<&- 1>&- 2>&-"}) {
        SCOPED_TRACE(closing);
        ++launches_;
        const std::string script = std::string("exec \"$0\" \"$@\" ") + closing;
        const ProcessResult result = RunProcess("/bin/sh", {"sh", "-c", script, VESTROPA_LAUNCHER, "1", "2", "3"},
                                                run_.string(), {"VESTROPA_VARIANT_REPORT=" + Report().string()});
        EXPECT_EQ(result.status, 0);
        const auto report = AwaitReport();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->standardInput, "/dev/null");
        EXPECT_TRUE(HoldsOpen(*report, config));
    }
}
#endif

TEST_F(Launcher, ChoosesTheVariantProgramByDatabaseSystem) {
    const struct {
        std::string dbSystem;
        std::string program;
    } rows[] = {
        {"MSSQL", "VESTROPA_SQLSERVER.EXE"},
        {"mssql", "VESTROPA_mssql.EXE"},
        {"SQLSERVER", "VESTROPA_SQLSERVER.EXE"},
        {"ABC", "VESTROPA_ABC.EXE"},
        {"MSSQL ", "VESTROPA_MSSQL .EXE"},
        // Longer than any cut would keep: the whole name is used.
        {"A_DATABASE_SYSTEM_NAME_OF_FORTY_CHARS_XY", "VESTROPA_A_DATABASE_SYSTEM_NAME_OF_FORTY_CHARS_XY.EXE"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dbSystem);
        WriteDefaultConfig(row.dbSystem);
        InstallVariant(row.program);
        // A program of the cut name must not be the one started.
        InstallVariant("VESTROPA_A_DATABASE_SYSTEM_NAME_OF_FOR.EXE");
        const ProcessResult result = Launch({"1", "2", "3"});
        ASSERT_EQ(result.status, 0) << result.output;
        const auto report = AwaitReport();
        ASSERT_TRUE(report);
        EXPECT_TRUE(SameFile(report->program, run_ / row.program)) << report->program;
        RemoveProgram(run_ / row.program);
    }
}

TEST_F(Launcher, NoDatabaseSystemRecordStartsTheEmptyName) {
    // Every record has a section, a key other than DB_SYSTEM and number 1.
    tree_.Write("Files/kalverion.ini", ";S;\n1;KEY;" + EncipherHexValue("ABC") + "\n");
    InstallVariant("VESTROPA_.EXE");
    ASSERT_EQ(Launch({"1", "2", "3"}).status, 0);
    const auto report = AwaitReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(SameFile(report->program, run_ / "VESTROPA_.EXE"));
}

TEST_F(Launcher, StartsNothingThatIsNotAProgramFileInTheWorkingDirectory) {
    const struct {
        std::string what;
        std::string dbSystem;
    } rows[] = {
        {"missing", "ABC"},
        {"only on the search path", "ONPATH"},
        {"only beside the launcher", "BESIDE"},
        {"a directory of the name", "DIR"},
        {"a name with a separator", "sub/X"},
        {"a name leaving the directory", "/../../bin/X"},
        {"a name with a control character", "A\tB"},
        // Named like a program, executable on POSIX, but nothing the system
        // can run: explain (in Launch) must not promise a start.
        {"a text file", "TEXT"},
        {"a program image cut short", "STUB"},
#ifndef _WIN32
        {"a script whose interpreter is missing", "SCRIPT"},
        {"a name with a backslash", "sub\\X"},
        {"a name with a colon", "C:X"},
        {"a file that is not executable", "NOEXEC"},
        {"a program image for another machine", "MACHINE"},
        {"a script whose interpreter is a directory", "DIRSCRIPT"},
        {"a script whose first line lacks the \"!\"", "COMMENT"},
#endif
    };
    const fs::path bin = tree_ / "bin";
    InstallVariant("VESTROPA_ONPATH.EXE", bin);
    InstallVariant("VESTROPA_BESIDE.EXE", bin);
    InstallVariant("VESTROPA_X.EXE", bin);
    fs::copy_file(VESTROPA_LAUNCHER, bin / fs::path(VESTROPA_LAUNCHER).filename());
    fs::create_directories(run_ / "VESTROPA_DIR.EXE");
    InstallVariant("VESTROPA_sub/X.EXE");
    tree_.Write("work/run/VESTROPA_A\tB.EXE", "");
    for (const auto& [name, bytes] :
         {std::pair{"TEXT", std::string("not a program\n")}, std::pair{"STUB", std::string("MZ\x90\0\3\0\0\0", 8)},
          std::pair{"SCRIPT", std::string("#!/nonexistent/sh\nexit 0\n")}}) {
        fs::permissions(tree_.Write("work/run/VESTROPA_" + std::string(name) + ".EXE", bytes), fs::perms::owner_all,
                        fs::perm_options::add);
    }
#ifndef _WIN32
    InstallVariant("VESTROPA_sub\\X.EXE");
    InstallVariant("VESTROPA_C:X.EXE");
    fs::permissions(InstallVariant("VESTROPA_NOEXEC.EXE"),
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::remove);
    // The variant program's own image for a machine no system has: the high
    // byte of its machine number (byte 19) set to 0xFF.
    std::string image = ReadFileBytes(VESTROPA_VARIANT_PROGRAM);
    image[19] = '\xFF';
    for (const auto& [name, bytes] : {std::pair{"MACHINE", image}, std::pair{"DIRSCRIPT", std::string("#!/\nexit 0\n")},
                                      std::pair{"COMMENT", std::string("# /bin/sh\nexit 0\n")}}) {
        fs::permissions(tree_.Write("work/run/VESTROPA_" + std::string(name) + ".EXE", bytes), fs::perms::owner_all,
                        fs::perm_options::add);
    }
#endif
    const std::string launcherBeside = (bin / fs::path(VESTROPA_LAUNCHER).filename()).string();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        WriteDefaultConfig(row.dbSystem);
        const ProcessResult result = Launch({"1", "2", "3"}, {"PATH=" + bin.string()}, launcherBeside);
        EXPECT_EQ(result.status, 99);
        EXPECT_EQ(result.output, kNotStarted);
        EXPECT_FALSE(fs::exists(Report()));
    }
}

#ifndef _WIN32
// The system takes blanks and tabs alike around the interpreter of a "#!"
// line, and so must explain.
TEST_F(Launcher, StartsScriptsWhoseInterpreterRuns) {
    for (const std::string line : {"#!/bin/sh", "#! /bin/sh", "#!\t/bin/sh", "#!/bin/sh -e", "#!/bin/sh\t-e"}) {
        SCOPED_TRACE(line);
        WriteDefaultConfig("SCRIPT");
        fs::permissions(tree_.Write("work/run/VESTROPA_SCRIPT.EXE", line + "\nexit 0\n"), fs::perms::owner_all,
                        fs::perm_options::add);
        EXPECT_EQ(Launch({"1", "2", "3"}).status, 0);
    }
}
#endif

#ifndef _WIN32
// explain judges a program file as the kernel does: it neither promises a
// start the launcher then fails nor denies one the launcher makes (Launch
// compares them for every row). The files are the variant program's own
// image with one thing changed, crafted images and scripts.
TEST_F(Launcher, StartsWhatTheKernelStartsAndNothingElse) {
    const std::string image = ReadFileBytes(VESTROPA_VARIANT_PROGRAM);
    const auto entry = program_images::InterpreterEntry(image);
    if (!entry) GTEST_SKIP() << "the variant program is linked statically: it has no program interpreter";
    const std::string loader = image.substr(entry->first, entry->second - 1);
    // The image with another program interpreter; one named relative to
    // the working directory is looked for there.
    const auto interpreted = [&](const std::string& name) { return program_images::WithInterpreter(image, name); };
    const auto patched = [&](std::size_t at, char byte) {
        std::string changed = image;
        changed[at] = byte;
        return changed;
    };
    fs::copy_file(loader, run_ / "L");
    fs::copy_file(loader, run_ / "N");
    fs::permissions(run_ / "N", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(run_ / "D");
    tree_.Write("work/run/T", "not a program\n");
    fs::permissions(run_ / "T", fs::perms::owner_all);
    tree_.Write("work/run/W", "#!/bin/sh\nexec \"$@\"\n");
    fs::permissions(run_ / "W", fs::perms::owner_all);
    tree_.Write("work/run/I", program_images::X86ExitImage());
    fs::permissions(run_ / "I", fs::perms::owner_all);
    ASSERT_EQ(mkfifo((run_ / "VESTROPA_FIFO.EXE").c_str(), 0755), 0);
    fs::create_symlink("VESTROPA_LOOP.EXE", run_ / "VESTROPA_LOOP.EXE");
    fs::create_symlink("/dev/null", run_ / "Z");
    // Program headers at 2^64 - 256: an offset past the largest a file has,
    // which the kernel's read refuses.
    std::string farHeaders = image;
    farHeaders.replace(32, 8, std::string("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8));
    const struct {
        std::string what;
        std::string name;   // the database system
        std::string bytes;  // the program file; none: made above
        int status;         // -1: whichever explain predicts
    } rows[] = {
        {"a class byte of 0", "CLASS", patched(4, '\0'), 0},
        {"a class byte of 32-bit", "CLASS32", patched(4, '\1'), 0},
        {"a byte-order byte of big-endian", "ORDER", patched(5, '\2'), 0},
        {"a program interpreter that does not exist", "NOLOADER", interpreted("/nonexistent/ld.so"), 99},
        {"a program interpreter named relative to the working directory", "RELATIVE", interpreted("./L"), 0},
        {"a program interpreter that is not executable", "NOEXECLOADER", interpreted("./N"), 99},
        {"a program interpreter that is a directory", "DIRLOADER", interpreted("./D"), 99},
        {"a program interpreter that is no image", "TEXTLOADER", interpreted("./T"), 99},
        {"a program interpreter that is a link to /dev/null", "NULLLOADER", interpreted("./Z"), 99},
        {"program headers at an offset past the largest", "FARHEADERS", farHeaders, 99},
        {"a script whose #! line ends with CR LF", "CRLF", "#!/bin/sh\r\nexit 0\r\n", 99},
        {"a script whose interpreter is a script", "NESTED", "#!./W /bin/true\n", 0},
        {"a Windows program image", "WINDOWS", program_images::PeImage(program_images::PeShape()), 99},
        // Started where the kernel has the 32-bit x86 (or x32) loader, else
        // not: explain asks the kernel, as the launcher's start does.
        {"a static 32-bit x86 program", "X86", program_images::X86ExitImage(), -1},
        {"a script whose interpreter is a static 32-bit x86 program", "X86SCRIPT", "#!./I\n", -1},
        {"a static x32 program", "X32", program_images::X86ExitImage(true), -1},
        {"a FIFO", "FIFO", "", 99},
        {"a link loop", "LOOP", "", 99},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path program = run_ / ("VESTROPA_" + row.name + ".EXE");
        if (!row.bytes.empty()) {
            tree_.Write(program.lexically_relative(tree_.root()).string(), row.bytes);
            fs::permissions(program, fs::perms::owner_all);
        }
        WriteDefaultConfig(row.name);
        const ProcessResult result = Launch({"1", "2", "3"});
        if (row.status >= 0) {
            EXPECT_EQ(result.status, row.status);
        }
        // A started copy of the variant program reports; wait for it, so
        // that it does not outlive the tree.
        if (result.status == 0 && row.bytes.size() == image.size()) {
            EXPECT_TRUE(AwaitReport());
        }
    }
}
#endif

#ifdef _WIN32
// explain judges a program file as CreateProcessW does (Launch compares
// them for every row). The files are the variant program's own image with
// one field of its headers changed.
TEST_F(Launcher, StartsWhatWindowsStartsAndNothingElse) {
    using program_images::PeField;
    const std::string image = ReadFileBytes(VESTROPA_VARIANT_PROGRAM);
    std::string dosProgram = "MZ";
    dosProgram.resize(0x80, '\0');
    const struct {
        std::string what;
        std::string name;
        std::string bytes;
        int status;
    } rows[] = {
        {"a GUI program", "GUI", WithPeField(image, PeField::kSubsystem, 2), 0},
        {"a DLL", "DLL", WithPeField(image, PeField::kCharacteristics, 0x2022), 99},
        {"an image for ARM64", "ARM64", WithPeField(image, PeField::kMachine, 0xAA64), 99},
        // The 64-bit optional header does not go with x86.
        {"an image for x86", "X86", WithPeField(image, PeField::kMachine, 0x014C), 99},
        {"a native program", "NATIVE", WithPeField(image, PeField::kSubsystem, 1), 99},
        {"a DOS program", "DOS", dosProgram, 99},
        // Started where this Windows has its 32-bit part (WOW64), else not:
        // explain asks Windows, as the launcher's start does.
        {"a 32-bit x86 console program", "X86CONSOLE", program_images::X86ConsoleImage(), -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        tree_.Write("work/run/VESTROPA_" + row.name + ".EXE", row.bytes);
        WriteDefaultConfig(row.name);
        if (row.name == "NATIVE" && RunningUnderWine()) {
            // Wine starts an image of the native subsystem, which Windows
            // refuses ("cannot be run in Win32 mode"): explain judges as
            // Windows does.
            EXPECT_EQ(RunTool("explain", {"1", "2", "3"}).status, 99);
            continue;
        }
        const ProcessResult result = Launch({"1", "2", "3"});
        if (row.status >= 0) {
            EXPECT_EQ(result.status, row.status);
        }
        if (result.status == 0 && row.bytes.size() == image.size()) {
            EXPECT_TRUE(AwaitReport());
        }
    }
}
#endif

TEST_F(Launcher, HandsOverArgumentsWithBlanksTabsQuotesAndEmptyOnes) {
    WriteDefaultConfig("ABC");
    InstallVariant("VESTROPA_ABC.EXE");
    const std::vector<std::vector<std::string>> lists = {
        {"", "kalverion.ini", ""},
        {"two words", "x", "tab\there", "\"quoted\"", "back\\slash\\", "a\\\"b", "*", " ", ""},
        // Backslashes before a quote and at the end of an argument that
        // needs quotes on a Windows command line.
        {"a\\\\\" b", "x", "dir with blank\\", "end\\\\ ", "\\\"", "\t"},
    };
    tree_.Write("work/run/kalverion.ini", RecordFile("ABC"));
    // The launcher started under a path with a blank, too.
    const fs::path launcherWithBlank = tree_ / "launcher dir" / fs::path(VESTROPA_LAUNCHER).filename();
    fs::create_directories(launcherWithBlank.parent_path());
    fs::copy_file(VESTROPA_LAUNCHER, launcherWithBlank);
    for (const std::string& launcher : {std::string(VESTROPA_LAUNCHER), launcherWithBlank.string()}) {
        for (const auto& arguments : lists) {
            SCOPED_TRACE(launcher);
            ASSERT_EQ(Launch(arguments, {}, launcher).status, 0);
            const auto report = AwaitReport();
            ASSERT_TRUE(report);
            std::vector<std::string> expected = {launcher};
            expected.insert(expected.end(), arguments.begin(), arguments.end());
            if (arguments[1] != "kalverion.ini") expected[2] = kDefaultConfigArgument;
            EXPECT_EQ(report->arguments, expected);
        }
    }
}

TEST_F(Launcher, UsesALongConfigurationPathWhole) {
    std::string directory = "work/run";
    for (int i = 0; i < 4; ++i) directory += "/directory_with_a_rather_long_name_" + std::to_string(i);
    const fs::path config = tree_.Write(directory + "/kalverion.ini", RecordFile("LONG"));
    InstallVariant("VESTROPA_LONG.EXE");
    const std::string argument = config.string();
    ASSERT_GT(argument.size(), 127u);

    ASSERT_EQ(Launch({"1", argument, "3"}).status, 0);
    const auto report = AwaitReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->arguments.at(2), argument);
    EXPECT_TRUE(HoldsOpen(*report, config));
}

// The variant program holds back its report until the test says go; the
// launcher has ended before that, so it cannot have waited for its child.
TEST_F(Launcher, EndsWithoutWaitingForTheVariantProgram) {
    WriteDefaultConfig("ABC");
    InstallVariant("VESTROPA_ABC.EXE");
    const fs::path go = tree_ / "go";

    const ProcessResult result = Launch({"1", "2", "3"}, {"VESTROPA_VARIANT_WAIT_FOR=" + go.string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(fs::exists(Report())) << "the variant program finished before the launcher ended";

    tree_.Write("go", "");
    EXPECT_TRUE(AwaitReport()) << "the variant program never reported";
}

}  // namespace
