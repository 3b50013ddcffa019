// A write in place is old or new: a kill at any of its writes, a full disk
// at any step, a file system that reserves nothing, and an interrupt while
// it writes, seen through the system-call seam. POSIX builds only.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/hex_value.h"
#include "config_tool/commands/tool.h"
#include "platform/files/platform_files.h"
#include "tests/support/system_call_seam_posix.h"
#include "tests/support/system_failure_print.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

bool Changes(const SystemCall& call) {
    return call.name == "pwrite" || call.name == "fallocate" || call.name == "ftruncate";
}

// A file whose rest after the change is long (several pages), with a change
// near its top.
struct Row {
    const char* name;
    std::uint64_t oldLength;
    std::string bytes;
};

const std::string kHead = ";DATABASE;\n3;DB_SYSTEM;";

std::string Rest() {
    std::string rest;
    for (int i = 0; i < 400; ++i) rest += "\n;GENERAL;\n" + std::to_string(i) + ";K;9436E252931294EB";
    return rest + "\n";
}

const Row kRows[] = {
    {"the same length", 16, std::string(16, 'E')},
    {"longer", 16, std::string(48, 'L')},
    {"shorter (a removal)", 16, "S"},
};

// Runs the change in a child, which the seam kills (SIGKILL: nothing of it
// runs on) at the change's `at`-th call that changes the file, or at its
// flush when `at` is past them: its status.
int KilledAt(const fs::path& file, const Row& row, int at) {
    const pid_t child = fork();
    if (child == 0) {
        int seen = 0;
        SetSystemCallHook([&](const SystemCall& call) {
            if ((Changes(call) && ++seen == at) || (call.name == "fsync" && seen < at)) raise(SIGKILL);
        });
        EditTarget target;
        SystemFailure failure;
        if (!PlatformOpenEditTarget(file.c_str(), &target, &failure)) _exit(2);
        PlatformRewriteInPlace(target, kHead.size(), row.oldLength, row.bytes, false, &failure);
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// A kill at each write leaves the old bytes or the new, whole. A removal
// shortens the file after its one write: killed between the two, the file
// holds the new bytes and then the old file's last bytes again.
TEST(RewriteInPlacePosix, AKillAtAnyWriteLeavesTheOldBytesOrTheNew) {
    const std::string old = kHead + std::string(16, '0') + Rest();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::string expected = old;
        expected.replace(kHead.size(), static_cast<std::size_t>(row.oldLength), row.bytes);
        for (int at = 1;; ++at) {
            SCOPED_TRACE("killed at call " + std::to_string(at));
            TempTree tree;
            const fs::path file = tree.Write("kalverion.ini", old);
            const int status = KilledAt(file, row, at);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
            const std::string after = ReadFileBytes(file);
            const bool removalWindow = row.bytes.size() < row.oldLength && after.size() == old.size() &&
                                       after.compare(0, expected.size(), expected) == 0;
            EXPECT_TRUE(after == old || after == expected || removalWindow) << "torn: " << after.size() << " bytes";
            if (after == expected) break;
            ASSERT_LT(at, 10) << "never written";
        }
    }
}

// The same through set, on a file whose directory takes no replacement: a
// shorter value, one of the same length and a longer one, killed at each
// call that changes the file, leave the old bytes or the new.
TEST(RewriteInPlacePosix, ASetKilledAtAnyWriteInPlaceLeavesTheOldValueOrTheNew) {
    const struct {
        const char* before;
        const char* after;
    } rows[] = {{"POSTGRESQL_LONGER", "MSSQL"}, {"MSSQL", "ORACLE"}, {"MSSQL", "POSTGRESQL_LONGER"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.before) + " -> " + row.after);
        const std::string old = ";DATABASE;\n3;DB_SYSTEM;" + EncipherHexValue(row.before) + Rest();
        TempTree tree;
        const fs::path file = fs::canonical(tree.Write("kalverion.ini", old));
        std::ostringstream out;
        std::ostringstream err;
        FailCreatesWith(EACCES);
        ASSERT_EQ(RunConfigTool({"set", file.string(), row.after}, out, err), 0) << err.str();
        FailCreatesWith(0);
        ASSERT_NE(out.str().find("written in place"), std::string::npos) << out.str();
        const std::string expected = ReadFileBytes(file);
        for (int at = 1;; ++at) {
            SCOPED_TRACE("killed at call " + std::to_string(at));
            tree.Write("kalverion.ini", old);
            const pid_t child = fork();
            if (child == 0) {
                int seen = 0;
                FailCreatesWith(EACCES);
                SetSystemCallHook([&](const SystemCall& call) {
                    if ((Changes(call) && ++seen == at) || (call.name == "fsync" && seen < at)) raise(SIGKILL);
                });
                std::ostringstream ignored;
                RunConfigTool({"set", file.string(), row.after}, ignored, ignored);
                _exit(3);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
            const std::string after = ReadFileBytes(file);
            EXPECT_TRUE(after == old || after == expected) << "torn: " << after.size() << " bytes";
            if (after == expected) break;
            ASSERT_LT(at, 10) << "never written";
        }
    }
}

// A full disk (ENOSPC) at each step of a change, then the file holds the old
// bytes and says so; so does a length that cannot be set.
TEST(RewriteInPlacePosix, AFailureAtAnyStepPutsTheOldBytesBack) {
    const std::string old = kHead + std::string(16, '0') + Rest();
    for (const Row& row : kRows) {
        for (const char* step : {"fallocate", "pwrite", "ftruncate"}) {
            SCOPED_TRACE(std::string(row.name) + ", " + step);
            TempTree tree;
            const fs::path file = tree.Write("kalverion.ini", old);
            EditTarget target;
            SystemFailure failure;
            ASSERT_TRUE(PlatformOpenEditTarget(file.c_str(), &target, &failure)) << failure;
            bool failed = false;
            SetSystemCallFailure([&](const SystemCall& call) {
                if (call.name != step || failed) return 0;
                failed = true;
                return ENOSPC;
            });
            const InPlaceResult result =
                PlatformRewriteInPlace(target, kHead.size(), row.oldLength, row.bytes, false, &failure);
            SetSystemCallFailure({});
            PlatformCloseEditTarget(&target);
            if (!failed) {
                // The change takes no such step.
                EXPECT_EQ(result, InPlaceResult::kWritten) << failure;
                continue;
            }
            EXPECT_EQ(result, InPlaceResult::kFailed);
            EXPECT_EQ(failure.step, std::string(step) == "fallocate" ? SystemStep::kReserve
                                    : std::string(step) == "pwrite"  ? SystemStep::kWriteInPlace
                                                                     : SystemStep::kSetLength);
            EXPECT_TRUE(ReadFileBytes(file) == old) << "not the old bytes";
        }
    }
}

// A file system that reserves nothing ahead (EOPNOTSUPP): the change goes
// on, and a full disk at its write puts the old bytes back.
TEST(RewriteInPlacePosix, AFileSystemThatReservesNothingStillEndsOldOrNew) {
    const std::string old = kHead + std::string(16, '0') + Rest();
    const std::string bytes(48, 'L');
    std::string expected = old;
    expected.replace(kHead.size(), 16, bytes);
    for (const int writeError : {0, ENOSPC}) {
        SCOPED_TRACE(writeError);
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", old);
        EditTarget target;
        SystemFailure failure;
        ASSERT_TRUE(PlatformOpenEditTarget(file.c_str(), &target, &failure)) << failure;
        int writes = 0;
        SetSystemCallFailure([&](const SystemCall& call) {
            if (call.name == "fallocate") return EOPNOTSUPP;
            return call.name == "pwrite" && ++writes == 1 ? writeError : 0;
        });
        const InPlaceResult result = PlatformRewriteInPlace(target, kHead.size(), 16, bytes, false, &failure);
        SetSystemCallFailure({});
        PlatformCloseEditTarget(&target);
        EXPECT_EQ(result, writeError == 0 ? InPlaceResult::kWritten : InPlaceResult::kFailed) << failure;
        EXPECT_TRUE(ReadFileBytes(file) == (writeError == 0 ? expected : old));
    }
}

// More than the bound after a change of another length: nothing written,
// in a trial too; the same length moves nothing and is written.
TEST(RewriteInPlacePosix, RefusesToMoveMoreThanTheBound) {
    const std::string old = kHead + std::string(16, '0') + std::string(kInPlaceMoveLimit, 'x');
    for (const bool trial : {true, false}) {
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", old);
        EditTarget target;
        SystemFailure failure;
        ASSERT_TRUE(PlatformOpenEditTarget(file.c_str(), &target, &failure)) << failure;
        EXPECT_EQ(PlatformRewriteInPlace(target, kHead.size(), 16, "S", trial, &failure), InPlaceResult::kTooFar);
        EXPECT_TRUE(ReadFileBytes(file) == old);
        EXPECT_EQ(PlatformRewriteInPlace(target, kHead.size(), 16, std::string(16, 'E'), trial, &failure),
                  InPlaceResult::kWritten)
            << failure;
        PlatformCloseEditTarget(&target);
    }
}

// An interrupt while set writes in place, or puts its replacement in the
// file's place, waits: set reports what the file holds, and only then ends
// by the signal.
TEST(RewriteInPlacePosix, AnInterruptDuringTheWriteWaitsForTheReport) {
    const struct {
        bool inPlace;
        const char* call;  // the call the signal arrives at
        const char* report;
    } ways[] = {{true, "pwrite", "value set: written in place ("}, {false, "renameat2", "value set: replaced ("}};
    for (const auto& way : ways)
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            SCOPED_TRACE(std::string(way.call) + ", signal " + std::to_string(signal));
            TempTree tree;
            const std::string longer = EncipherHexValue("POSTGRESQL_LONGER");
            const fs::path file =
                fs::canonical(tree.Write("kalverion.ini", ";DATABASE;\n3;DB_SYSTEM;" + longer + "\n"));
            int report[2];
            ASSERT_EQ(pipe(report), 0);
            const pid_t child = fork();
            if (child == 0) {
                close(report[0]);
                PlatformHoldInterruptsAfterChanges();
                if (way.inPlace) FailCreatesWith(EACCES);
                SetSystemCallHook([&](const SystemCall& call) {
                    if (call.name == way.call) raise(signal);
                });
                std::ostringstream out;
                std::ostringstream err;
                RunConfigTool({"set", file.string(), "MSSQL"}, out, err);
                const std::string text = out.str() + err.str();
                if (write(report[1], text.data(), text.size()) < 0) _exit(2);
                PlatformReleaseHeldInterrupts();
                _exit(3);
            }
            close(report[1]);
            std::string text;
            char buffer[4096];
            for (ssize_t count; (count = read(report[0], buffer, sizeof buffer)) > 0;) {
                text.append(buffer, static_cast<std::size_t>(count));
            }
            close(report[0]);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
            EXPECT_NE(text.find(way.report), std::string::npos) << text;
            const std::string padded = EncipherHexValue(std::string("MSSQL") + std::string(19, '\0'));
            EXPECT_EQ(ReadFileBytes(file),
                      ";DATABASE;\n3;DB_SYSTEM;" + (way.inPlace ? padded : EncipherHexValue("MSSQL")) + "\n");
        }
}

