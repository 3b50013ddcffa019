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

// A text as the tool quotes it for people, for texts with no other escapes.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
    return quoted + "\"";
}

TEST_F(ConfigToolOnProduct, ExplainTellsEachStepOfAStart) {
    WriteDefaultConfig("MSSQL");
    InstallVariant("VESTROPA_SQLSERVER.EXE");
    const ProcessResult result = RunTool("explain", {"-user", "other.ini", "two words"});
    EXPECT_EQ(result.status, 0);
    for (const std::string& part : std::vector<std::string>{
             "argument 2 \"other.ini\" is replaced by the default: its file name stem \"other\"",
             "configuration file: " + Quoted(kDefaultConfigArgument) + kLineEnd,
             "record: lines 5,6: number 3, section \"DATABASE\", key \"DB_SYSTEM\"" + std::string(kLineEnd) +
                 "  taken for its key",
             "database system: \"MSSQL\", mapped to \"SQLSERVER\"",
             "it exists and can be started",
             "child command line on Windows: " +
                 Quoted(std::string("VESTROPA -user ") + kDefaultConfigArgument + " \"two words\""),
         }) {
        EXPECT_NE(result.output.find(part), std::string::npos) << part << "\nin:\n" << result.output;
    }
}

TEST_F(ConfigToolOnProduct, ExplainNamesAMissingVariantProgram) {
    WriteDefaultConfig("ORACLE");
    const ProcessResult text = RunTool("explain", {"-user", "other.ini", "x"});
    EXPECT_EQ(text.status, 99);
    EXPECT_NE(text.output.find("variant program: \"VESTROPA_ORACLE.EXE\""), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("it does not exist in the current directory"), std::string::npos) << text.output;

    const ProcessResult json = RunTool("explain", {"-user", "other.ini", "x"}, {"--json"});
    EXPECT_EQ(json.status, 99);
    for (const std::string& part : std::vector<std::string>{
             R"("databaseSystem":{"value":"ORACLE","name":"ORACLE","mapped":false})",
             R"("variantProgram":{"name":"VESTROPA_ORACLE.EXE","inCurrentDirectory":true,"path":")",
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

}  // namespace
