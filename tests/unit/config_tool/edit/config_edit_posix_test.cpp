// EditConfigFile as the POSIX system sees it, through the link seam of
// system_call_seam_posix.h: what reaches the disk in what order, a file
// that fails to read, a set killed on the way, and a directory that takes
// no replacement.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config_tool/edit/config_edit.h"
#include "tests/support/scoped_mount_posix.h"
#include "tests/support/system_call_seam_posix.h"
#include "tests/support/system_failure_print.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// Appends "b\n" to the file's bytes, "a\n" in these tests.
const ConfigEditPlanner kAppendB = [](const ConfigFileReader&, std::optional<ByteSplice>* splice) {
    *splice = ByteSplice{2, "", "b\n", {}};
    return true;
};

// "Value set" must hold across a power loss: the replacement's bytes are on
// the disk before the rename makes it the file, and the rename is on the
// disk (its directory flushed) before the edit counts as done.
TEST(ConfigEditPosix, TheReplacementReachesTheDiskBeforeItTakesTheOldOnesPlace) {
    TempTree tree;
    const fs::path file = fs::canonical(tree.Write("kalverion.ini", "a\n"));
    StartSystemCallLog();
    const ConfigEditResult result = EditConfigFile(file.string(), kAppendB, {});
    const std::vector<SystemCall> calls = StopSystemCallLog();
    ASSERT_EQ(result.failure, EditFailure::kNone) << result.system;
    EXPECT_EQ(ReadFileBytes(file), "a\nb\n");

    std::string trace;
    for (const SystemCall& call : calls) trace += call.name + " " + call.path + " " + call.to + "\n";
    std::size_t rename = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "renameat2" && calls[i].to == file.string()) rename = i;
    }
    ASSERT_LT(rename, calls.size()) << trace;
    const auto flushed = [&](const std::string& path, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (calls[i].name == "fsync" && calls[i].path == path) return true;
        }
        return false;
    };
    EXPECT_TRUE(flushed(calls[rename].path, 0, rename)) << trace;
    EXPECT_TRUE(flushed(file.parent_path().string(), rename + 1, calls.size())) << trace;
}

// A read error when the file is read again just before the replace: the
// file is safe, and the message says what happened, not that another
// program changed it.
TEST(ConfigEditPosix, AFileThatCannotBeReadAgainIsReportedAsUnreadable) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", "a\n");
    const ConfigEditPlanner plan = [](const ConfigFileReader& bytes, std::optional<ByteSplice>* splice) {
        FailReadsWith(EIO);
        return kAppendB(bytes, splice);
    };
    const ConfigEditResult result = EditConfigFile(file.string(), plan, {});
    FailReadsWith(0);
    EXPECT_EQ(result.failure, EditFailure::kFailed);
    EXPECT_EQ(result.system.step, SystemStep::kRead);
    EXPECT_EQ(result.system.systemMessage, "input/output error");
    EXPECT_EQ(ReadFileBytes(file), "a\n");
    EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
}

// The planner of these races: appends "b\n" to whatever file it reads.
const ConfigEditPlanner kAppendToFile = [](const ConfigFileReader& file, std::optional<ByteSplice>* splice) {
    char buffer[256];
    std::uint64_t size = 0;
    for (long count; (count = file(size, buffer, sizeof buffer)) > 0;) size += static_cast<std::uint64_t>(count);
    *splice = ByteSplice{size, "", "b\n", {}};
    return true;
};

