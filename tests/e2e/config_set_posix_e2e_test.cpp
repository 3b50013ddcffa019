// vestropa-config set in a running POSIX installation: owners, limits,
// two editors, and launchers that start while values are set.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/product_tree.h"
#include "tests/support/scoped_mount_posix.h"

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

    // The tool as user 65534, with its standard error in the output; false
    // (and the test skipped) where that user cannot reach the tool or the
    // test's tree (a build under a private directory) or this is not root.
    bool MayRunAsNobody() const {
        if (geteuid() != 0) return false;
        std::vector<std::string> probe = kAsNobody;
        probe.insert(probe.end(),
                     {"/bin/sh", "-c", "test -x \"$0\" && test -r \"$1\"", VESTROPA_CONFIG_TOOL, config_.string()});
        return RunProcess("/usr/bin/setpriv", probe, run_.string()).status == 0;
    }

    ProcessResult RunToolAsNobody(const std::vector<std::string>& arguments) const {
        std::vector<std::string> command = kAsNobody;
        command.push_back(VESTROPA_CONFIG_TOOL);
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunProcessWithErrors("/usr/bin/setpriv", command, run_.string());
    }

    const std::vector<std::string> kAsNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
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

// A user who may not write the file, or may write it but not give a new
// file its attributes, is refused with the reason, forced or not; a dry run
// ends the same way. "Read-only" only where no one may write the file, and
// --force offered only where it can help. The directory every user may
// write is sticky, as a shared one must be: without that it would be
// refused as a way others control.
TEST_F(ConfigSetPosix, RefusesWhereTheUserMayNotWriteTheFileAsItIs) {
    if (!MayRunAsNobody()) GTEST_SKIP() << "runs the tool as user 65534, which takes root and a tree it can reach";
    const fs::path files = config_.parent_path();
    const std::string before = ReadFileBytes(config_);
    const struct {
        const char* name;
        mode_t fileMode;
        uid_t owner;
        const char* attribute;  // a security.* attribute, which only root may give a file
        mode_t directoryMode;
        std::string reason;
    } rows[] = {
        {"no write permission", 0644, 0, nullptr, 01777,
         "is not writable by this user (permission denied); nothing written"},
        {"read-only and no permission", 0444, 0, nullptr, 01777,
         "is read-only, and this user may not write it (permission denied); nothing written"},
        {"attribute", 0644, kNobody, "security.vestropa", 01777,
         "cannot give the replacement the file's extended attribute security.vestropa: operation not permitted; the "
         "file "
         "is unchanged"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(chown(config_.c_str(), row.owner, row.owner), 0);
        ASSERT_EQ(chmod(config_.c_str(), row.fileMode), 0);
        if (row.attribute != nullptr && setxattr(config_.c_str(), row.attribute, "label", 5, 0) != 0) {
            ADD_FAILURE() << "the file system takes no security.* attribute: " << std::strerror(errno);
            continue;
        }
        ASSERT_EQ(chmod(files.c_str(), row.directoryMode), 0);
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{}, {"--force"}, {"--dry-run"}, {"--dry-run", "--force"}}) {
            std::vector<std::string> arguments = {"set"};
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.insert(arguments.end(), {config_.string(), "ABC"});
            const ProcessResult result = RunToolAsNobody(arguments);
            EXPECT_EQ(result.status, 1) << testing::PrintToString(options);
            EXPECT_EQ(result.output, "vestropa-config: " + config_.string() + ": " + row.reason + "\n")
                << testing::PrintToString(options);
            EXPECT_EQ(ReadFileBytes(config_), before);
            EXPECT_EQ(FileNamesIn(files), std::vector<std::string>{"kalverion.ini"});
        }
        chmod(files.c_str(), 0755);
        if (row.attribute != nullptr) removexattr(config_.c_str(), row.attribute);
    }
}

// A test user beside root and user 65534, known to no user database.
constexpr uid_t kTestUser = 4242;
constexpr gid_t kTestGroup = 4343;

// A group of the system's group database, made for a test and removed
// after it. It lists no member and is no user's own group, so no member
// but those a test gives it can be told: a directory it may write is no
// way others control.
class TestGroup {
public:
    TestGroup() : name_("vestropa-team-" + std::to_string(getpid())) {
        if (RunProcess("/usr/sbin/groupadd", {"groupadd", name_}, "/").status != 0) return;
        if (const struct group* found = getgrnam(name_.c_str())) id_ = found->gr_gid;
    }
    TestGroup(const TestGroup&) = delete;
    TestGroup& operator=(const TestGroup&) = delete;
    ~TestGroup() {
        if (id_) RunProcess("/usr/sbin/groupdel", {"groupdel", name_}, "/");
    }

    const std::optional<gid_t>& id() const { return id_; }

private:
    std::string name_;
    std::optional<gid_t> id_;
};

