// Values that do not stand on the command line: set and encipher take them
// from standard input (a pipe here, on Windows under Wine too).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/product_tree.h"

namespace {

class ConfigSecrets : public Launcher {
protected:
    fs::path config_ = WriteDefaultConfig("MSSQL");

    ProcessResult RunWithInput(const std::vector<std::string>& arguments, const std::string& input) const {
        std::vector<std::string> argv = {VESTROPA_CONFIG_TOOL};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProcessWithInput(VESTROPA_CONFIG_TOOL, argv, run_.string(), input);
    }

    ProcessResult RunWithEnvironment(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment) const {
        std::vector<std::string> argv = {VESTROPA_CONFIG_TOOL};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ProcessResult result = RunProcess(VESTROPA_CONFIG_TOOL, argv, run_.string(), environment);
        const std::string json = JsonCommandOf(arguments);
        if (!json.empty()) KeepJsonOutput(json, result.output);
        return result;
    }
};

// The built-in rule in the real program, and an administrator's own
// patterns from the environment joining it.
TEST_F(ConfigSecrets, ShowMasksTheKeysOfTheRuleAndOfVestropaSecretKeys) {
    const std::string secret = "s3cr3t";
    std::string file = RecordFile("MSSQL");
    for (const char* key : {"DB_PASSWORT", "SQL_PW", "CONNECTION_STRING", "LDAP_BIND_DN"}) {
        file += std::string(";DATABASE;\n9;") + key + ";" + EncipherHexValue(secret) + "\n";
    }
    tree_.Write("Files/kalverion.ini", file);
    const auto masked = [&](const ProcessResult& result) {
        std::vector<std::string> keys;
        for (std::size_t at = result.output.find("\"key\":\""); at != std::string::npos;
             at = result.output.find("\"key\":\"", at + 1)) {
            const std::size_t begin = at + 7;
            const std::string key = result.output.substr(begin, result.output.find('"', begin) - begin);
            if (result.output.compare(result.output.find("\"masked\":", begin) + 9, 4, "true") == 0) {
                keys.push_back(key);
            }
        }
        return keys;
    };
    const std::vector<std::string> show = {"show", config_.string(), "--json"};
    const ProcessResult plain = RunWithEnvironment(show, {});
    EXPECT_EQ(masked(plain), (std::vector<std::string>{"DB_PASSWORT", "SQL_PW", "CONNECTION_STRING"}));
    const ProcessResult own = RunWithEnvironment(show, {"VESTROPA_SECRET_KEYS=ldap_bind*, *_NOTHING"});
    EXPECT_EQ(masked(own), (std::vector<std::string>{"DB_PASSWORT", "SQL_PW", "CONNECTION_STRING", "LDAP_BIND_DN"}));
    EXPECT_EQ(own.output.find(secret), std::string::npos) << own.output;
#ifndef _WIN32
    // A pattern is compared in the file's code page, the one --code-page
    // chooses too: "GRÜN*" matches the code page 1252 key "GR\xDCN_DB". (The
    // Windows runner hands its environment over in the ANSI code page, which
    // may lack the character: code page 932 does.)
    tree_.Write("Files/kalverion.ini", file + ";DATABASE;\n9;GR\xDCN_DB;" + EncipherHexValue(secret) + "\n");
    const ProcessResult chosen = RunWithEnvironment({"show", config_.string(), "--json", "--code-page", "1252"},
                                                    {"VESTROPA_SECRET_KEYS=GR\xC3\x9CN*"});
    EXPECT_EQ(masked(chosen),
              (std::vector<std::string>{"DB_PASSWORT", "SQL_PW", "CONNECTION_STRING", "GR\xC3\x9CN_DB"}));
#endif
}

// cmd's `echo MSSQL | vestropa-config set ... --stdin` hands over "MSSQL ":
// on the launcher's record a name no program has, refused with where the
// blank comes from; on another record a warning.
TEST_F(ConfigSecrets, SaysWhereABlankAtTheEndOfStandardInputComesFrom) {
    const std::string before = ReadFileBytes(config_);
    const ProcessResult refused = RunWithInput({"set", config_.string(), "--stdin"}, "ORACLE \r\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("the database system ends with a blank"), std::string::npos) << refused.output;
    EXPECT_EQ(ReadFileBytes(config_), before);
    const ProcessResult warned = RunWithInput({"set", config_.string(), "--key", "DB_NAME", "--stdin"}, "KALV \r\n");
    EXPECT_EQ(warned.status, 0) << warned.output;
    EXPECT_NE(warned.output.find("warning: the value ends with a blank"), std::string::npos) << warned.output;
    for (const ProcessResult* result : {&refused, &warned}) {
#ifdef _WIN32
        EXPECT_NE(result->output.find("`echo X| vestropa-config ...` does not"), std::string::npos) << result->output;
#else
        EXPECT_EQ(result->output.find("cmd"), std::string::npos) << result->output;
#endif
    }
}

#ifndef _WIN32
// --json changes what is written, never what is read: the same UTF-8 on
// standard input stores the same bytes of the file's code page. (Windows:
// WindowsText.StandardInputReadsTheSameWithJson, in the console's code page.)
TEST_F(ConfigSecrets, StandardInputReadsTheSameWithJson) {
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json);
        ASSERT_EQ(RunTool("set", {config_.string(), "OTHER"}, {"--key", "DB_NAME"}).status, 0);
        std::vector<std::string> arguments = {"set",         config_.string(), "--key",  "DB_NAME",
                                              "--code-page", "1252",           "--stdin"};
        if (json) arguments.push_back("--json");
        const ProcessResult set = RunWithInput(arguments, "\xC3\x84RGER\n");
        EXPECT_EQ(set.status, 0) << set.output;
        EXPECT_NE(ReadFileBytes(config_).find(";DB_NAME;" + EncipherHexValue("\xC4RGER") + "\n"), std::string::npos);
    }
}
#endif