// The edit resolves the path itself, a name at a time: it must reach the
// file the system's own resolution reaches, for every form of path, and
// fail, writing nothing, where that fails.
TEST(ConfigEditPosix, ReachesTheFileThePathNamesInEveryForm) {
    TempTree tree;
    const fs::path root = fs::canonical(tree.root());
    tree.Write("a/b/kalverion.ini", "a\n");
    fs::create_directories(root / "c/d");
    fs::create_directory_symlink("a/b", root / "relative");
    fs::create_directory_symlink(root / "a", root / "absolute");
    fs::create_directory_symlink("../../a/b", root / "c/d/up");
    fs::create_symlink("a/b/kalverion.ini", root / "file-link.ini");
    fs::create_symlink("file-link.ini", root / "chain.ini");
    fs::create_symlink("loop.ini", root / "loop.ini");
    fs::create_symlink("missing.ini", root / "dangling.ini");
    const std::string r = root.string();
    const struct {
        std::string path;
        bool reaches;
    } rows[] = {
        {r + "/a/b/kalverion.ini", true},
        {r + "//a/./b/../b/kalverion.ini", true},
        {fs::relative(root / "a/b/kalverion.ini", fs::current_path()).string(), true},
        {r + "/relative/kalverion.ini", true},
        {r + "/absolute/b/kalverion.ini", true},
        // ".." after a link leaves the directory the link names.
        {r + "/c/d/up/../b/kalverion.ini", true},
        {r + "/file-link.ini", true},
        {r + "/chain.ini", true},
        {r + "/loop.ini", false},
        {r + "/dangling.ini", false},
        {r + "/a/b", false},
        {r + "/a/b/kalverion.ini/", false},
        {r + "/a/b/kalverion.ini/x", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        std::error_code error;
        EXPECT_EQ(fs::canonical(row.path, error) == root / "a/b/kalverion.ini" && fs::is_regular_file(row.path, error),
                  row.reaches);
        const std::string before = ReadFileBytes(root / "a/b/kalverion.ini");
        const ConfigEditResult result = EditConfigFile(row.path, kAppendToFile, {});
        EXPECT_EQ(result.failure == EditFailure::kNone, row.reaches) << result.system;
        EXPECT_EQ(ReadFileBytes(root / "a/b/kalverion.ini"), row.reaches ? before + "b\n" : before);
        EXPECT_EQ(FileNamesIn(root / "a/b"), std::vector<std::string>{"kalverion.ini"});
    }
    // The links stay links.
    EXPECT_TRUE(fs::is_symlink(root / "file-link.ini"));
    EXPECT_TRUE(fs::is_symlink(root / "chain.ini"));
}

// The tree of the race: the file in app/X, and beside X a link L to
// another directory, whose file the edit must never reach once it has
// found its own.
struct RaceTree {
    TempTree tree;
    fs::path directory = tree / "app/X";
    fs::path link = tree / "app/L";
    fs::path file = tree.Write("app/X/kalverion.ini", "a\n");
    fs::path other = tree.Write("other/kalverion.ini", "other\n");

    RaceTree() { fs::create_directory_symlink("../other", link); }

    // X becomes the link and L the directory, in one step.
    void Exchange() const {
        ASSERT_EQ(renameat2(AT_FDCWD, directory.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE), 0)
            << std::strerror(errno);
    }
};

// Another user exchanges a directory on the way with a link to a directory
// of their choosing while set works (the attack times renameat2's
// RENAME_EXCHANGE by inotify). Here the exchange comes right before each
// call the edit makes in turn, through the seam. Once the file is open the
// edit stays in the directory it found, under the name it found, and the
// other directory and its file stay as they were, in a dry run too.
// Before that the path itself leads to the other file, which the edit may
// then change, and nothing else.
TEST(ConfigEditPosix, AnExchangeOfDirectoriesOnTheWayNeverSteersTheEdit) {
    std::size_t steps = 0;
    std::size_t opened = 0;
    {
        const RaceTree race;
        StartSystemCallLog();
        EXPECT_EQ(EditConfigFile(race.file.string(), kAppendToFile, {}).failure, EditFailure::kNone);
        const std::vector<SystemCall> calls = StopSystemCallLog();
        steps = calls.size();
        while (opened < steps && !(calls[opened].name == "openat" && calls[opened].path == race.file.string() &&
                                   (calls[opened].flags & O_PATH) == 0)) {
            ++opened;
        }
        ASSERT_LT(opened, steps) << "the edit never opened the file";
    }
    for (const bool dryRun : {false, true}) {
        for (std::size_t step = 0; step <= steps; ++step) {
            SCOPED_TRACE(testing::Message() << (dryRun ? "dry run, " : "") << "exchanged before call " << step << " of "
                                            << steps << " (the file is opened by call " << opened << ")");
            const RaceTree race;
            struct stat before;
            ASSERT_EQ(stat(race.other.c_str(), &before), 0);
            std::size_t seen = 0;
            SetSystemCallHook([&](const SystemCall&) {
                if (seen++ == step) race.Exchange();
            });
            ConfigEditOptions options;
            options.dryRun = dryRun;
            const ConfigEditResult result = EditConfigFile(race.file.string(), kAppendToFile, options);
            SetSystemCallHook({});
            if (seen <= step) race.Exchange();
            // Now app/L is the edit's own directory, app/X the link.
            const fs::path own = race.link / "kalverion.ini";
            const std::string expected = dryRun ? "" : "b\n";
            EXPECT_EQ(result.failure, EditFailure::kNone) << result.system;
            EXPECT_EQ(FileNamesIn(race.link), std::vector<std::string>{"kalverion.ini"});
            EXPECT_EQ(FileNamesIn(race.other.parent_path()), std::vector<std::string>{"kalverion.ini"});
            struct stat after;
            ASSERT_EQ(stat(race.other.c_str(), &after), 0);
            const bool otherEdited = ReadFileBytes(race.other) != "other\n" || after.st_ino != before.st_ino;
            if (step >= opened) {
                EXPECT_FALSE(otherEdited) << ReadFileBytes(race.other);
                EXPECT_EQ(ReadFileBytes(own), "a\n" + expected);
            } else if (otherEdited) {
                EXPECT_EQ(ReadFileBytes(race.other), "other\n" + expected);
                EXPECT_EQ(ReadFileBytes(own), "a\n");
            }
        }
    }
}

// Two edits that both passed a reader's lock over are kept apart by the
// replace itself: here the other's replacement takes the name in the instant
// between this edit's last look and its replace. The exchange brings out a
// file this edit did not plan on, which it puts back: refused as changed
// meanwhile, the other's change kept, nothing left beside.
TEST(ConfigEditPosix, AReplaceThatFindsAnotherEditorsFilePutsItBack) {
    TempTree tree;
    const fs::path file = fs::canonical(tree.Write("kalverion.ini", "a\n"));
    const fs::path other = tree.Write("other.ini", "a\nc\n");
    bool replaced = false;
    SetSystemCallHook([&](const SystemCall& call) {
        if (!replaced && call.name == "renameat2" && call.to == file.string()) {
            replaced = true;
            ASSERT_EQ(rename(other.c_str(), file.c_str()), 0);
        }
    });
    const ConfigEditResult result = EditConfigFile(file.string(), kAppendB, {});
    SetSystemCallHook({});
    ASSERT_TRUE(replaced);
    EXPECT_EQ(result.failure, EditFailure::kChanged);
    EXPECT_EQ(ReadFileBytes(file), "a\nc\n");
    EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
}

// A set killed (SIGKILL: no handler runs) at a point of its own, once its
// replacement exists, leaves that file beside the file and the file as it
// was. No writer holds the replacement any longer: a look finds it, a dry run
// tells of it, and the next set removes it.
TEST(ConfigEditPosix, TheNextEditRemovesTheReplacementOfAKilledOne) {
    for (const std::string point : {"flock", "fsync", "renameat2"}) {
        SCOPED_TRACE("killed at its replacement's " + point);
        TempTree tree;
        const fs::path file = fs::canonical(tree.Write("kalverion.ini", "a\n"));
        const pid_t child = fork();
        if (child == 0) {
            SetSystemCallHook([&](const SystemCall& call) {
                if (call.name == point && call.path.find(".vestropa-config-") != std::string::npos) raise(SIGKILL);
            });
            EditConfigFile(file.string(), kAppendB, {});
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        EXPECT_EQ(ReadFileBytes(file), "a\n");
        ASSERT_EQ(FileNamesIn(tree.root()).size(), 2u);
        const fs::path left = file.parent_path() / FileNamesIn(tree.root())[1];
        EXPECT_EQ(PlatformFindLeftoverReplacements(file.c_str()), std::vector<std::string>{left.string()});
        ConfigEditOptions dryRun;
        dryRun.dryRun = true;
        EXPECT_EQ(EditConfigFile(file.string(), kAppendB, dryRun).leftovers, std::vector<std::string>{left.string()});
        EXPECT_TRUE(fs::exists(left));
        const ConfigEditResult result = EditConfigFile(file.string(), kAppendB, {});
        EXPECT_EQ(result.failure, EditFailure::kNone) << result.system;
        EXPECT_EQ(result.leftovers, std::vector<std::string>{left.string()});
        EXPECT_EQ(ReadFileBytes(file), "a\nb\n");
        EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
    }
}

}  // namespace

namespace {

// In a directory that takes no replacement (every create fails, as for a user
// who may not write it), the edit writes the file in place: the same file,
// the bytes after the change moved, flushed; nothing is created or renamed.
// A dry run opens the file for the write and writes nothing.
TEST(ConfigEditPosix, WritesInPlaceWhereTheDirectoryTakesNoReplacement) {
    TempTree tree;
    const fs::path file = fs::canonical(tree.Write("kalverion.ini", "head\nVALUE\ntail\n"));
    const ConfigEditPlanner longer = [](const ConfigFileReader&, std::optional<ByteSplice>* splice) {
        *splice = ByteSplice{5, "VALUE", "A LONGER VALUE", {}};
        return true;
    };
    struct stat before;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    FailCreatesWith(EACCES);
    ConfigEditOptions dryRun;
    dryRun.dryRun = true;
    const ConfigEditResult planned = EditConfigFile(file.string(), longer, dryRun);
    EXPECT_EQ(planned.way, ConfigEditWay::kPlannedOnly);
    EXPECT_EQ(planned.wouldBe, ConfigEditWay::kWrittenInPlace);
    EXPECT_EQ(ReadFileBytes(file), "head\nVALUE\ntail\n");
    StartSystemCallLog();
    const ConfigEditResult result = EditConfigFile(file.string(), longer, {});
    const std::vector<SystemCall> calls = StopSystemCallLog();
    FailCreatesWith(0);
    ASSERT_EQ(result.failure, EditFailure::kNone) << result.system;
    EXPECT_EQ(result.way, ConfigEditWay::kWrittenInPlace);
    EXPECT_EQ(result.inPlace, InPlaceCause::kDirectoryNotWritable);
    EXPECT_EQ(result.reading, InPlaceReading::kRestMoving);
    EXPECT_EQ(ReadFileBytes(file), "head\nA LONGER VALUE\ntail\n");
    struct stat after;
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    bool flushed = false;
    for (const SystemCall& call : calls) {
        EXPECT_NE(call.name, "renameat");
        EXPECT_NE(call.name, "renameat2");
        flushed = flushed || (call.name == "fsync" && call.path == file.string());
    }
    EXPECT_TRUE(flushed);
    EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});

    // A file of two names is written in place too, under both: no new
    // file could part them, so there is nothing to refuse.
    tree.Write("kalverion.ini", "head\nVALUE\ntail\n");
    fs::create_hard_link(file, tree / "other.ini");
    FailCreatesWith(EACCES);
    const ConfigEditResult linked = EditConfigFile(file.string(), longer, {});
    FailCreatesWith(0);
    EXPECT_EQ(linked.failure, EditFailure::kNone) << linked.system;
    EXPECT_EQ(linked.way, ConfigEditWay::kWrittenInPlace);
    EXPECT_EQ(ReadFileBytes(file), "head\nA LONGER VALUE\ntail\n");
    EXPECT_EQ(ReadFileBytes(tree / "other.ini"), "head\nA LONGER VALUE\ntail\n");
}

