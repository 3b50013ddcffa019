// Every argument and path exactly as the caller gave it. On Windows the
// caller here starts the launcher and vestropa-config through CreateProcessW
// (as Explorer, a shortcut or PowerShell do) and the sample variant program
// reads its UTF-16 command line (wmain): characters outside the ANSI code
// page arrive unchanged, and none is mapped to a look-alike (a fullwidth
// quotation mark or reverse solidus never becomes a real one). On POSIX the
// same cases hand over bytes, which arrive as they are.
//
// The texts are UTF-8 (WTF-8 for a lone surrogate) in this file and in the
// variant program's report.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/launcher/platform.h"
#include "tests/e2e/product_tree.h"
#include "tests/support/file_identity.h"
#include "tests/support/long_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
constexpr char kSeparator[] = "\\";
#else
constexpr char kSeparator[] = "/";
#endif

class WideText : public Launcher {
protected:
    // Writes `bytes` to the file at `relative` (UTF-8) in the tree.
    fs::path WriteAt(const std::string& relative, const std::string& bytes) const {
        fs::path path = tree_.root() / PathOfUtf8(relative);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Puts the sample variant program into the working directory under
    // `name` (UTF-8).
    fs::path InstallVariantNamed(const std::string& name) const {
        fs::path target = run_ / PathOfUtf8(name);
        fs::copy_file(VESTROPA_VARIANT_PROGRAM, target, fs::copy_options::overwrite_existing);
        return target;
    }

    // Runs the launcher through the wide caller in the working directory.
    ProcessResult LaunchWide(const std::vector<std::string>& arguments,
                             const std::string& launcher = VESTROPA_LAUNCHER) const {
        std::vector<std::string> argv = {launcher};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ++launches_;
        return RunProcessWide(launcher, argv, Utf8OfPath(run_), {"VESTROPA_VARIANT_REPORT=" + Utf8OfPath(Report())});
    }

    // Runs vestropa-config through the wide caller: `command`, then after
    // "--" the `operands`. Its output is UTF-8 (--utf8): on Windows the
    // paths it shows hold characters no code page has, which a pipe in a
    // code page would refuse.
    ProcessResult RunToolWide(const std::string& command, const std::vector<std::string>& operands) const {
        std::vector<std::string> argv = {VESTROPA_CONFIG_TOOL, command, "--utf8", "--"};
        argv.insert(argv.end(), operands.begin(), operands.end());
        return RunProcessWide(VESTROPA_CONFIG_TOOL, argv, Utf8OfPath(run_));
    }

    static bool IsFile(const std::string& reported, const fs::path& expected) {
        std::error_code error;
        return fs::equivalent(PathOfUtf8(reported), expected, error);
    }

    // The variant program names the file among those it holds open.
    static bool HoldsOpenByName(const VariantReport& report, const fs::path& file) {
        for (const auto& open : report.openFiles) {
            if (IsFile(open, file)) return true;
        }
        return false;
    }

    // The variant program holds the file open, named or not.
    static bool HoldsOpenFile(const VariantReport& report, const fs::path& file) {
        const std::string identity = FileIdentity(file);
        for (const auto& open : report.openFileIdentities) {
            if (!identity.empty() && open == identity) return true;
        }
        return false;
    }

    // The database-system name `value` (the file's bytes) as the launcher
    // names its program: the ANSI code page's characters on Windows, the
    // bytes on POSIX.
    static std::string ProgramNameFor(const std::string& value) {
        std::string name(PlatformFileTextToInternal(value.data(), value.size(), nullptr), '\0');
        PlatformFileTextToInternal(value.data(), value.size(), name.data());
        return "VESTROPA_" + name + ".EXE";
    }
};

TEST_F(WideText, EveryArgumentArrivesAsTheCallerGaveIt) {
    WriteDefaultConfig("ABC");
    InstallVariant("VESTROPA_ABC.EXE");
    const std::vector<std::vector<std::string>> lists = {
        // Greek, CJK, an emoji (a surrogate pair in UTF-16)
        {"Ωmega", "日本語", "😀", "Ωμέγα 日本"},
        // a combining mark, fullwidth letters, the yen sign
        {"e\xCC\x81", "ＡＢＣ", "¥ 100", "x"},
        // fullwidth quotation marks: no real ones, so no argument splits
        {"a＂ --evil ＂b", "x", "＂", "＂＂"},
        // a fullwidth reverse solidus before a real quote and at the end
        {"dir＼x", "x", "＼\"Ω\"＼", "Ω\\", "Ω ＼"},
        // lone surrogates (WTF-8): even they arrive unchanged
        {"\xED\xA0\x80", "x",
         "a\xED\xB0\x80"
         "b"},
    };
    // The launcher started from a directory outside the code page, too: its
    // own name arrives unchanged as argument 0.
    const fs::path wideLauncher = tree_.root() / PathOfUtf8("Ωμέγα 日本 😀") / fs::path(VESTROPA_LAUNCHER).filename();
    fs::create_directories(wideLauncher.parent_path());
    fs::copy_file(VESTROPA_LAUNCHER, wideLauncher);
    for (const std::string& launcher : {std::string(VESTROPA_LAUNCHER), Utf8OfPath(wideLauncher)}) {
        for (const auto& arguments : lists) {
            SCOPED_TRACE(launcher + ": " + testing::PrintToString(arguments));
            const ProcessResult result = LaunchWide(arguments, launcher);
            ASSERT_EQ(result.status, 0) << result.output;
            EXPECT_EQ(result.output, "");
            const auto report = AwaitReport();
            ASSERT_TRUE(report);
            std::vector<std::string> expected = {launcher};
            expected.insert(expected.end(), arguments.begin(), arguments.end());
            expected[2] = kDefaultConfigArgument;
            EXPECT_EQ(report->arguments, expected);
        }
    }
}

// A look-alike of a separator, a drive or a point is a character of the
// name: the name is not "kalverion.ini", so the default is used. (Through
// the ANSI code page the fullwidth reverse solidus became a real one, and
// "dir\kalverion.ini" was opened.)
TEST_F(WideText, LookAlikesOfSeparatorsSeparateNothing) {
    WriteDefaultConfig("DEFAULT");
    InstallVariant("VESTROPA_DEFAULT.EXE");
    InstallVariant("VESTROPA_KEPT.EXE");
    WriteAt("work/run/dir/kalverion.ini", RecordFile("KEPT"));
    WriteAt("work/run/C/kalverion.ini", RecordFile("KEPT"));
    for (const std::string& argument : {
             std::string("dir＼kalverion.ini"),  // U+FF3C fullwidth reverse solidus
             std::string("dir／kalverion.ini"),  // U+FF0F fullwidth solidus
             std::string("C：kalverion.ini"),    // U+FF1A fullwidth colon
             std::string("kalverion．ini"),      // U+FF0E fullwidth full stop
             std::string("dir¥kalverion.ini"),   // the yen sign
         }) {
        SCOPED_TRACE(argument);
        // A file of exactly that name exists too: it is not opened either.
        WriteAt("work/run/" + argument, RecordFile("KEPT"));
        const ProcessResult result = LaunchWide({"1", argument, "3"});
        ASSERT_EQ(result.status, 0) << result.output;
        const auto report = AwaitReport();
        ASSERT_TRUE(report);
        EXPECT_EQ(Utf8OfPath(PathOfUtf8(report->program).filename()), "VESTROPA_DEFAULT.EXE");
        EXPECT_EQ(report->arguments.at(2), kDefaultConfigArgument);
        EXPECT_TRUE(HoldsOpenByName(*report, tree_ / "Files/kalverion.ini"));
    }
}

TEST_F(WideText, KeepsAConfigurationFileInADirectoryOutsideTheCodePage) {
    WriteDefaultConfig("DEFAULT");
    InstallVariant("VESTROPA_DEFAULT.EXE");
    const fs::path program = InstallVariant("VESTROPA_WIDE.EXE");
    const std::string absolute = Utf8OfPath(tree_.root()) + kSeparator + "😀 e\xCC\x81" + kSeparator + "Kalverion.INI";
    const struct {
        std::string argument;  // argument 2
        std::string file;      // the file, relative to the tree
    } rows[] = {
        {std::string("Ωμέγα 日本") + kSeparator + "kalverion.ini", "work/run/Ωμέγα 日本/kalverion.ini"},
        {absolute, "😀 e\xCC\x81/Kalverion.INI"},
        {std::string("..") + kSeparator + "ＡＢＣ" + kSeparator + "kalverion.ini", "work/ＡＢＣ/kalverion.ini"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.argument);
        const fs::path config = WriteAt(row.file, RecordFile("WIDE"));
        const ProcessResult result = LaunchWide({"-user", row.argument, "x"});
        ASSERT_EQ(result.status, 0) << result.output;
        const auto report = AwaitReport();
        ASSERT_TRUE(report);
        EXPECT_TRUE(IsFile(report->program, program)) << report->program;
        EXPECT_EQ(report->arguments.at(2), row.argument);
        EXPECT_TRUE(HoldsOpenByName(*report, config)) << "the configuration file is not open in the variant program";
        EXPECT_TRUE(HoldsOpenFile(*report, config));

        // vestropa-config takes the same argument the same way.
        const ProcessResult get = RunToolWide("get", {row.argument});
        EXPECT_EQ(get.status, 0) << get.output;
        EXPECT_EQ(get.output, "WIDE" + std::string(kLineEnd));
        EXPECT_EQ(RunToolWide("explain", {"-user", row.argument, "x"}).status, 0);
    }
}

TEST_F(WideText, AMissingConfigurationFileOutsideTheCodePageIsMissing) {
    WriteDefaultConfig("DEFAULT");
    InstallVariant("VESTROPA_DEFAULT.EXE");
    InstallVariant("VESTROPA_KEPT.EXE");
    // The look-alikes the ANSI code page made of the names exist: they must
    // not be opened in their place.
    WriteAt("work/run/Omega/kalverion.ini", RecordFile("KEPT"));
    WriteAt("work/run/ABC/kalverion.ini", RecordFile("KEPT"));
    for (const std::string& argument :
         {std::string("Ωmega") + kSeparator + "kalverion.ini", std::string("ＡＢＣ") + kSeparator + "kalverion.ini",
          std::string("日本語") + kSeparator + "kalverion.ini"}) {
        SCOPED_TRACE(argument);
        const ProcessResult result = LaunchWide({"1", argument, "3"});
        EXPECT_EQ(result.status, 99);
        EXPECT_EQ(result.output, kConfigMissing);
        EXPECT_FALSE(fs::exists(Report()));

        const ProcessResult explain = RunToolWide("explain", {"1", argument, "3"});
        EXPECT_EQ(explain.status, 99) << explain.output;
        const ProcessResult get = RunToolWide("get", {argument});
        EXPECT_NE(get.status, 0) << get.output;
    }
}

// The database-system name is bytes of the file, read in the ANSI code page
// on Windows as CreateProcessA read them: every stored kalverion.ini starts
// the program it started before.
TEST_F(WideText, ReadsTheDatabaseSystemNameInTheAnsiCodePage) {
    for (const std::string& value : {
             std::string("\xC9T\xC9"),  // "ÉTÉ" in code page 1252
             std::string("\xCE\xA9"),   // "Î©" in code page 1252, the UTF-8 of "Ω"
             std::string("A\xE4\xF6\xFC\xDF"),
         }) {
        SCOPED_TRACE(testing::PrintToString(value));
        WriteDefaultConfig(value);
        const std::string name = ProgramNameFor(value);
        const fs::path program = InstallVariantNamed(name);
        // The program of the bytes read as UTF-8, where that is another one,
        // is not started.
        if (name != "VESTROPA_" + value + ".EXE" && value == "\xCE\xA9") InstallVariantNamed("VESTROPA_Ω.EXE");
        const ProcessResult result = LaunchWide({"1", "2", "3"});
        ASSERT_EQ(result.status, 0) << result.output;
        const auto report = AwaitReport();
        ASSERT_TRUE(report);
        EXPECT_TRUE(IsFile(report->program, program)) << report->program;
        RemoveProgram(program);
    }
#ifdef _WIN32
    if (GetACP() == 1252) {
        EXPECT_EQ(ProgramNameFor("\xC9T\xC9"), "VESTROPA_ÉTÉ.EXE");
    }
#endif
}

#ifdef _WIN32
// A caller that starts the launcher through the ANSI code page
// (CreateProcessA): its characters arrive as the same characters.
TEST_F(WideText, AnAnsiCallersCharactersArriveAsTheSameCharacters) {
    if (GetACP() != 1252) GTEST_SKIP() << "written for code page 1252; this system has " << GetACP();
    WriteDefaultConfig("ABC");
    InstallVariant("VESTROPA_ABC.EXE");
    const ProcessResult result = Launch({"\xE9t\xE9", "x", "\xA5 100", "\x80"});
    ASSERT_EQ(result.status, 0) << result.output;
    const auto report = AwaitReport();
    ASSERT_TRUE(report);
    const std::vector<std::string> expected = {VESTROPA_LAUNCHER, "été", kDefaultConfigArgument, "¥ 100", "€"};
    EXPECT_EQ(report->arguments, expected);
}
#endif

// A kept configuration path of more than 260 characters: Windows 10 and
// later open it (both executables' manifests say longPathAware, and the
// system has long paths enabled). The variant program holds it open; it
// is told by its identity, since Wine cannot name a file past 260
// characters (GetFinalPathNameByHandleW fails there).
TEST_F(WideText, UsesAConfigurationPathOfMoreThan260Characters) {
    const fs::path top = tree_.root() / "long";
    // The temporary tree's own removal may not reach that far on Windows.
    struct RemoveAtEnd {
        fs::path path;
        ~RemoveAtEnd() { RemoveTreeAnyLength(path); }
    } removeAtEnd{top};
    fs::path directory = top;
    for (int i = 0; Utf8OfPath(directory).size() < 300; ++i) {
        directory /= PathOfUtf8("directory Ωμέγα " + std::to_string(i) + " of a long path");
    }
    const fs::path config = directory / "kalverion.ini";
    ASSERT_TRUE(WriteFileAnyLength(config, RecordFile("LONG")));
    const fs::path program = InstallVariant("VESTROPA_LONG.EXE");
    const std::string argument = Utf8OfPath(config);
    ASSERT_GT(argument.size(), 260u);

    const ProcessResult result = LaunchWide({"1", argument, "3"});
    switch (LongPathSupport(config)) {
        case LongPaths::kOpened: {
            ASSERT_EQ(result.status, 0) << result.output;
            const auto report = AwaitReport();
            ASSERT_TRUE(report);
            EXPECT_TRUE(IsFile(report->program, program)) << report->program;
            EXPECT_EQ(report->arguments.at(2), argument);
            EXPECT_TRUE(HoldsOpenFile(*report, config)) << "the configuration file is not open in the variant program";
            const ProcessResult get = RunToolWide("get", {argument});
            EXPECT_EQ(get.status, 0) << get.output;
            EXPECT_EQ(get.output, "LONG" + std::string(kLineEnd));
            break;
        }
        case LongPaths::kWindowsSettings:
            // Windows before 10, or long paths not enabled: refused, as
            // Windows documents; the launcher says so.
            EXPECT_EQ(result.status, 99);
            EXPECT_EQ(result.output, kConfigMissing);
            std::cout << "[ NOTE     ] long paths are not enabled on this Windows: the launcher cannot open the file\n";
            break;
        case LongPaths::kWineRefuses:
            // A quirk of Wine, not of the launcher: Windows would open it.
            EXPECT_EQ(result.status, 99);
            EXPECT_EQ(result.output, kConfigMissing);
            std::cout << "[ NOTE     ] Wine refuses a path of more than 260 characters that Windows 10 opens\n";
            break;
    }
}

}  // namespace