TEST_F(ConfigSecrets, SetAndEncipherTakeTheValueFromStandardInput) {
    // One line, its line end dropped, whichever it is.
    for (const std::string input : {"Tr0ub4dor&3", "Tr0ub4dor&3\n", "Tr0ub4dor&3\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(input));
        const ProcessResult set =
            RunWithInput({"set", config_.string(), "--key", "DB_NAME", "--stdin", "--show-secrets"}, input);
        EXPECT_EQ(set.status, 0) << set.output;
        std::string expected = "Tr0ub4dor&3";
        expected += kLineEnd;
        EXPECT_EQ(RunTool("get", {config_.string()}, {"--key", "DB_NAME"}).output, expected);
        const ProcessResult encipher = RunWithInput({"encipher", "--stdin"}, input);
        EXPECT_EQ(encipher.output, EncipherHexValue("Tr0ub4dor&3") + kLineEnd);
    }
    const std::string before = ReadFileBytes(config_);
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        int status;
        const char* said;
    } refused[] = {
        {{"set", config_.string(), "--key", "DB_NAME", "--stdin"}, "one\ntwo\n", 1, "more than one line"},
        // With --json the failure is an object on standard output too.
        {{"set", config_.string(), "--key", "DB_NAME", "--stdin", "--json"},
         "one\ntwo\n",
         1,
         R"({"error":{"kind":"inputNotOneLine","file":null,)"},
        {{"set", config_.string(), "--key", "DB_NAME", "--stdin", "VALUE"}, "x\n", 2, "VALUE given twice"},
        // Not a terminal: nobody to ask.
        {{"set", config_.string(), "--key", "DB_NAME"}, "x\n", 2, "standard input is no terminal"},
        {{"encipher"}, "x\n", 2, "no VALUE given"},
        // Input that ends before a line, or an empty line, blanks nothing.
        {{"set", config_.string(), "--key", "DB_NAME", "--stdin"},
         "",
         1,
         "standard input ended before a value; the file is unchanged"},
        {{"set", config_.string(), "--key", "DB_NAME", "--stdin", "--json"},
         "",
         1,
         R"({"error":{"kind":"inputEnded","file":null,)"},
        {{"add", config_.string(), "--section", "DATABASE", "--key", "DB_PASSWORD", "--number", "5", "--stdin"},
         "",
         1,
         "standard input ended before a value; the file is unchanged"},
        {{"set", config_.string(), "--key", "DB_NAME", "--stdin"},
         "\n",
         1,
         "standard input gives an empty line; the file is unchanged (--allow-empty takes it as an empty value)"},
        {{"set", config_.string(), "--key", "DB_NAME", "--stdin", "--json"},
         "\r\n",
         1,
         R"({"error":{"kind":"emptyValue","file":null,)"},
        {{"encipher", "--stdin"}, "", 1, "standard input ended before a value"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const ProcessResult result = RunWithInput(row.arguments, row.input);
        EXPECT_EQ(result.status, row.status) << result.output;
        const std::size_t said = result.output.find(row.said);
        EXPECT_NE(said, std::string::npos) << result.output;
        // Standard error shares the output: the JSON object is its own line,
        // before or after the message (the order is the streams' flushing).
        if (said != std::string::npos && row.said[0] == '{') {
            const std::size_t end = result.output.find('\n', said);
            const std::size_t length = end == std::string::npos ? std::string::npos : end + 1 - said;
            KeepJsonOutput("set", result.output.substr(said, length));
        }
        EXPECT_EQ(ReadFileBytes(config_), before);
    }
    // encipher has no file to leave unchanged.
    EXPECT_EQ(RunWithInput({"encipher", "--stdin"}, "").output.find("unchanged"), std::string::npos);
    // Asked for, an empty line is an empty value; a secret's report says
    // so instead of masking it.
    const ProcessResult empty = RunWithInput({"add", config_.string(), "--section", "DATABASE", "--key", "DB_PASSWORD",
                                              "--number", "5", "--stdin", "--allow-empty"},
                                             "\n");
    EXPECT_EQ(empty.status, 0) << empty.output;
    EXPECT_NE(empty.output.find("value: (empty)"), std::string::npos) << empty.output;
    EXPECT_EQ(RunTool("get", {config_.string()}, {"--key", "DB_PASSWORD"}).output, kLineEnd);
    EXPECT_EQ(RunWithInput({"encipher", "--stdin", "--allow-empty"}, "\n").output,
              EncipherHexValue(std::string(8, '\0')) + kLineEnd);
}

}  // namespace