// A team's shared file (directory root:team 2775, file of one member,
// team, 0664), which another member may write but whose owner and group no
// replacement of theirs could keep, and a file in a directory that takes no
// replacement: set, add and remove write it in place, under the editors'
// lock, and say so and what a reader at that instant could read. The file
// keeps its identity, owner, group and mode, and holds exactly the bytes
// planned. A dry run says which way it would take, and writes nothing.
TEST_F(ConfigSetPosix, WritesInPlaceWhereNoReplacementCouldKeepTheFileAsItIs) {
    if (!MayRunAsNobody()) GTEST_SKIP() << "gives files to other users and runs the tool as others";
    const TestGroup team;
    if (!team.id()) GTEST_SKIP() << "groupadd made no group for the test";
    const gid_t teamGroup = *team.id();
    const fs::path files = config_.parent_path();
    const std::string teamMember = std::to_string(kTestUser + 1);
    const struct {
        const char* name;
        uid_t directoryOwner;
        gid_t directoryGroup;
        mode_t directoryMode;
        uid_t fileOwner;
        gid_t fileGroup;
        mode_t fileMode;
        std::vector<std::string> user;  // setpriv's options: who runs the tool
        std::string cause;
    } rows[] = {
        {"a team's shared file",
         0,
         teamGroup,
         02775,
         kTestUser,
         teamGroup,
         0664,
         {"--reuid=" + teamMember, "--regid=" + teamMember, "--groups=" + std::to_string(teamGroup)},
         "this user cannot give a replacement the file's owner and group"},
        {"a directory that takes no replacement",
         0,
         0,
         0755,
         kNobody,
         kNoGroup,
         0640,
         {"--reuid=65534", "--regid=65534", "--clear-groups"},
         "the file's directory takes no replacement from this user"},
    };
    const std::string password = EncipherHexValue("s3cret");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(config_);
        config_ = WriteDefaultConfig("MSSQL");
        ASSERT_EQ(chown(files.c_str(), row.directoryOwner, row.directoryGroup), 0);
        ASSERT_EQ(chmod(files.c_str(), row.directoryMode), 0);
        ASSERT_EQ(chown(config_.c_str(), row.fileOwner, row.fileGroup), 0);
        ASSERT_EQ(chmod(config_.c_str(), row.fileMode), 0);
        struct stat before;
        ASSERT_EQ(stat(config_.c_str(), &before), 0);
        const auto run = [&](std::vector<std::string> arguments, const std::string& input = "") {
            std::vector<std::string> command = {"setpriv"};
            command.insert(command.end(), row.user.begin(), row.user.end());
            command.push_back(VESTROPA_CONFIG_TOOL);
            command.insert(command.end(), arguments.begin(), arguments.end());
            return input.empty() ? RunProcessWithErrors("/usr/bin/setpriv", command, run_.string())
                                 : RunProcessWithInput("/usr/bin/setpriv", command, run_.string(), input);
        };
        const std::string moving =
            " a program reading the file at that instant read the rest of the file while it moved";
        const std::string oldOrNew =
            "; a program reading the file at that instant read the old or the new bytes of this record)";
        // A shorter value fills the old value's two blocks, zero bytes after
        // it: nothing moves.
        const auto padded = [](const std::string& value) {
            std::string file = RecordFile("ORACLE_19C");
            const std::string longer = EncipherHexValue("ORACLE_19C");
            return file.replace(file.find(longer), longer.size(),
                                EncipherHexValue(value + std::string(16 - value.size(), '\0')));
        };
        const struct {
            std::vector<std::string> arguments;
            std::string input;
            std::string way;    // the report's last line
            std::string bytes;  // the file afterwards
        } steps[] = {
            {{"set", "--dry-run", config_.string(), "ORACLE_19C"},
             "",
             "dry run: nothing written; it would write in place (" + row.cause +
                 "; a program reading the file at that instant would read the rest of the file while it moved)",
             RecordFile("MSSQL")},
            {{"set", config_.string(), "ORACLE_19C"},
             "",
             "value set: written in place (" + row.cause + ";" + moving + ")",
             RecordFile("ORACLE_19C")},
            {{"set", config_.string(), "ORACLE"},
             "",
             "value set: written in place (" + row.cause + oldOrNew,
             padded("ORACLE")},
            {{"set", config_.string(), "SYBASE"},
             "",
             "value set: written in place (" + row.cause + oldOrNew,
             padded("SYBASE")},
            {{"add", config_.string(), "--section", "DATABASE", "--key", "DB_PASSWORD", "--number", "5", "--stdin"},
             "s3cret\n",
             "record added: written in place (" + row.cause +
                 "; a program reading the file at that instant read the file's end as it was, as it is now, or in "
                 "between)",
             padded("SYBASE") + ";DATABASE;\n5;DB_PASSWORD;" + password + "\n"},
            {{"remove", config_.string(), "--key", "DB_NAME"},
             "",
             "record removed: written in place (" + row.cause + ";" + moving + ")",
             padded("SYBASE").substr(0, padded("SYBASE").rfind(";DATABASE;")) + ";DATABASE;\n5;DB_PASSWORD;" +
                 password + "\n"},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::PrintToString(step.arguments));
            const ProcessResult result = run(step.arguments, step.input);
            EXPECT_EQ(result.status, 0) << result.output;
            EXPECT_NE(result.output.find(step.way + "\n"), std::string::npos) << result.output;
            EXPECT_EQ(result.output.find("s3cret"), std::string::npos) << result.output;
            EXPECT_EQ(ReadFileBytes(config_), step.bytes);
            struct stat after;
            ASSERT_EQ(stat(config_.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_uid, row.fileOwner);
            EXPECT_EQ(after.st_gid, row.fileGroup);
            EXPECT_EQ(after.st_mode & 07777, row.fileMode);
            EXPECT_EQ(FileNamesIn(files), std::vector<std::string>{"kalverion.ini"});
        }
        // The same JSON as any set, with the cause and the reading.
        const ProcessResult json = run({"set", "--json", config_.string(), "MSSQL"});
        KeepJsonOutput("set", json.output);
        EXPECT_NE(json.output.find(R"("result":"writtenInPlace","dryRun":false,"inPlace":{"cause":")"),
                  std::string::npos)
            << json.output;
        chown(files.c_str(), 0, 0);
        chmod(files.c_str(), 0755);
    }
}

