// vestropa-config set on Windows: while variant programs run (each holds
// kalverion.ini open through the launcher's hand-over, without delete
// sharing, so the file cannot be replaced), while another program holds a
// byte-range lock on it, and on the file's own name. Windows builds only.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/product_tree.h"
#include "tests/support/wine_win32.h"

namespace {

// Another program of the installation holding a byte-range lock on a file
// (and the file open without sharing its deletion) while this object
// lives.
class LockHolder {
public:
    LockHolder(const fs::path& file, std::uint64_t offset, std::uint64_t length, const fs::path& signals)
        : ready_(signals / "holder-ready"), go_(signals / "holder-go") {
        holder_ = std::thread([=, this] {
            status_ = RunProcess(VESTROPA_LOCK_HOLDER,
                                 {VESTROPA_LOCK_HOLDER, file.string(), std::to_string(offset), std::to_string(length),
                                  ready_.string(), go_.string()},
                                 signals.string())
                          .status;
        });
        for (int i = 0; i < 3000 && !fs::exists(ready_) && status_ == kRunning; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    ~LockHolder() {
        std::ofstream(go_).put('\n');
        holder_.join();
        fs::remove(ready_);
        fs::remove(go_);
    }

    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Holds() const { return fs::exists(ready_); }

private:
    static constexpr int kRunning = -2;
    fs::path ready_;
    fs::path go_;
    std::atomic<int> status_{kRunning};
    std::thread holder_;
};

class ConfigSetWindows : public Launcher {
protected:
    // vestropa-config's standard output and error together, line ends as
    // line feeds.
    ProcessResult RunToolWithErrors(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), VESTROPA_CONFIG_TOOL);
        ProcessResult result = RunProcessWithErrors(VESTROPA_CONFIG_TOOL, arguments, run_.string());
        std::erase(result.output, '\r');
        return result;
    }
};

// Whether this system renames a file over another in one step
// (SetFileInformationByHandle with FileRenameInfoEx, Windows 10 1709 and
// later), tried on two files in `directory`; the error where it refuses.
DWORD RenameInOneStepRefusal(const fs::path& directory) {
    const fs::path from = directory / "rename-from";
    const fs::path to = directory / "rename-to";
    std::ofstream(from).put('n');
    std::ofstream(to).put('o');
    const HANDLE file = CreateFileW(from.wstring().c_str(), DELETE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    const std::wstring name = to.wstring();
    struct Info {
        DWORD flags;
        HANDLE root;
        DWORD length;
        WCHAR name[1024];
    } info = {};
    info.flags = 0x1 | 0x2;  // replace if exists, POSIX semantics
    info.length = static_cast<DWORD>(std::min<std::size_t>(name.size(), 1023) * sizeof(WCHAR));
    std::memcpy(info.name, name.data(), info.length);
    const bool renamed =
        file != INVALID_HANDLE_VALUE && SetFileInformationByHandle(file, static_cast<FILE_INFO_BY_HANDLE_CLASS>(22),
                                                                   &info, static_cast<DWORD>(sizeof(info))) != 0;
    const DWORD error = renamed ? 0 : GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    fs::remove(from);
    fs::remove(to);
    return error;
}

// Launchers started one after another while set replaces the file again
// and again (values of one and of two cipher blocks, so every set
// replaces): each finds kalverion.ini, old or new, never none (status 99).
// The file keeps its System and Hidden attributes, and nothing is left
// beside it. Where the system renames in one step, that is expected; where
// it refuses (Wine, which answers ERROR_INVALID_PARAMETER), set falls back
// to ReplaceFileW, which takes the old file out of its name for a moment:
// the test then reports the count it saw.
TEST_F(ConfigSetWindows, LaunchersStartedWhileSetReplacesTheFileAlwaysFindIt) {
    const fs::path config = WriteDefaultConfig("ORA");
    InstallVariant("VESTROPA_ORA.EXE");
    InstallVariant("VESTROPA_POSTGRESQL.EXE");
    const DWORD refusal = RenameInOneStepRefusal(tree_.root());
    const std::wstring wide = config.wstring();
    const DWORD look = FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_NE(SetFileAttributesW(wide.c_str(), look), 0);

    // A started variant program holds the file open until it ends, and set
    // refuses to replace it meanwhile: sets are tried until a number of
    // them replaced it, in the gaps the launchers leave.
    constexpr int kReplacements = 8;
    constexpr int kAttempts = 200;
    std::atomic<bool> writing{true};
    std::atomic<int> replaced{0};
    std::string lastValue = "ORA";
    std::thread writer([&] {
        for (int i = 0; i < kAttempts && replaced < kReplacements; ++i) {
            const std::string value = lastValue == "ORA" ? "POSTGRESQL" : "ORA";
            const ProcessResult set = RunToolWithErrors({"set", config.string(), value});
            if (set.status == 0) lastValue = value;
            if (set.output.find("value set: replaced") != std::string::npos) ++replaced;
        }
        writing = false;
    });
    int launches = 0;
    int missed = 0;
    std::string others;
    while (writing) {
        const ProcessResult run = RunProcess(VESTROPA_LAUNCHER, {VESTROPA_LAUNCHER, "1", "2", "3"}, run_.string());
        ++launches;
        if (run.status == 99) ++missed;
        if (run.status != 0 && run.status != 99) others += std::to_string(run.status) + " ";
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * (launches % 5)));
    }
    writer.join();

