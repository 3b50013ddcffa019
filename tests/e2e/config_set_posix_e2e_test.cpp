// vestropa-config set in a running POSIX installation: owners, limits,
// two editors, and launchers that start while values are set.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "product_tree.h"

namespace {

// The account a product typically runs as.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

class ConfigSetPosix : public Launcher {
protected:
    fs::path config_ = WriteDefaultConfig("MSSQL");

    // `command` through sh, with $0 the tool and $1 the configuration file.
    ProcessResult RunShell(const std::string& command) const {
        return RunProcess("/bin/sh", {"sh", "-c", command, VESTROPA_CONFIG_TOOL, config_.string()}, run_.string());
    }
};

// Each of owner and group on its own, and the mode bits above 0777: the
// product's account must still read the file, and a setgid or sticky bit an
// administrator set must stay.
TEST_F(ConfigSetPosix, KeepsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give the file another owner";
    const struct {
        uid_t owner;
        gid_t group;
        mode_t mode;
    } rows[] = {
        {kNobody, kNoGroup, 0640}, {kNobody, 0, 0640}, {0, kNoGroup, 0640}, {0, 0, 02664}, {kNobody, kNoGroup, 01644},
    };
    std::string value = "V";
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.owner << ":" << row.group << " mode " << std::oct << row.mode);
        ASSERT_EQ(chown(config_.c_str(), row.owner, row.group), 0);
        ASSERT_EQ(chmod(config_.c_str(), row.mode), 0);
        value += "V";  // a new value each time: the file is replaced
        const ProcessResult set = RunTool("set", {config_.string(), value});
        ASSERT_EQ(set.status, 0) << set.output;
        EXPECT_NE(set.output.find("replaced"), std::string::npos) << set.output;
        struct stat status;
        ASSERT_EQ(stat(config_.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, row.owner);
        EXPECT_EQ(status.st_gid, row.group);
        EXPECT_EQ(status.st_mode & 07777, row.mode);
        EXPECT_EQ(ReadFileBytes(config_), RecordFile(value));
    }
}

// A user who may write the file but not give a new file its owner, or not
// create one beside it, is refused with the reason.
TEST_F(ConfigSetPosix, RefusesWhereTheUserMayNotReplaceTheFileAsItIs) {
    if (geteuid() != 0) GTEST_SKIP() << "runs the tool as another user, which takes root";
    const fs::path files = config_.parent_path();
    const struct {
        mode_t directoryMode;
        std::string reason;
    } rows[] = {
        {0777, "the file belongs to user 0 and group 0, which this process cannot give a new file"},
        {0555, "the directory " + files.string() + " is not writable (permission denied)"},
    };
    ASSERT_EQ(chmod(config_.c_str(), 0666), 0);
    const std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    std::vector<std::string> probe = asNobody;
    probe.insert(probe.end(),
                 {"/bin/sh", "-c", "test -x \"$0\" && test -r \"$1\"", VESTROPA_CONFIG_TOOL, config_.string()});
    if (RunProcess("/usr/bin/setpriv", probe, run_.string()).status != 0) {
        GTEST_SKIP() << "user 65534 cannot reach the tool or the test's tree (a build under a private directory)";
    }
    for (const auto& row : rows) {
        ASSERT_EQ(chmod(files.c_str(), row.directoryMode), 0);
        std::vector<std::string> set = asNobody;
        set.insert(set.end(), {VESTROPA_CONFIG_TOOL, "set", config_.string(), "ABC"});
        const ProcessResult result = RunProcessWithErrors("/usr/bin/setpriv", set, run_.string());
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.output.find(row.reason), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("; the file is unchanged\n"), std::string::npos) << result.output;
        EXPECT_EQ(ReadFileBytes(config_), RecordFile("MSSQL"));
        EXPECT_EQ(FileNamesIn(files), std::vector<std::string>{"kalverion.ini"});
    }
    chmod(files.c_str(), 0755);
}