// The way to the file is judged by itself, never by the file at its end,
// which whoever controls a directory on the way could have put there. A
// directory a user other than root, its owner and the user running set may
// change (as a group member, through an access control list entry, as
// anyone), a step from such a user's directory into another user's entry,
// or a link of such a user: refused, saying which, whose and what makes
// the way safe, nothing written, unless --allow-unsafe-path. For root, and
// for user 65534.
TEST_F(ConfigSetPosix, RefusesAPathOthersControlUnlessTold) {
    if (!MayRunAsNobody()) GTEST_SKIP() << "gives files to other users and runs the tool as user 65534";
    const bool lists =
        RunShell("setfacl -m u:4242:rwx \"$(dirname \"$1\")\" && setfacl -b \"$(dirname \"$1\")\"").status == 0;
    const fs::path files = config_.parent_path();
    const fs::path sticky = tree_ / "sticky";
    fs::create_directories(sticky);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    const fs::path link = sticky / "kalverion.ini";
    fs::create_symlink(config_, link);
    const std::string directory = "the directory '" + files.string() + "' on the way to it ";
    const std::string steer =
        " could put another directory in its way and steer the edit to a file of their choosing; nothing written (";
    const std::string fromTestUser =
        "' on the way to it belongs to user 0 ('root'), but is reached from the "
        "directory '" +
        files.string() + "' of user 4242, who is not root or you";
    constexpr uid_t kRoot = 0;
    const struct {
        const char* name;
        bool asNobody;
        uid_t directoryOwner;  // of Files
        gid_t directoryGroup;
        mode_t directoryMode;
        const char* acl;  // setfacl's -m entries for Files, or none
        uid_t fileOwner;
        uid_t linkOwner;  // of sticky/kalverion.ini, which leads to the file
        bool throughLink;
        std::string reason;                // empty: not refused; else how the message starts ("..." ends a start)
        uid_t linkDirectoryOwner = kRoot;  // of sticky, which holds the link
    } rows[] = {
        // A user's own tree, a service account's: theirs from the step into it.
        {"root's tree", false, kRoot, 0, 0755, nullptr, kRoot, kRoot, false, ""},
        {"the test user's file in the test user's directory", false, kTestUser, 0, 0755, nullptr, kTestUser, kRoot,
         false, ""},
        {"root's file in a directory of the test user", false, kTestUser, 0, 0755, nullptr, kRoot, kRoot, false,
         "'" + config_.string() + fromTestUser + ": that user could put an entry of their own in its place..."},
        {"a directory every user may write", false, kRoot, 0, 0777, nullptr, kRoot, kRoot, false,
         directory + "is writable by every user and not sticky: any of them" + steer + "chmod o-w '" + files.string() +
             "', or make it sticky..."},
        {"a directory a group writes whose members are unknown", false, kRoot, kTestGroup, 0775, nullptr, kRoot, kRoot,
         false,
         directory + "is writable by group 4343 and not sticky, and the system does not tell its members: they" +
             steer + "chmod g-w '" + files.string() +
             "', or keep only root and its owner in the group (a user "
             "removed from a group keeps it in processes that still run)..."},
        {"a directory root's group writes", false, kRoot, 0, 0775, nullptr, kRoot, kRoot, false, ""},
        {"an access control list entry lets the test user write", false, kRoot, 0, 0755, "u:4242:rwx", kRoot, kRoot,
         false,
         directory +
             "has an access control list entry that lets user 4242 write it, who is not root, the "
             "directory's owner or you: that user" +
             steer + "setfacl -x u:4242 '" + files.string() + "'..."},
        {"an access control list entry lets a group write", false, kRoot, 0, 0755, "g:4343:rwx", kRoot, kRoot, false,
         directory + "has an access control list entry that lets group 4343 write it, and the system does not tell "
                     "its members..."},
        {"an access control list entry the mask keeps from writing", false, kRoot, 0, 0755, "u:4242:rwx,m::rx", kRoot,
         kRoot, false, ""},
        {"a link of the test user", false, kRoot, 0, 0755, nullptr, kRoot, kTestUser, true,
         "the symbolic link '" + link.string() +
             "' on the way to it belongs to user 4242, who is not root, you or "
             "the owner of the directory that holds it, user 0 ('root'): that user could point it at a file of their "
             "choosing and steer the edit there; nothing written (replace it by a link of root's; "},
        {"root's link in a sticky directory", false, kRoot, 0, 0755, nullptr, kTestUser, kRoot, true, ""},
        // A user's own link in their own directory chose where the way goes
        // on: to their own file, or nowhere.
        {"the test user's link in its own directory to root's file", false, kRoot, 0, 0755, nullptr, kRoot, kTestUser,
         true,
         "the symbolic link '" + link.string() +
             "' on the way to it belongs to user 4242, who is not root or you, and leads out of that user's own "
             "entries...",
         kTestUser},
        {"the test user's link in its own directory to its own file", false, kRoot, 0, 0755, nullptr, kTestUser,
         kTestUser, true, "", kTestUser},
        {"a sticky directory every user may write", false, kRoot, 0, 01777, nullptr, kRoot, kRoot, false, ""},
        {"user 65534 through its own directory", true, kNobody, 0, 0755, nullptr, kNobody, kRoot, false, ""},
        {"user 65534's file in a directory of the test user", true, kTestUser, 0, 0755, nullptr, kNobody, kRoot, false,
         "'" + config_.string() + "' on the way to it belongs to user 65534..."},
        // A member edits the team's file in a set-group-ID directory of the
        // team, a group it holds: its members are trusted for that edit.
        {"user 65534 in a set-group-ID directory of its group", true, kRoot, kNoGroup, 02775, nullptr, kNobody, kRoot,
         false, ""},
    };
    const std::string tail = "or --allow-unsafe-path edits through it all the same)\n";
    std::string value = "V";
    tree_.Write("Files/kalverion.ini", RecordFile(value));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.acl != nullptr && !lists) continue;
        ASSERT_EQ(chown(files.c_str(), row.directoryOwner, row.directoryGroup), 0);
        ASSERT_EQ(chmod(files.c_str(), row.directoryMode), 0);
        RunShell("setfacl -b \"$(dirname \"$1\")\"");
        if (row.acl != nullptr) {
            ASSERT_EQ(RunShell("setfacl -m " + std::string(row.acl) + " \"$(dirname \"$1\")\"").status, 0);
        }
        ASSERT_EQ(chown(config_.c_str(), row.fileOwner, row.fileOwner), 0);
        ASSERT_EQ(lchown(link.c_str(), row.linkOwner, row.linkOwner), 0);
        ASSERT_EQ(chown(sticky.c_str(), row.linkDirectoryOwner, 0), 0);
        const fs::path path = row.throughLink ? link : config_;
        for (const bool allowed : {false, true}) {
            std::vector<std::string> arguments = {"set", path.string(), value + "V"};
            if (allowed) arguments.push_back("--allow-unsafe-path");
            std::vector<std::string> argv = {VESTROPA_CONFIG_TOOL};
            argv.insert(argv.end(), arguments.begin(), arguments.end());
            const ProcessResult result = row.asNobody ? RunToolAsNobody(arguments)
                                                      : RunProcessWithErrors(VESTROPA_CONFIG_TOOL, argv, run_.string());
            if (!allowed && !row.reason.empty()) {
                const std::size_t dots = row.reason.find("...");
                const std::string start = "vestropa-config: " + path.string() + ": " + row.reason.substr(0, dots);
                EXPECT_EQ(result.status, 1);
                EXPECT_EQ(result.output.substr(0, start.size()), start);
                EXPECT_EQ(result.output.substr(result.output.size() - std::min(tail.size(), result.output.size())),
                          tail);
            } else {
                EXPECT_EQ(result.status, 0) << result.output;
                value += "V";
            }
            EXPECT_EQ(ReadFileBytes(config_), RecordFile(value));
            EXPECT_EQ(FileNamesIn(files), std::vector<std::string>{"kalverion.ini"});
        }
    }
    RunShell("setfacl -b \"$(dirname \"$1\")\"");
    ASSERT_EQ(chown(files.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(files.c_str(), 0755), 0);
}

