// A secret's value stays off the screen: every listing and report masks it
// unless --show-secrets asks for it; get, which names the record, prints it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifndef _WIN32
#include <stdlib.h>
#endif

#include "tests/unit/config_tool/commands/tool_fixture.h"

namespace {

using namespace tool_test;
namespace fs = std::filesystem;

constexpr char kSecret[] = "Tr0ub4dor&3";

// A product's file with a password beside the database system.
std::string FileWithPassword() {
    return SampleFile("MSSQL") + ";DATABASE;\r\n5;DB_PASSWORD;" + EncipherHexValue(kSecret) + "\r\n";
}

// Neither the value nor its encipherment (the key is no secret) shows.
void ExpectNoSecret(const ToolResult& result, const std::string& what) {
    for (const std::string& shown : {std::string(kSecret), EncipherHexValue(kSecret)}) {
        EXPECT_EQ(result.out.find(shown), std::string::npos) << what << ":\n" << result.out;
        EXPECT_EQ(result.err.find(shown), std::string::npos) << what << ":\n" << result.err;
    }
}

TEST(SecretMasking, ListingsMaskASecretUnlessAsked) {
    TempTree tree;
    const std::string file = tree.Write("kalverion.ini", FileWithPassword()).string();
    const struct {
        std::vector<std::string> arguments;
        const char* masked;  // how the mask shows
    } rows[] = {
        {{"show", file}, "key 'DB_PASSWORD', value ********\n"},
        {{"show", file, "--json"}, R"("key":"DB_PASSWORD","hexValue":null,"value":null,"masked":true,)"},
        {{"set", file, "--key", "DB_PASSWORD", "--dry-run", "--", kSecret},
         "old value: ********\nnew value: ********\n"},
        {{"set", file, "--key", "DB_PASSWORD", "--json", "--dry-run", "--", "other"},
         R"("key":"DB_PASSWORD","hexValue":null,"value":null,"masked":true,"launchersRecord":false},"newValue":null,)"},
    };
    for (const auto& row : rows) {
        const std::string what = testing::PrintToString(row.arguments);
        const ToolResult masked = RunTool(row.arguments);
        EXPECT_EQ(masked.status, 0) << what << masked.err;
        ExpectNoSecret(masked, what);
        EXPECT_NE(masked.out.find(Shell(row.masked)), std::string::npos) << what << ":\n" << masked.out;
        // Before "--" where there is one.
        std::vector<std::string> shown = row.arguments;
        shown.insert(std::find(shown.begin(), shown.end(), std::string("--")), "--show-secrets");
        const ToolResult asked = RunTool(shown);
        EXPECT_NE(asked.out.find(kSecret), std::string::npos) << what << ":\n" << asked.out;
    }
    // get names the record: it prints the value.
    EXPECT_EQ(RunTool({"get", file, "--key", "DB_PASSWORD"}).out, std::string(kSecret) + "\n");
    EXPECT_NE(RunTool({"get", file, "--key", "DB_PASSWORD", "--json"}).out.find(kSecret), std::string::npos);
    // Other values show as they are.
    EXPECT_NE(RunTool({"show", file}).out.find(Shell("key 'DB_NAME', value 'KALV'")), std::string::npos);
}

// Where the launcher's own record is a secret, the database system and the
// program named after it would tell it.
TEST(SecretMasking, CheckMasksTheLaunchersRecordWhenItIsASecret) {
    TempTree tree;
    const std::string file =
        tree.Write("kalverion.ini", ";A;\n0;API_TOKEN;" + EncipherHexValue(kSecret) + "\n" + SampleFile("MSSQL"))
            .string();
    const ToolResult text = RunTool({"check", file});
    ExpectNoSecret(text, "check");
    EXPECT_NE(text.out.find("database system: ********, variant program ********\n"), std::string::npos) << text.out;
    const ToolResult json = RunTool({"check", file, "--json"});
    ExpectNoSecret(json, "check --json");
    EXPECT_NE(json.out.find(R"("variantProgram":{"name":null})"), std::string::npos) << json.out;
    EXPECT_NE(RunTool({"check", file, "--show-secrets"}).out.find(kSecret), std::string::npos);
}

// A secret that names no program, written by request: the report says what
// the warning says, and claims no program it hides.
TEST(SecretMasking, SetsReportOnAMaskedRecordAgreesWithItsWarnings) {
    TempTree tree;
    const std::string file =
        tree.Write("kalverion.ini", ";A;\n0;API_TOKEN;" + EncipherHexValue(kSecret) + "\n" + SampleFile("MSSQL"))
            .string();
    const ToolResult set = RunTool({"set", file, "--allow-no-program", "LEAK/x"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_NE(set.err.find("the launcher starts nothing"), std::string::npos) << set.err;
    EXPECT_NE(set.out.find("\nthe launcher starts nothing: the database system names no program (before: ********)\n"),
              std::string::npos)
        << set.out;
    EXPECT_EQ(set.out.find("the launcher starts: "), std::string::npos) << set.out;
    EXPECT_EQ(set.out.find("LEAK"), std::string::npos) << set.out;
    EXPECT_EQ(set.err.find("LEAK"), std::string::npos) << set.err;
}

#ifndef _WIN32
// A pattern of VESTROPA_SECRET_KEYS that cannot mean what it looks like is
// named, not dropped without a word; the others still count.
TEST(SecretMasking, WarnsOfAPatternWithABracketStandingForItself) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    setenv("VESTROPA_SECRET_KEYS", "[, DB_N*", 1);
    const ToolResult show = RunTool({"show", file.string()});
    unsetenv("VESTROPA_SECRET_KEYS");
    EXPECT_EQ(show.err,
              "vestropa-config: warning: VESTROPA_SECRET_KEYS: the pattern '[' holds a \"[\" without its \"]\", which "
              "stands for itself: it names only keys that hold a \"[\" there\n");
    EXPECT_NE(show.out.find("key 'DB_NAME', value ********"), std::string::npos) << show.out;
}

// Under --json the same pattern is a note of every command's output, and
// only of the run that was given it.
TEST(SecretMasking, APatternThatMeansOtherwiseIsANoteInJson) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    const std::string path = file.string();
    const struct {
        std::string pattern;
        std::vector<std::string> arguments;
        std::string problem;
    } rows[] = {
        {"[", {"show", path}, "unclosedBracket"},
        {"[", {"check", path}, "unclosedBracket"},
        {"[", {"get", path}, "unclosedBracket"},
        {"[", {"set", "--dry-run", path, "ABC"}, "unclosedBracket"},
        {"[", {"add", "--dry-run", path, "--section", "S", "--key", "K", "--number", "1", "V"}, "unclosedBracket"},
        {"[", {"remove", "--dry-run", path, "--key", "DB_NAME"}, "unclosedBracket"},
        {"[", {"explain", "1", path, "3"}, "unclosedBracket"},
        {"DB_\xE6\x97\xA5*", {"show", "--code-page", "1252", path}, "notInCodePage"},
    };
    const std::string note = R"("kind":"secretKeyPattern","line":null,"lastLine":null,"count":1,"problem":{"kind":")";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments[0] + " " + row.problem);
        setenv("VESTROPA_SECRET_KEYS", row.pattern.c_str(), 1);
        std::vector<std::string> arguments = row.arguments;
        arguments.insert(arguments.begin() + 1, "--json");
        const ToolResult result = RunTool(arguments);
        unsetenv("VESTROPA_SECRET_KEYS");
        EXPECT_NE(result.out.find(note + row.problem + "\"}"), std::string::npos) << result.out;
        const ToolResult after = RunTool(arguments);
        EXPECT_EQ(after.out.find("secretKeyPattern"), std::string::npos) << after.out;
    }
}
#endif

}  // namespace