TEST_F(ConfigSetPosix, AWriteStoppedByTheFileSizeLimitIsReported) {
    // The output goes through a pipe, which the limit does not cover.
    const ProcessResult result = RunShell("(ulimit -f 0; \"$0\" set \"$1\" ABC 2>&1; echo status $?) | cat");
    EXPECT_NE(result.output.find("cannot write the new file beside it: file too large (the file-size limit, "
                                 "ulimit -f, is below the file's size); the file is unchanged\nstatus 1\n"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(ReadFileBytes(config_), RecordFile("MSSQL"));
    EXPECT_EQ(FileNamesIn(config_.parent_path()), std::vector<std::string>{"kalverion.ini"});
}

// Each editor sets its own record round after round and reads it back
// right after each success: a set that lands must stay.
TEST_F(ConfigSetPosix, TwoEditorsAtOnceLoseNoChange) {
    constexpr int kRounds = 40;
    const auto edit = [&](const std::string& key, const std::string& prefix, std::vector<std::string>* faults) {
        for (int round = 0; round < kRounds; ++round) {
            const std::string value = prefix + std::to_string(round);
            const ProcessResult set = RunTool("set", {config_.string(), value}, {"--key", key});
            const ProcessResult get = RunTool("get", {config_.string()}, {"--key", key});
            if (set.status != 0 || get.output != value + "\n") {
                faults->push_back(key + " round " + std::to_string(round) + ": set " + std::to_string(set.status) +
                                  ", read back " + get.output);
            }
        }
    };
    std::vector<std::string> faultsA;
    std::vector<std::string> faultsB;
    std::thread editorA(edit, "LANGUAGE", "L", &faultsA);
    std::thread editorB(edit, "DB_NAME", "N", &faultsB);
    editorA.join();
    editorB.join();
    EXPECT_EQ(faultsA, std::vector<std::string>{});
    EXPECT_EQ(faultsB, std::vector<std::string>{});
    EXPECT_EQ(RunTool("get", {config_.string()}, {"--key", "LANGUAGE"}).output, "L39\n");
    EXPECT_EQ(RunTool("get", {config_.string()}, {"--key", "DB_NAME"}).output, "N39\n");
    EXPECT_EQ(FileNamesIn(config_.parent_path()), std::vector<std::string>{"kalverion.ini"});
}

// Values of two lengths, so the file changes size with each set. The
// variant programs are /bin/true: the launcher does not wait for them, and
// they end at once instead of outliving the test's tree.
TEST_F(ConfigSetPosix, LaunchersStartedWhileValuesAreSetFindAWholeFile) {
    const std::vector<std::string> values = {"ABC", "ABCDEFGHIJKLMNOPQ"};
    for (const auto& value : values) fs::copy_file("/bin/true", run_ / ("VESTROPA_" + value + ".EXE"));
    WriteDefaultConfig(values[0]);
    std::atomic<bool> setting{true};
    std::vector<int> setStatuses;
    std::thread setter([&] {
        for (std::size_t round = 0; round < 60; ++round) {
            setStatuses.push_back(RunTool("set", {config_.string(), values[round % 2]}).status);
        }
        setting = false;
    });
    std::vector<std::string> faults;
    int launches = 0;
    do {
        const ProcessResult result = RunProcess(VESTROPA_LAUNCHER, {VESTROPA_LAUNCHER, "1", "2", "3"}, run_.string());
        ++launches;
        if (result.status != 0) faults.push_back(std::to_string(result.status) + ": " + result.output);
    } while (setting);
    setter.join();
    EXPECT_EQ(faults, std::vector<std::string>{}) << "of " << launches << " launches";
    EXPECT_EQ(setStatuses, std::vector<int>(60, 0));
}

// Output that cannot be written is said on standard error, with whether the
// value was set, and the status says it too; the file holds what the
// message says.
TEST_F(ConfigSetPosix, SaysWhenItsOutputCannotBeWritten) {
    const struct {
        const char* name;
        std::string command;  // through sh: $0 the tool, $1 the file; standard error goes to the output
        std::string value;
        const char* said;
        const char* reason;
    } rows[] = {
        {"a full disk", "\"$0\" set \"$1\" FULL 2>&1 >/dev/full; echo \"status $?\"", "FULL", "the value is set",
         "no space left on device"},
        {"a closed output", "\"$0\" set \"$1\" CLOSED 2>&1 >&-; echo \"status $?\"", "CLOSED", "the value is set",
         "bad file descriptor"},
        {"a dry run", "\"$0\" set \"$1\" --dry-run OTHER 2>&1 >/dev/full; echo \"status $?\"", "CLOSED",
         "nothing was written", "no space left on device"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ProcessResult result = RunShell(row.command);
        EXPECT_NE(result.output.find(config_.string() + ": " + row.said + ", but the report cannot be written\n"),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find(std::string("vestropa-config: standard output cannot be written: ") + row.reason),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("status 1\n"), std::string::npos) << result.output;
        EXPECT_EQ(ReadFileBytes(config_), RecordFile(row.value));
    }
    // A reader that has gone: no death by SIGPIPE without a word.
    const ProcessResult piped = RunProcessIntoClosedPipe(
        VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, "set", config_.string(), "PIPE"}, run_.string());
    EXPECT_EQ(piped.status, 1);
    EXPECT_NE(piped.output.find("the value is set, but the report cannot be written"), std::string::npos)
        << piped.output;
    EXPECT_NE(piped.output.find("standard output cannot be written: broken pipe"), std::string::npos) << piped.output;
    EXPECT_EQ(ReadFileBytes(config_), RecordFile("PIPE"));
    // The same for the commands that only read.
    for (const char* command : {"show", "get", "check"}) {
        const ProcessResult read =
            RunShell(std::string("\"$0\" ") + command + " \"$1\" 2>&1 >/dev/full; echo \"status $?\"");
        EXPECT_EQ(read.output,
                  "vestropa-config: standard output cannot be written: no space left on device\nstatus 1\n")
            << command;
    }
}

// set with no VALUE asks at the terminal, twice, and shows nothing typed.
TEST_F(ConfigSetPosix, AsksForTheValueAtTheTerminalWithoutShowingIt) {
    tree_.Write("Files/kalverion.ini",
                RecordFile("MSSQL") + ";DATABASE;\n5;DB_PASSWORD;" + EncipherHexValue("old") + "\n");
    const std::vector<std::string> prompts = {"Value (not shown): ", "The same again: "};
    const std::vector<std::string> set = {VESTROPA_CONFIG_TOOL, "set", config_.string(), "--key", "DB_PASSWORD"};
    const ProcessResult typed =
        RunProcessOnTerminal(VESTROPA_CONFIG_TOOL, set, run_.string(), prompts, {"s3cr3t-pw", "s3cr3t-pw"});
    EXPECT_EQ(typed.status, 0) << typed.output;
    EXPECT_EQ(typed.output.find("s3cr3t-pw"), std::string::npos) << typed.output;
    EXPECT_NE(typed.output.find("value set: replaced"), std::string::npos) << typed.output;
    EXPECT_EQ(RunTool("get", {config_.string()}, {"--key", "DB_PASSWORD"}).output, "s3cr3t-pw\n");

    const std::string before = ReadFileBytes(config_);
    const ProcessResult differ =
        RunProcessOnTerminal(VESTROPA_CONFIG_TOOL, set, run_.string(), prompts, {"first", "second"});
    EXPECT_EQ(differ.status, 1) << differ.output;
    EXPECT_NE(differ.output.find("the two entries differ; nothing written"), std::string::npos) << differ.output;
    EXPECT_EQ(differ.output.find("first"), std::string::npos) << differ.output;
    EXPECT_EQ(ReadFileBytes(config_), before);
}

}  // namespace