// Another program that does not take the editors' lock changes the file:
// after the plan, it is refused as for a replace; while the bytes move (it
// cuts the file as the write opens it), the write stops and says the file
// may hold part of the change.
TEST(ConfigEditPosix, AFileChangedAroundAWriteInPlaceIsToldOf) {
    TempTree tree;
    const fs::path file = fs::canonical(tree.Write("kalverion.ini", "head\nVALUE\ntail\n"));
    const ConfigEditPlanner appendingMeanwhile = [&](const ConfigFileReader&, std::optional<ByteSplice>* splice) {
        std::FILE* other = std::fopen(file.c_str(), "ab");
        std::fputs("more\n", other);
        std::fclose(other);
        *splice = ByteSplice{5, "VALUE", "V", {}};
        return true;
    };
    FailCreatesWith(EACCES);
    const ConfigEditResult changed = EditConfigFile(file.string(), appendingMeanwhile, {});
    EXPECT_EQ(changed.failure, EditFailure::kChanged);
    EXPECT_EQ(ReadFileBytes(file), "head\nVALUE\ntail\nmore\n");

    SetSystemCallHook([&](const SystemCall& call) {
        if (call.name == "openat" && call.path == file.string() && (call.flags & O_RDWR) != 0)
            truncate(file.c_str(), 3);
    });
    const ConfigEditResult cut = EditConfigFile(file.string(),
                                                [](const ConfigFileReader&, std::optional<ByteSplice>* splice) {
                                                    *splice = ByteSplice{5, "VALUE", "V", {}};
                                                    return true;
                                                },
                                                {});
    SetSystemCallHook({});
    FailCreatesWith(0);
    EXPECT_EQ(cut.failure, EditFailure::kInPlaceFailed);
    EXPECT_EQ(cut.system.step, SystemStep::kShortened);
    EXPECT_FALSE(cut.fileUnchanged);
    EXPECT_EQ(ReadFileBytes(file), "hea");
}

}  // namespace