// A real small file system, nearly full: a longer value does not fit, the
// dry run says so, and the set is refused with the old bytes kept.
TEST(RewriteInPlacePosix, AFullDiskLeavesTheOldBytes) {
    TempTree tree;
    const fs::path disk = tree.root() / "disk";
    fs::create_directory(disk);
    if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "mounting a small file system is not permitted here";
    }
    // Unmounted however the test ends, before the tree is removed.
    struct Unmount {
        const fs::path& disk;
        ~Unmount() { umount2(disk.c_str(), MNT_DETACH); }
    } unmount{disk};
    const std::string old = ";DATABASE;\n3;DB_SYSTEM;" + EncipherHexValue("POSTGRES") + "\n;GENERAL;\n4;K;" +
                            EncipherHexValue("KALV") + "\n";
    const fs::path file = disk / "kalverion.ini";
    { std::ofstream(file, std::ios::binary) << old; }
    // The file's page is full to its last byte: any growth needs a page,
    // and the filler takes every page left.
    const std::string fill(4096 - old.size(), ';');
    { std::ofstream(file, std::ios::binary | std::ios::app) << fill; }
    const std::string before = old + fill;
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string page(4096, 'f');
        while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) && filler.flush()) {}
    }
    FailCreatesWith(EACCES);
    std::ostringstream dryOut;
    std::ostringstream dryErr;
    const int dry = RunConfigTool({"set", "--dry-run", file.string(), "POSTGRESQL_LONGER"}, dryOut, dryErr);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunConfigTool({"set", file.string(), "POSTGRESQL_LONGER"}, out, err);
    FailCreatesWith(0);
    EXPECT_NE(dry, 0) << dryOut.str();
    EXPECT_NE(dryErr.str().find("no space left on device"), std::string::npos) << dryErr.str();
    EXPECT_NE(status, 0) << out.str();
    EXPECT_NE(err.str().find("no space left on device; the file is unchanged"), std::string::npos) << err.str();
    EXPECT_TRUE(ReadFileBytes(file) == before) << "not the old bytes";
}

}  // namespace