// Two sets at once that both pass a reader's lock over (user 65534 holds
// a shared lock on a file it may only read), on a file of about a megabyte,
// ten times: each time both changes land, or one lands and the other is
// refused as changed meanwhile. Never is one lost while both say "set".
TEST_F(ConfigSetPosix, TwoSetsPastAReadersLockLoseNoChange) {
    if (!MayRunAsNobody()) GTEST_SKIP() << "runs flock(1) as user 65534, which takes root and a tree it can reach";
    std::string padding;
    const std::string pad = ";PAD;\n9;PAD;" + EncipherHexValue("PADDING") + "\n";
    while (padding.size() < (std::size_t{1} << 20)) padding += pad;
    const std::string script =
        "setpriv --reuid=65534 --regid=65534 --clear-groups flock -s \"$1\" sh -c "
        "'i=0; until [ -e go ] || [ $i -gt 600 ]; do sleep 0.05; i=$((i+1)); done' &\n"
        "i=0; while flock -n \"$1\" true && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
        "(\"$0\" set \"$1\" --key DB_NAME NEWDB >/dev/null 2>a; echo $? >sa) &\n"
        "(\"$0\" set \"$1\" --key DB_SYSTEM ORACLE >/dev/null 2>b; echo $? >sb) &\n"
        "wait %2 %3; touch go; wait\n"
        "echo \"$(cat sa) $(cat sb) $(\"$0\" get \"$1\" --key DB_NAME) $(\"$0\" get \"$1\" --key DB_SYSTEM)\"; "
        "cat a b; rm -f go a b sa sb\n";
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        tree_.Write("Files/kalverion.ini", RecordFile("MSSQL") + padding);
        ASSERT_EQ(chmod(config_.c_str(), 0644), 0);
        const ProcessResult result = RunShell(script);
        const std::string line = result.output.substr(0, result.output.find('\n'));
        const bool refused = result.output.find("changed while being edited") != std::string::npos;
        if (line == "0 0 NEWDB ORACLE") continue;
        EXPECT_TRUE(refused && (line == "1 0 KALV ORACLE" || line == "0 1 NEWDB MSSQL")) << result.output;
    }
    EXPECT_EQ(FileNamesIn(config_.parent_path()), std::vector<std::string>{"kalverion.ini"});
}

// A default access control list gives its entries to the directories made
// in it later: one that lets another user write makes every such
// directory on the way unsafe, however it came there (an attacker's, or
// one root made after the list was set).
TEST_F(ConfigSetPosix, RefusesADirectoryThatInheritedAnotherUsersWrite) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    const fs::path parent = tree_ / "srv";
    fs::create_directories(parent);
    const ProcessResult acl =
        RunProcess("/usr/bin/setfacl", {"setfacl", "-d", "-m", "u:4242:rwx", parent.string()}, run_.string());
    if (acl.status != 0) GTEST_SKIP() << "no access control lists here: " << acl.output;
    const fs::path file = tree_.Write("srv/prod/kalverion.ini", RecordFile("V"));
    const ProcessResult result =
        RunProcessWithErrors(VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, "set", file.string(), "W"}, run_.string());
    EXPECT_EQ(result.status, 1);
    const std::string start = "vestropa-config: " + file.string() + ": the directory '" + (parent / "prod").string() +
                              "' on the way to it has an access control list entry that lets user 4242 write it";
    EXPECT_EQ(result.output.substr(0, start.size()), start);
    EXPECT_EQ(ReadFileBytes(file), RecordFile("V"));
}

// An access control list (which makes the group bits its mask) and the
// other extended attributes stay the file's own: carried over to the new
// file, and none added from the directory's default list.
TEST_F(ConfigSetPosix, KeepsTheAccessControlListAndExtendedAttributes) {
    if (setxattr(config_.c_str(), "user.origin", "installer", 9, 0) != 0) {
        GTEST_SKIP() << "no user.* extended attributes on this file system: " << std::strerror(errno);
    }
    const ProcessResult acl = RunShell("setfacl -m u:nobody:rw \"$1\" 2>&1");
    if (acl.status != 0) GTEST_SKIP() << "no access control lists on this file system: " << acl.output;
    // Every attribute, the list among them, in hexadecimal, and the mode.
    const std::string dump = "getfattr -d -m - -e hex --absolute-names \"$1\"; stat -c %a \"$1\"; getfacl -cp \"$1\"";
    const struct {
        const char* name;
        std::string setUp;
    } rows[] = {
        {"the file's list and attribute", ""},
        // A replacement would take the directory's default list as its own.
        {"no list of its own in a directory with a default list",
         "setfacl -b \"$1\" && setfacl -d -m u:nobody:rwx \"$(dirname \"$1\")\""},
    };
    std::string value = "V";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.setUp.empty()) {
            ASSERT_EQ(RunShell(row.setUp).status, 0);
        }
        const ProcessResult before = RunShell(dump);
        ASSERT_EQ(before.status, 0) << before.output;
        EXPECT_NE(before.output.find("user.origin=0x696e7374616c6c6572"), std::string::npos) << before.output;
        value += "V";
        const ProcessResult set = RunTool("set", {config_.string(), value});
        ASSERT_EQ(set.status, 0) << set.output;
        EXPECT_NE(set.output.find("value set: replaced"), std::string::npos) << set.output;
        EXPECT_EQ(RunShell(dump).output, before.output);
        EXPECT_EQ(ReadFileBytes(config_), RecordFile(value));
        EXPECT_EQ(FileNamesIn(config_.parent_path()), std::vector<std::string>{"kalverion.ini"});
    }
}

