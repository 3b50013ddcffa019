// vestropa-config run as a program on the launcher's product trees. (Every
// launcher case in launcher_e2e_test.cpp also checks that "explain"
// predicts its status.)

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "product_tree.h"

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
             // As the Windows launcher builds it, with its own default path.
             std::string("child command line on Windows: ") +
#ifdef _WIN32
                 R"("VESTROPA -user ..\..\Files\kalverion.ini \"two words\"")",
#else
                 R"('VESTROPA -user ..\..\Files\kalverion.ini "two words"')",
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
             R"("databaseSystem":{"value":"ORACLE","name":"ORACLE","mapped":false})",
             R"("variantProgram":{"name":"VESTROPA_ORACLE.EXE","namesFileInCurrentDirectory":true,"path":")",
             R"("exists":false,"startable":false})",
             R"("status":99,"message":"Programm konnte nicht ausgefuehrt werden \n"})",
         }) {
        EXPECT_NE(json.output.find(part), std::string::npos) << part << "\nin:\n" << json.output;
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

TEST_F(ConfigToolOnProduct, FilesThatCannotBeReadEachTellWhy) {
    const fs::path config = WriteDefaultConfig("MSSQL");
    const fs::path files = config.parent_path();
    fs::create_directories(files / "dir");
    const fs::path secret = tree_.Write("Files/secret/kalverion.ini", RecordFile("MSSQL"));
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
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file.string());
        if (!row.user.empty() && !asRoot) continue;
        const ProcessResult result = RunToolAs(row.user, {"get", row.file.string()}, files);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output.rfind("vestropa-config: " + row.file.string() + ": ", 0), 0u) << result.output;
        EXPECT_NE(result.output.find(row.reason), std::string::npos) << result.output;
    }
    // The stranger reads the open file all the same.
    if (asRoot) {
        EXPECT_EQ(RunToolAs(stranger, {"get", config.string()}, files).output, "MSSQL\n");
    }
}
#endif

}  // namespace
