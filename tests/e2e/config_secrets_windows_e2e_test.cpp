// Masking keeps a secret off the screen; only the file's permissions keep
// it from other users. check tells where an access entry lets every user
// read a file of secrets. Windows builds only.

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "tests/e2e/product_tree.h"
#include "tests/support/wine_win32.h"

namespace {

// Gives `file` a list of its own (none passed on from its directory) that
// lets this user do anything and, where `reader` is given, that group read.
// False where the system did not take it.
bool SetReaders(const fs::path& file, const wchar_t* reader) {
    std::vector<EXPLICIT_ACCESS_W> entries(1);
    BuildExplicitAccessWithNameW(&entries[0], const_cast<wchar_t*>(L"CURRENT_USER"), GENERIC_ALL, SET_ACCESS,
                                 NO_INHERITANCE);
    PSID group = nullptr;
    if (reader != nullptr) {
        if (ConvertStringSidToSidW(reader, &group) == 0) return false;
        entries.emplace_back();
        entries.back().grfAccessPermissions = GENERIC_READ;
        entries.back().grfAccessMode = SET_ACCESS;
        entries.back().grfInheritance = NO_INHERITANCE;
        BuildTrusteeWithSidW(&entries.back().Trustee, group);
    }
    PACL list = nullptr;
    bool set = SetEntriesInAclW(static_cast<ULONG>(entries.size()), entries.data(), nullptr, &list) == ERROR_SUCCESS;
    std::wstring path = file.wstring();
    set = set && SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                       DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                       nullptr, list, nullptr) == ERROR_SUCCESS;
    if (list != nullptr) LocalFree(list);
    if (group != nullptr) LocalFree(group);
    return set;
}

class ConfigSecretsWindows : public Launcher {};

// Each group every user belongs to, by an entry that lets it read; none
// where the list lets this user alone in.
TEST_F(ConfigSecretsWindows, CheckNotesAFileOfSecretsEveryUserMayRead) {
    // Measured: Wine keeps no access list of a file's own. It reports one
    // made from the host's mode bits (the read bit for others as an entry
    // for Everyone), and a list given to a file is not kept: Wine sets mode
    // bits of its own making instead (0775 for this user alone). The lists
    // below cannot be seen there.
    if (RunningUnderWine()) GTEST_SKIP() << "Wine keeps no access list of a file's own";
    const std::string secret = RecordFile("MSSQL") + ";DATABASE;\n5;DB_PASSWORD;" + EncipherHexValue("pw") + "\n";
    int made = 0;
    const struct {
        const wchar_t* reader;  // a well-known group's SID
        const char* problem;    // null: no note
    } rows[] = {
        {L"S-1-1-0", "everyone"},
        {L"S-1-5-32-545", "users"},
        {L"S-1-5-11", "authenticatedUsers"},
        {nullptr, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.problem != nullptr ? row.problem : "this user alone");
        const fs::path config = tree_.Write("Files" + std::to_string(++made) + "/kalverion.ini", secret);
        ASSERT_TRUE(SetReaders(config, row.reader));
        const ProcessResult check = RunTool("check", {config.string()}, {"--json"});
        EXPECT_EQ(check.status, 0) << check.output;
        const std::size_t note = check.output.find(R"("kind":"secretReadable")");
        if (row.problem == nullptr) {
            EXPECT_EQ(note, std::string::npos) << check.output;
        } else {
            EXPECT_NE(
                check.output.find(R"("kind":"secretReadable","line":9,"lastLine":9,"count":1,"problem":{"kind":")" +
                                  std::string(row.problem)),
                std::string::npos)
                << check.output;
        }
    }
}

}  // namespace