// Another editor holds the lock (flock(1), as a script of the product's
// would): set says at once that it waits and for which process, waits as
// long as --wait says, then gives up, the file as it was; a dry run ends
// the same way. The holder ends once the file "go" exists.
TEST_F(ConfigSetPosix, WaitsForAnotherEditorThenGivesUp) {
    const std::string hold =
        "flock -o \"$1\" sh -c 'i=0; until [ -e go ] || [ $i -gt 600 ]; do sleep 0.05; i=$((i+1)); done' &\n"
        "holder=$!\n"
        "i=0; while flock -n \"$1\" true && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n";
    const std::string prefix = "vestropa-config: " + config_.string() + ": ";
    for (const bool dryRun : {false, true}) {
        for (const std::string wait : {"0.5", "0"}) {
            SCOPED_TRACE(testing::Message() << "--wait " << wait << (dryRun ? " --dry-run" : ""));
            fs::remove(run_ / "go");
            std::string command = hold;
            command += "\"$0\" set --wait " + wait;
            command += dryRun ? " --dry-run" : "";
            command += " \"$1\" ABC 2>&1; echo \"status $? holder $holder\"\ntouch go; wait\n";
            const ProcessResult result = RunShell(command);
            const std::size_t at = result.output.rfind("holder ");
            ASSERT_NE(at, std::string::npos) << result.output;
            const std::string holder =
                "another editor (process " + result.output.substr(at + 7, result.output.size() - at - 8) + ", 'flock')";
            std::string expected = prefix + holder;
            if (wait == "0") {
                expected +=
                    " holds the editors' lock on the file; nothing written (--wait SECONDS lets set wait for it)\n";
            } else {
                expected += " holds the editors' lock on the file: set waits for it, at most 0.5 seconds\n";
                expected += prefix + holder;
                expected +=
                    " held the editors' lock on the file for 0.5 seconds; set gave up: nothing written (--wait "
                    "SECONDS sets how long set waits)\n";
            }
            EXPECT_EQ(result.output.substr(0, at), expected + "status 1 ");
            EXPECT_EQ(ReadFileBytes(config_), RecordFile("MSSQL"));
            EXPECT_EQ(FileNamesIn(config_.parent_path()), std::vector<std::string>{"kalverion.ini"});
        }
    }
}

// Only a user who may write the file can hold an edit up. flock(1) as user
// 65534 holds the editors' lock (it ends once the file "go" exists): where
// that user may only read the file, set passes the lock over, says whose it
// was and sets the value; where the user may write it (as its owner, by its
// group, by an entry of its access control list), set waits as for any
// editor, here not at all.
TEST_F(ConfigSetPosix, PassesOverTheLockOfAReaderAndWaitsForAWriters) {
    if (!MayRunAsNobody()) GTEST_SKIP() << "runs flock(1) as user 65534, which takes root and a tree it can reach";
    const bool lists = RunShell("setfacl -m u:nobody:r \"$1\" && setfacl -b \"$1\"").status == 0;
    const struct {
        const char* holder;
        std::string setUp;
        bool passedOver;
        bool needsList;
        bool inNamespace = false;
    } rows[] = {
        {"a reader of the file others may read", "chmod 0644 \"$1\"", true, false},
        {"the owner of the read-only file", "chown 65534 \"$1\" && chmod 0444 \"$1\"", false, false},
        {"a member of the group that may write it", "chgrp 65534 \"$1\" && chmod 0664 \"$1\"", false, false},
        {"a member of a group that may only read it", "chgrp 65534 \"$1\" && chmod 0644 \"$1\"", true, false},
        {"a user its list lets write", "chmod 0640 \"$1\" && setfacl -m u:nobody:rw \"$1\"", false, true},
        {"a user its list lets read", "chmod 0640 \"$1\" && setfacl -m u:nobody:r \"$1\"", true, true},
        // Every capability in a user namespace of its own, where the file's
        // owner is not mapped: they override nothing on this file.
        {"a reader in a user namespace of its own", "chmod 0644 \"$1\"", true, false, true},
    };
    const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    const bool namespaces = RunShell(asNobody + "unshare -r true").status == 0;
    const auto hold = [](const std::string& holder) {
        return holder +
               "flock -o \"$1\" sh -c 'i=0; until [ -e go ] || [ $i -gt 600 ]; do sleep 0.05; i=$((i+1)); done' &\n"
               "i=0; while flock -n \"$1\" true && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
               "\"$0\" set --wait 0 --json \"$1\" ABC 2>err; echo \"status $?\"; touch go; wait; cat err\n";
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.holder);
        if ((row.needsList && !lists) || (row.inNamespace && !namespaces)) continue;
        fs::remove(run_ / "go");
        tree_.Write("Files/kalverion.ini", RecordFile("MSSQL"));
        ASSERT_EQ(RunShell("chown 0:0 \"$1\"; setfacl -b \"$1\" 2>/dev/null; " + row.setUp).status, 0);
        const ProcessResult result = RunShell(hold(asNobody + (row.inNamespace ? "unshare -r " : "")));
        const std::string json = result.output.substr(0, result.output.find('\n') + 1);
        KeepJsonOutput("set", json);
        if (row.passedOver) {
            EXPECT_NE(result.output.find("status 0\n"), std::string::npos) << result.output;
            EXPECT_NE(json.find(R"("kind":"lockPassedOver")"), std::string::npos) << json;
            EXPECT_NE(result.output.find("vestropa-config: " + config_.string() + ": warning: process "),
                      std::string::npos)
                << result.output;
            EXPECT_NE(result.output.find("('flock') of user 65534"), std::string::npos) << result.output;
            EXPECT_NE(result.output.find("may not write the file, so its lock holds no edit up: set passed it over"),
                      std::string::npos)
                << result.output;
            EXPECT_EQ(ReadFileBytes(config_), RecordFile("ABC"));
        } else {
            EXPECT_NE(result.output.find("status 1\n"), std::string::npos) << result.output;
            EXPECT_NE(json.find(R"("kind":"lockHeld")"), std::string::npos) << json;
            EXPECT_EQ(ReadFileBytes(config_), RecordFile("MSSQL"));
        }
        EXPECT_EQ(FileNamesIn(config_.parent_path()), std::vector<std::string>{"kalverion.ini"});
    }
}