namespace {

// The bytes of `file` from `offset`, `size` of them.
std::string BytesAt(const fs::path& file, std::uint64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    const int opened = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t count = pread(opened, bytes.data(), size, static_cast<off_t>(offset));
    close(opened);
    bytes.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
    return bytes;
}

// Whether `file` holds only zero bytes from `from` to `to`.
bool ZeroBetween(const fs::path& file, std::uint64_t from, std::uint64_t to) {
    const int opened = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(1 << 20);
    bool zero = opened >= 0;
    for (std::uint64_t at = from; zero && at < to;) {
        const ssize_t count =
            pread(opened, buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), to - at)),
                  static_cast<off_t>(at));
        zero = count > 0 && std::all_of(buffer.begin(), buffer.begin() + count, [](char c) { return c == 0; });
        at += count > 0 ? static_cast<std::uint64_t>(count) : 0;
    }
    if (opened >= 0) close(opened);
    return zero;
}

}  // namespace

// A sparse file stays sparse: 256 MiB long, "a\n" at its start and "z\n"
// at its end, its holes between. The change moves the holes by two bytes,
// off the file system's blocks; the replacement still takes a few blocks
// only, and reads as the old one with the change.
TEST(ConfigEditPosix, ASparseFileStaysSparse) {
    TempTree tree;
    const fs::path file = tree / "kalverion.ini";
    constexpr std::uint64_t kLength = std::uint64_t{1} << 28;
    {
        const int made = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(made, 0);
        ASSERT_EQ(pwrite(made, "a\n", 2, 0), 2);
        ASSERT_EQ(pwrite(made, "z\n", 2, kLength - 2), 2);
        close(made);
    }
    struct stat before;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    if (before.st_blocks * 512 >= 1 << 20) GTEST_SKIP() << "this file system keeps no holes";

    const ConfigEditResult result = EditConfigFile(file.string(), kAppendB, {});
    ASSERT_EQ(result.failure, EditFailure::kNone) << result.system;
    struct stat after;
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a replacement
    EXPECT_EQ(static_cast<std::uint64_t>(after.st_size), kLength + 2);
    EXPECT_LE(after.st_blocks, before.st_blocks + 16) << "allocated bytes " << after.st_blocks * 512;
    EXPECT_EQ(BytesAt(file, 0, 4), "a\nb\n");
    EXPECT_EQ(BytesAt(file, kLength, 2), "z\n");
    EXPECT_TRUE(ZeroBetween(file, 4, kLength));
}