    EXPECT_EQ(replaced, kReplacements);
    EXPECT_EQ(others, "");
    EXPECT_EQ(ReadFileBytes(config), RecordFile(lastValue));
    EXPECT_EQ(GetFileAttributesW(wide.c_str()) & look, look);
    std::cout << "launchers started while set replaced the file " << replaced << " times: " << missed << " of "
              << launches << " ended with status 99 (" << (refusal == 0 ? "one-step rename" : "ReplaceFileW") << ")\n";
    if (refusal == 0) {
        EXPECT_EQ(missed, 0) << "of " << launches;
        EXPECT_EQ(FileNamesIn(config.parent_path()), std::vector<std::string>{"kalverion.ini"});
    } else {
        // Wine 8 lacks the class: the fallback's count is shown, not judged.
        std::cout << "this system refuses FileRenameInfoEx (error " << refusal << ")\n";
    }
}

// The variant program waits, holding the file open, until `go` exists.
TEST_F(ConfigSetWindows, ASameLengthValueIsWrittenInPlaceAnotherLengthIsRefused) {
    const fs::path config = WriteDefaultConfig("ABC");
    InstallVariant("VESTROPA_ABC.EXE");
    const fs::path next = InstallVariant("VESTROPA_XYZ.EXE");
    const fs::path go = tree_ / "go";
    ASSERT_EQ(Launch({"1", "2", "3"}, {"VESTROPA_VARIANT_WAIT_FOR=" + go.string()}).status, 0);
    const fs::path waitingReport = Report();
    const std::vector<std::string> alone = {"kalverion.ini"};

    // A dry run tells the way the real run takes, and writes nothing. Both
    // values take one cipher block: the same length of hexadecimal text.
    const ProcessResult dry = RunTool("set", {config.string(), "XYZ"}, {"--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.output;
    EXPECT_NE(dry.output.find("dry run: nothing written; it would write in place (running programs hold the "
                              "file open)"),
              std::string::npos)
        << dry.output;
    EXPECT_EQ(ReadFileBytes(config), RecordFile("ABC"));
    EXPECT_EQ(FileNamesIn(config.parent_path()), alone);

    // Asked first, the system tells that the file is held: it is written in
    // place at once, and nothing is left beside it (Wine's ReplaceFileW,
    // failing on a file held open, would leave a copy "rfNNNN.tmp").
    const ProcessResult same = RunTool("set", {config.string(), "XYZ"});
    EXPECT_EQ(same.status, 0) << same.output;
    EXPECT_NE(same.output.find("value set: written in place"), std::string::npos) << same.output;
    EXPECT_EQ(ReadFileBytes(config), RecordFile("XYZ"));
    EXPECT_EQ(FileNamesIn(config.parent_path()), alone);

    // Two blocks: another length, which only a replace could write.
    for (const bool dryRun : {true, false}) {
        std::vector<std::string> arguments = {"set", config.string(), "ABCDEFGHIJ"};
        if (dryRun) arguments.push_back("--dry-run");
        const ProcessResult longer = RunToolWithErrors(arguments);
        EXPECT_EQ(longer.status, 1);
        EXPECT_EQ(longer.output, "vestropa-config: " + config.string() +
                                     ": is in use by running programs, which keep it from being replaced: a value of "
                                     "the same length is written in place, one of another length needs those programs "
                                     "ended first; the file is unchanged\n");
        EXPECT_EQ(ReadFileBytes(config), RecordFile("XYZ"));
        EXPECT_EQ(FileNamesIn(config.parent_path()), alone);
    }

    ASSERT_EQ(Launch({"1", "2", "3"}).status, 0);
    const auto started = AwaitReport();
    ASSERT_TRUE(started);
    EXPECT_TRUE(SameFile(started->program, next)) << started->program;

    tree_.Write("go", "");
    std::optional<VariantReport> waited;
    for (int i = 0; i < 3000 && !waited; ++i) {
        if (fs::exists(waitingReport) && !ReadFileBytes(waitingReport).empty()) {
            waited = ParseVariantReport(ReadFileBytes(waitingReport));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_TRUE(waited);
    EXPECT_TRUE(HoldsOpen(*waited, config));
}

// add and remove replace the file as set does, under its own name, and
// nothing is left beside it. While a variant program holds the file open
// they are refused: a record added or removed changes the file's length,
// which a write in place cannot while programs read it.
TEST_F(ConfigSetWindows, AddsAndRemovesARecord) {
    const fs::path config = WriteDefaultConfig("ABC");
    const std::vector<std::string> alone = {"kalverion.ini"};
    const std::string password = ";DATABASE;\n5;DB_PASSWORD;" + EncipherHexValue("s3cret") + "\n";
    const ProcessResult added = RunProcessWithInput(VESTROPA_CONFIG_TOOL,
                                                    {VESTROPA_CONFIG_TOOL, "add", config.string(), "--section",
                                                     "DATABASE", "--key", "DB_PASSWORD", "--number", "5", "--stdin"},
                                                    run_.string(), "s3cret\r\n");
    EXPECT_EQ(added.status, 0) << added.output;
    EXPECT_NE(added.output.find("record added: replaced"), std::string::npos) << added.output;
    EXPECT_EQ(added.output.find("s3cret"), std::string::npos) << added.output;
    EXPECT_EQ(ReadFileBytes(config), RecordFile("ABC") + password);
    EXPECT_EQ(FileNamesIn(config.parent_path()), alone);

    const ProcessResult removed = RunTool("remove", {config.string()}, {"--key", "DB_NAME", "--json"});
    EXPECT_EQ(removed.status, 0) << removed.output;
    const std::string before = RecordFile("ABC");
    EXPECT_EQ(ReadFileBytes(config), before.substr(0, before.rfind(";DATABASE;")) + password);
    EXPECT_EQ(FileNamesIn(config.parent_path()), alone);

    InstallVariant("VESTROPA_ABC.EXE");
    const fs::path go = tree_ / "go";
    ASSERT_EQ(Launch({"1", "2", "3"}, {"VESTROPA_VARIANT_WAIT_FOR=" + go.string()}).status, 0);
    const fs::path waitingReport = Report();
    const std::string held = ReadFileBytes(config);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"add", config.string(), "--section", "S", "--key", "K", "--number", "9", "V"},
          {"remove", config.string(), "--key", "DB_PASSWORD"}}) {
        const ProcessResult refused = RunToolWithErrors(arguments);
        EXPECT_EQ(refused.status, 1) << refused.output;
        EXPECT_NE(refused.output.find("is in use by running programs"), std::string::npos) << refused.output;
        EXPECT_EQ(ReadFileBytes(config), held);
        EXPECT_EQ(FileNamesIn(config.parent_path()), alone);
    }
    // The program ends, and its report says it held the file all along.
    tree_.Write("go", "");
    for (int i = 0; i < 3000 && (!fs::exists(waitingReport) || ReadFileBytes(waitingReport).empty()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(ReadFileBytes(waitingReport).empty());
}

// Another program holds a byte-range lock: on the value's bytes, which a
// write in place changes, or the editors' lock, one byte far past the end.
// set waits as long as --wait says, telling so at once, then gives up; a
// dry run ends the same way.
TEST_F(ConfigSetWindows, WaitsForALockAnotherProgramHoldsThenGivesUp) {
    const fs::path config = WriteDefaultConfig("ABC");
    const std::string prefix = "vestropa-config: " + config.string() + ": ";
    const std::uint64_t value = RecordFile("ABC").find(EncipherHexValue("ABC"));
    const struct {
        const char* name;
        std::uint64_t offset;
        std::uint64_t length;
        std::string notice;  // for a wait of 0.5 seconds
        std::string gaveUp;
        std::string refused;  // without a wait
    } rows[] = {
        {"the value's bytes", value, 16,
         "another program holds a lock on the value's bytes, which a write in place changes: set waits for it, at "
         "most 0.5 seconds",
         "is in use by running programs, and another program held a lock on the value's bytes for 0.5 seconds; set "
         "gave up: nothing written (--wait SECONDS sets how long set waits)",
         "is in use by running programs, and another program holds a lock on the value's bytes; nothing written "
         "(--wait SECONDS lets set wait for it)"},
        {"the editors' lock", 0x4000000000000000u, 1,
         "another editor holds the editors' lock on the file: set waits for it, at most 0.5 seconds",
         "another editor held the editors' lock on the file for 0.5 seconds; set gave up: nothing written (--wait "
         "SECONDS sets how long set waits)",
         "another editor holds the editors' lock on the file; nothing written (--wait SECONDS lets set wait for it)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LockHolder holder(config, row.offset, row.length, tree_.root());
        ASSERT_TRUE(holder.Holds());
        for (const bool dryRun : {false, true}) {
            for (const std::string wait : {"0.5", "0"}) {
                std::vector<std::string> arguments = {"set", "--wait", wait, config.string(), "XYZ"};
                if (dryRun) arguments.push_back("--dry-run");
                const ProcessResult result = RunToolWithErrors(arguments);
                EXPECT_EQ(result.status, 1) << wait << (dryRun ? " dry run" : "");
                EXPECT_EQ(result.output, wait == "0" ? prefix + row.refused + "\n"
                                                     : prefix + row.notice + "\n" + prefix + row.gaveUp + "\n");
                EXPECT_EQ(ReadFileBytes(config), RecordFile("ABC"));
                EXPECT_EQ(FileNamesIn(config.parent_path()), std::vector<std::string>{"kalverion.ini"});
            }
        }
    }
}

// The file replaced is the one opened, under the name the directory holds
// for it, whatever letter case or trailing dot the name typed has.
TEST_F(ConfigSetWindows, ReplacesTheFileUnderItsOwnName) {
    const fs::path config = WriteDefaultConfig("MSSQL");
    for (const std::string typed : {"KALVERION.INI", "kalverion.ini.", "Kalverion.Ini"}) {
        const ProcessResult set = RunTool("set", {(config.parent_path() / typed).string(), "ORA" + typed.substr(0, 3)});
        EXPECT_EQ(set.status, 0) << set.output;
        EXPECT_NE(set.output.find("value set: replaced"), std::string::npos) << set.output;
        EXPECT_EQ(FileNamesIn(config.parent_path()), std::vector<std::string>{"kalverion.ini"}) << typed;
        EXPECT_EQ(ReadFileBytes(config), RecordFile("ORA" + typed.substr(0, 3))) << typed;
    }
}

// A directory may hold names that differ in letter case alone (Wine keeps
// files on a case-sensitive file system; Windows, in a directory marked
// case-sensitive). Wine's ReplaceFileW given one of them removes it and
// then fails to rename the replacement, which the other blocks: set refuses
// before, whichever name is typed, and neither file is lost or changed.
TEST_F(ConfigSetWindows, RefusesAFileWhoseNameAnotherHasButForLetterCase) {
    const fs::path config = WriteDefaultConfig("MSSQL");
    const std::vector<std::string> both = {"KALVERION.INI", "kalverion.ini"};
    if (!CopyWithHostCommand(config, config.parent_path() / "KALVERION.INI") ||
        FileNamesIn(config.parent_path()) != both) {
        GTEST_SKIP() << "no directory here holds names that differ in letter case alone: "
                     << testing::PrintToString(FileNamesIn(config.parent_path()));
    }
    for (const std::string typed : {"KALVERION.INI", "kalverion.ini", "kalverion.ini.", "Kalverion.ini"}) {
        for (const bool dryRun : {false, true}) {
            const fs::path path = config.parent_path() / typed;
            std::vector<std::string> arguments = {"set", path.string(), "SYBASE"};
            if (dryRun) arguments.push_back("--dry-run");
            const ProcessResult result = RunToolWithErrors(arguments);
            EXPECT_EQ(result.status, 1) << typed;
            EXPECT_NE(result.output.find(" beside it has the same name but for letter case, and the system's replace "
                                         "may take the one for the other; the file is unchanged\n"),
                      std::string::npos)
                << result.output;
            EXPECT_EQ(FileNamesIn(config.parent_path()), both) << typed;
            for (const std::string& name : both) {
                EXPECT_EQ(ReadFileBytes(config.parent_path() / name), RecordFile("MSSQL")) << typed;
            }
        }
    }
}

}  // namespace