// A lock is judged by the open file that carries it and by the processes
// that hold it now, not by the process that took it: one that took it and
// ended leaves it to whoever kept the descriptor; a reader that goes on to
// run a set-user-ID program (a copy of sleep(1), user 0's) stays a reader;
// root that locks and then becomes user 65534 is a writer while its
// descriptor is open for writing, a reader where it is open for reading.
// The file is root's, 0644; each holder ends once its file "go-N" exists,
// or is killed.
TEST_F(ConfigSetPosix, JudgesALockByTheProcessesThatHoldItNow) {
    if (!MayRunAsNobody()) GTEST_SKIP() << "runs holders as user 65534, which takes root and a tree it can reach";
    tree_.Write("work/run/hold", "i=0; until [ -e \"$1\" ] || [ $i -gt 600 ]; do sleep 0.05; i=$((i+1)); done\n");
    const bool raises = RunShell(
                            "cp /bin/sleep raised && chmod 4755 raised && setpriv --reuid=65534 --regid=65534 "
                            "--clear-groups ./raised 0")
                            .status == 0;
    const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    const std::string taker = std::string(VESTROPA_LOCK_TAKER) + " \"$1\" ";
    // Each holder is ready once it holds the lock and `ready` is true of
    // it ($holder: the process ID of the one started in the background).
    const struct {
        const char* holder;
        std::string hold;  // $2: the file that ends it
        bool passedOver;
        std::string ready = "true";
        bool raised = false;
    } rows[] = {
        {"a shell whose flock(1) took the lock and ended",
         asNobody + "sh -c 'exec 9<\"$1\" && flock -s 9 && exec sh ./hold \"$2\"' sh \"$1\" \"$2\" &", true},
        {"the child of flock(1), which ended", asNobody + "flock -s \"$1\" sh -c 'sh ./hold \"$1\" &' sh \"$2\"", true},
        {"a reader that took it, then ran a set-user-ID program", asNobody + taker + "r ./raised 60 &", true,
         "grep -q '^Uid:.65534.0.0.0$' /proc/$holder/status", true},
        {"root that took it through a descriptor open for writing, then became user 65534",
         taker + "rw " + asNobody + "sh ./hold \"$2\" &", false, "grep -q '^Uid:.65534.65534' /proc/$holder/status"},
        {"root that took it through a descriptor open for reading, then became user 65534",
         taker + "r " + asNobody + "sh ./hold \"$2\" &", true, "grep -q '^Uid:.65534.65534' /proc/$holder/status"},
    };
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.holder);
        if (row.raised && !raises) {
            ADD_FAILURE() << "no set-user-ID program runs here (a file system mounted nosuid?)";
            continue;
        }
        tree_.Write("Files/kalverion.ini", RecordFile("MSSQL"));
        ASSERT_EQ(RunShell("chown 0:0 \"$1\" && chmod 0644 \"$1\"").status, 0);
        const std::string go = "go-" + std::to_string(++round);
        const ProcessResult result = RunShell("set -- \"$1\" " + go + "\n" + row.hold +
                                              "\nholder=$!\n"
                                              "i=0; while { flock -n \"$1\" true || ! " +
                                              row.ready +
                                              "; } && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                                              "\"$0\" set --wait 0 --json \"$1\" ABC 2>err; echo \"status $?\"\n" +
                                              row.ready + " && echo ready\ntouch \"$2\"\n" +
                                              (row.raised ? "kill $holder\n" : "") + "wait; cat err\n");
        const std::string json = result.output.substr(0, result.output.find('\n') + 1);
        KeepJsonOutput("set", json);
        EXPECT_NE(result.output.find("\nready\n"), std::string::npos) << result.output;
        if (row.passedOver) {
            EXPECT_NE(result.output.find("status 0\n"), std::string::npos) << result.output;
            EXPECT_NE(json.find(R"("kind":"lockPassedOver")"), std::string::npos) << json;
            EXPECT_NE(result.output.find(row.raised ? "('raised') of user 65534" : "of user 65534"), std::string::npos)
                << result.output;
            EXPECT_EQ(result.output.find("('flock')"), std::string::npos) << result.output;
            EXPECT_EQ(ReadFileBytes(config_), RecordFile("ABC"));
        } else {
            EXPECT_NE(result.output.find("status 1\n"), std::string::npos) << result.output;
            EXPECT_NE(json.find(R"("kind":"lockHeld")"), std::string::npos) << json;
            EXPECT_NE(result.output.find("another editor (process "), std::string::npos) << result.output;
            EXPECT_EQ(ReadFileBytes(config_), RecordFile("MSSQL"));
        }
        EXPECT_EQ(FileNamesIn(config_.parent_path()), std::vector<std::string>{"kalverion.ini"});
    }
}