// Data and holes around the file system's blocks, and zero bytes on the
// disk: every byte reads as before, moved by the change.
TEST(ConfigEditPosix, DataAndHolesReadAsBeforeMovedByTheChange) {
    TempTree tree;
    const fs::path file = tree / "kalverion.ini";
    std::string expected(300000, '\0');
    {
        const int made = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(made, 0);
        const auto put = [&](std::size_t at, const std::string& bytes) {
            ASSERT_EQ(pwrite(made, bytes.data(), bytes.size(), static_cast<off_t>(at)),
                      static_cast<ssize_t>(bytes.size()));
            expected.replace(at, bytes.size(), bytes);
        };
        put(0, "a\n");
        put(4090, std::string(20, 'x'));       // across a block boundary
        put(40000, std::string(70000, '\0'));  // zero bytes on the disk
        put(120000, std::string(12289, 'y'));  // three blocks and a byte
        put(299999, "z");
        close(made);
    }
    expected.insert(2, "b\n");
    const ConfigEditResult result = EditConfigFile(file.string(), kAppendB, {});
    ASSERT_EQ(result.failure, EditFailure::kNone) << result.system;
    EXPECT_TRUE(ReadFileBytes(file) == expected);
}

// Where the file system lacks room for the replacement beside the old one,
// the edit is refused before it writes a byte, also as a dry run: a tmpfs
// of 1 MiB holding a file of 640 KiB.
TEST(ConfigEditPosix, RefusesAnEditTheFileSystemHasNoRoomFor) {
    TempTree tree;
    const ScopedMount small(tree / "small", "tmpfs", "size=1m");
    if (!small.mounted()) GTEST_SKIP() << "mounting is not permitted here";
    const std::string bytes = "a\n" + std::string(std::size_t{640} * 1024, 'x');
    const fs::path file = tree.Write("small/kalverion.ini", bytes);
    for (const bool dryRun : {true, false}) {
        SCOPED_TRACE(dryRun ? "dry run" : "set");
        ConfigEditOptions options;
        options.dryRun = dryRun;
        const ConfigEditResult result = EditConfigFile(file.string(), kAppendB, options);
        EXPECT_EQ(result.failure, EditFailure::kFailed);
        EXPECT_EQ(result.system.step, SystemStep::kNoRoom);
        EXPECT_EQ(result.system.systemMessage, "no space left on device");
        EXPECT_EQ(result.system.needed, 640u * 1024 + 4096 + 2);
        EXPECT_LT(result.system.available, result.system.needed);
        EXPECT_TRUE(result.fileUnchanged);
        EXPECT_TRUE(ReadFileBytes(file) == bytes);
        EXPECT_EQ(FileNamesIn(tree / "small"), std::vector<std::string>{"kalverion.ini"});
    }
    // Written in place, where the directory takes no replacement, the change
    // needs no room for a copy.
    FailCreatesWith(EACCES);
    const ConfigEditResult inPlace = EditConfigFile(file.string(), kAppendB, {});
    FailCreatesWith(0);
    EXPECT_EQ(inPlace.failure, EditFailure::kNone) << inPlace.system;
    EXPECT_EQ(inPlace.way, ConfigEditWay::kWrittenInPlace);
    EXPECT_TRUE(ReadFileBytes(file) == "a\nb\n" + bytes.substr(2));
}
