// Masking keeps a secret off the screen; only the file's permissions keep
// it from other users. check tells where they do not. POSIX builds only.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/product_tree.h"

namespace {

class ConfigSecretsPosix : public Launcher {
protected:
    fs::path config_ = WriteDefaultConfig("MSSQL");

    ProcessResult RunShell(const std::string& command) const {
        return RunProcess("/bin/sh", {"sh", "-c", command, VESTROPA_CONFIG_TOOL, config_.string()}, run_.string());
    }
};

// A note of its own kind, with who may read the file, for a file that holds
// a secret and that someone beyond its owner and group may read; the file
// stays usable. Nothing for a file without secrets, or one only its owner
// and group may read.
TEST_F(ConfigSecretsPosix, CheckNotesAFileOfSecretsOthersMayRead) {
    const std::string secret = RecordFile("MSSQL") + ";DATABASE;\n5;DB_PASSWORD;" + EncipherHexValue("pw") + "\n";
    const bool lists = RunShell("setfacl -m u:nobody:r \"$1\" && setfacl -b \"$1\"").status == 0;
    const struct {
        const char* what;
        bool holdsSecret;
        std::string setUp;
        const char* problem;  // null: no note
        bool needsList;
    } rows[] = {
        {"a secret, 0644", true, "chmod 0644 \"$1\"", "others", false},
        {"a secret, 0604", true, "chmod 0604 \"$1\"", "others", false},
        {"a secret, 0640", true, "chmod 0640 \"$1\"", nullptr, false},
        {"a secret, 0600", true, "chmod 0600 \"$1\"", nullptr, false},
        {"no secret, 0644", false, "chmod 0644 \"$1\"", nullptr, false},
        {"a secret, a user's entry", true, "chmod 0640 \"$1\" && setfacl -m u:nobody:r \"$1\"", "namedUser", true},
        {"a secret, a group's entry", true, "chmod 0640 \"$1\" && setfacl -m g:65534:r \"$1\"", "namedGroup", true},
        {"a secret, an entry the mask keeps out", true, "setfacl -m u:nobody:r \"$1\" && chmod 0600 \"$1\"", nullptr,
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsList && !lists) continue;
        tree_.Write("Files/kalverion.ini", row.holdsSecret ? secret : RecordFile("MSSQL"));
        ASSERT_EQ(RunShell("setfacl -b \"$1\" 2>/dev/null; " + row.setUp).status, 0);
        const ProcessResult json = RunTool("check", {config_.string()}, {"--json"});
        EXPECT_EQ(json.status, 0) << json.output;
        const ProcessResult text = RunTool("check", {config_.string()});
        const std::size_t note = json.output.find(R"("kind":"secretReadable")");
        if (row.problem == nullptr) {
            EXPECT_EQ(note, std::string::npos) << json.output;
            EXPECT_EQ(text.output.find("holds a secret"), std::string::npos) << text.output;
            continue;
        }
        EXPECT_NE(json.output.find(R"("kind":"secretReadable","line":9,"lastLine":9,"count":1,"problem":{"kind":")" +
                                   std::string(row.problem) + "\"}"),
                  std::string::npos)
            << json.output;
        EXPECT_NE(text.output.find("note: line 9 starts a record that holds a secret (key 'DB_PASSWORD'), and "),
                  std::string::npos)
            << text.output;
    }
}

}  // namespace