// The holder ends once set has said that it waits: set then takes the lock
// and sets the value.
TEST_F(ConfigSetPosix, SetsTheValueOnceAnotherEditorEnds) {
    const ProcessResult result = RunShell(
        "flock -o \"$1\" sh -c 'i=0; until grep -q \"set waits\" err || [ $i -gt 600 ]; do sleep 0.05; "
        "i=$((i+1)); done' &\n"
        "i=0; while flock -n \"$1\" true && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
        "\"$0\" set --wait 60 \"$1\" ABC 2>err; echo \"status $?\"; wait; cat err\n");
    EXPECT_NE(result.output.find("value set: replaced (a replacement took the old one's place)\nstatus 0\n"),
              std::string::npos)
        << result.output;
    EXPECT_NE(
        result.output.find("'flock') holds the editors' lock on the file: set waits for it, at most 60 seconds\n"),
        std::string::npos)
        << result.output;
    EXPECT_EQ(ReadFileBytes(config_), RecordFile("ABC"));
    EXPECT_EQ(FileNamesIn(config_.parent_path()), std::vector<std::string>{"kalverion.ini"});
}

// A dry run writes the replacement too (and removes it), so it meets the
// limit as the real run does.
TEST_F(ConfigSetPosix, AWriteStoppedByTheFileSizeLimitIsReported) {
    for (const std::string options : {"", "--dry-run "}) {
        // The output goes through a pipe, which the limit does not cover.
        const ProcessResult result =
            RunShell("(ulimit -f 0; \"$0\" set " + options + "\"$1\" ABC 2>&1; echo status $?) | cat");
        EXPECT_EQ(result.output, "vestropa-config: " + config_.string() +
                                     ": cannot write the replacement beside it: file too large (the file-size limit, "
                                     "ulimit -f, is below the file's size); the file is unchanged\nstatus 1\n");
        EXPECT_EQ(ReadFileBytes(config_), RecordFile("MSSQL"));
        EXPECT_EQ(FileNamesIn(config_.parent_path()), std::vector<std::string>{"kalverion.ini"});
    }
}

// The file's own attribute that keeps every user out (chattr +i, +a),
// lifted however the test ends so that its tree can be removed. False
// where the file system keeps no such attribute.
class FileAttributeFlag {
public:
    FileAttributeFlag(const fs::path& file, int flag) : file_(file), flag_(flag) { set_ = Change(true); }
    ~FileAttributeFlag() {
        if (set_) Change(false);
    }
    FileAttributeFlag(const FileAttributeFlag&) = delete;
    FileAttributeFlag& operator=(const FileAttributeFlag&) = delete;

    bool set() const { return set_; }

private:
    bool Change(bool on) const {
        const int file = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        const bool changed = file >= 0 && ioctl(file, FS_IOC_GETFLAGS, &flags) == 0 &&
                             ioctl(file, FS_IOC_SETFLAGS, &(flags = on ? flags | flag_ : flags & ~flag_)) == 0;
        if (file >= 0) close(file);
        return changed;
    }

    fs::path file_;
    int flag_;
    bool set_ = false;
};

// A file no one may change, root included, whatever --force says: set,
// add and remove name why and what lifts it, and a dry run, which would
// have written and removed a replacement beside it, foretells the same
// refusal. Nothing changes.
TEST_F(ConfigSetPosix, NamesWhatKeepsEveryoneFromChangingTheFile) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may set the attributes and mount a file system";
    const fs::path mounted = tree_ / "readonly";
    const ScopedMount mount(mounted, "tmpfs", "mode=0755");
    const fs::path onReadOnly = mounted / "kalverion.ini";
    if (mount.mounted()) {
        tree_.Write("readonly/kalverion.ini", RecordFile("MSSQL"));
        ASSERT_EQ(::mount("none", mounted.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }
    // The cases this system cannot make, told once the others ran.
    std::string skipped;
    const struct {
        const char* name;
        int flag;  // the attribute set on the default file; 0: the file on the read-only mount
        std::string kind;
        std::string reason;
    } rows[] = {
        {"immutable", FS_IMMUTABLE_FL, "immutable",
         "is immutable (lsattr shows its attribute i), which keeps everyone, root too, from changing it; nothing "
         "written (chattr -i lifts it)"},
        {"append-only", FS_APPEND_FL, "appendOnly",
         "is append-only (lsattr shows its attribute a), which keeps everyone, root too, from changing it but at its "
         "end; nothing written (chattr -a lifts it)"},
        {"read-only mount", 0, "readOnlyFileSystem",
         "is on a read-only file system (mounted read-only at '" + mounted.string() +
             "'), which keeps everyone, root too, from changing it; nothing written"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path file = row.flag == 0 ? onReadOnly : config_;
        const FileAttributeFlag attribute(config_, row.flag);
        if (row.flag != 0 && !attribute.set()) {
            skipped += std::string(" the file system of the test's tree keeps no ") + row.name + " attribute;";
            continue;
        }
        if (row.flag == 0 && !mount.mounted()) {
            skipped += " this system lets no test mount a file system;";
            continue;
        }
        const std::string before = ReadFileBytes(file);
        const std::vector<std::vector<std::string>> commands = {
            {"set", file.string(), "ABC"},
            {"add", file.string(), "--section", "S", "--key", "K", "--number", "1", "V"},
            {"remove", file.string(), "--key", "DB_NAME"},
        };
        for (const auto& command : commands) {
            for (const std::vector<std::string>& options :
                 {std::vector<std::string>{}, {"--dry-run"}, {"--force"}, {"--json"}}) {
                SCOPED_TRACE(command[0] + " " + testing::PrintToString(options));
                std::vector<std::string> arguments = {VESTROPA_CONFIG_TOOL, command[0]};
                arguments.insert(arguments.end(), options.begin(), options.end());
                arguments.insert(arguments.end(), command.begin() + 1, command.end());
                const ProcessResult result = RunProcessWithErrors(VESTROPA_CONFIG_TOOL, arguments, run_.string());
                EXPECT_EQ(result.status, 1);
                if (options == std::vector<std::string>{"--json"}) {
                    EXPECT_NE(result.output.find("\"kind\":\"" + row.kind + "\""), std::string::npos) << result.output;
                } else {
                    EXPECT_EQ(result.output, "vestropa-config: " + file.string() + ": " + row.reason + "\n");
                }
                EXPECT_EQ(ReadFileBytes(file), before);
                EXPECT_EQ(FileNamesIn(file.parent_path()), std::vector<std::string>{"kalverion.ini"});
            }
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << "not tried:" << skipped;
}

// AddressSanitizer reserves far more address space than any limit a test
// sets leaves a program.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// set reads and writes a buffer at a time: a file four times the size of
// the address space it may use (sparse, its record first) is set and
// checked all the same, every byte after the value kept.
TEST_F(ConfigSetPosix, SetsAFileLargerThanItsMemoryCanHold) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
    constexpr std::uintmax_t kSize = std::uintmax_t{128} << 20;
    const fs::path large = tree_.Write("Large/kalverion.ini", RecordFile("MSSQL"));
    fs::resize_file(large, kSize);
    const std::string limited = "ulimit -v 32768; exec \"$0\" \"$@\" 2>&1";
    const auto run = [&](const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {"/bin/sh", "-c", limited, VESTROPA_CONFIG_TOOL};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProcess("/bin/sh", argv, run_.string());
    };
    const ProcessResult set = run({"set", large.string(), "ORACLE"});
    EXPECT_EQ(set.status, 0) << set.output;
    EXPECT_NE(set.output.find("value set: replaced"), std::string::npos) << set.output;
    const ProcessResult get = run({"get", large.string()});
    EXPECT_EQ(get.output, "ORACLE\n");
    EXPECT_EQ(run({"check", large.string()}).status, 0);
    // ORACLE's encipherment is as long as MSSQL's.
    EXPECT_EQ(fs::file_size(large), kSize);
    EXPECT_EQ(FileNamesIn(large.parent_path()), std::vector<std::string>{"kalverion.ini"});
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
        EXPECT_NE(result.output.find("status 4\n"), std::string::npos) << result.output;
        EXPECT_EQ(ReadFileBytes(config_), RecordFile(row.value));
    }
    // A reader that has gone: no death by SIGPIPE without a word.
    const ProcessResult piped = RunProcessIntoClosedPipe(
        VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, "set", config_.string(), "PIPE"}, run_.string());
    EXPECT_EQ(piped.status, 4);
    EXPECT_NE(piped.output.find("the value is set, but the report cannot be written"), std::string::npos)
        << piped.output;
    EXPECT_NE(piped.output.find("standard output cannot be written: broken pipe"), std::string::npos) << piped.output;
    EXPECT_EQ(ReadFileBytes(config_), RecordFile("PIPE"));
    // The same for the commands that only read, whatever they would have
    // ended with: explain's status is the launcher's (here 99, no program),
    // and a lost output must never pass for one of those.
    for (const char* command : {"show \"$1\"", "get \"$1\"", "check \"$1\"", "get \"$1\" --key NONE --json",
                                "explain -- 1 \"$1\" 3", "explain --json -- 1 \"$1\" 3"}) {
        const ProcessResult read = RunShell(std::string("\"$0\" ") + command + " 2>&1 >/dev/full; echo \"status $?\"");
        EXPECT_NE(read.output.find("vestropa-config: standard output cannot be written: no space left on device\n"),
                  std::string::npos)
            << command << ": " << read.output;
        EXPECT_TRUE(read.output.ends_with("\nstatus 4\n")) << command << ": " << read.output;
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

    // add asks the same way.
    const ProcessResult added = RunProcessOnTerminal(
        VESTROPA_CONFIG_TOOL,
        {VESTROPA_CONFIG_TOOL, "add", config_.string(), "--section", "DATABASE", "--key", "DB_TOKEN", "--number", "6"},
        run_.string(), prompts, {"t0ken", "t0ken"});
    EXPECT_EQ(added.status, 0) << added.output;
    EXPECT_EQ(added.output.find("t0ken"), std::string::npos) << added.output;
    EXPECT_EQ(ReadFileBytes(config_), before + ";DATABASE;\n6;DB_TOKEN;" + EncipherHexValue("t0ken") + "\n");
}

// Standard input without end (or far longer than any value) is read no
// further than a bound, and refused: memory stays small whatever is piped
// in.
TEST_F(ConfigSetPosix, RefusesStandardInputWithoutEnd) {
    for (const char* command : {"set", "add --section S --key K --number 1"}) {
        const ProcessResult result =
            RunShell(std::string("\"$0\" ") + command + " \"$1\" --stdin < /dev/zero 2>&1; echo \"status $?\"");
        EXPECT_NE(result.output.find("standard input holds more than 65536 bytes"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("status 1\n"), std::string::npos) << result.output;
        EXPECT_EQ(ReadFileBytes(config_), RecordFile("MSSQL"));
    }
}

// While it asks for a value, the tool is not dumpable: a core dump would
// hold what was typed. The kernel shows a process that is not dumpable
// with the files of its /proc directory owned by root, whatever user it
// runs as.
TEST_F(ConfigSetPosix, KeepsATypedValueOutOfCoreDumps) {
    if (!MayRunAsNobody()) GTEST_SKIP() << "needs root, and user 65534 able to run the tool";
    std::vector<std::string> command = kAsNobody;
    command.insert(command.end(), {VESTROPA_CONFIG_TOOL, "set", config_.string(), "--key", "DB_NAME"});
    std::vector<uid_t> owners;
    RunProcessOnTerminal("/usr/bin/setpriv", command, run_.string(), {"Value (not shown): ", "The same again: "},
                         {"s3cr3t", "s3cr3t"}, [&](int process) {
                             struct stat status;
                             if (stat(("/proc/" + std::to_string(process) + "/status").c_str(), &status) == 0)
                                 owners.push_back(status.st_uid);
                         });
    EXPECT_EQ(owners, (std::vector<uid_t>{0, 0}));
}

}  // namespace
