// EditConfigFile on small files: what it writes, what it refuses, and how it
// meets other editors.

#include "config_tool/edit/config_edit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/files/platform_files.h"
#include "tests/support/replacement_source.h"
#include "tests/support/system_failure_print.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// The file's size, as the planner reads it.
std::uint64_t SizeOf(const ConfigFileReader& file) {
    char buffer[4096];
    std::uint64_t size = 0;
    for (long count; (count = file(size, buffer, sizeof buffer)) > 0;) size += static_cast<std::uint64_t>(count);
    return size;
}

// A planner that appends `text`.
ConfigEditPlanner Append(const std::string& text) {
    return [text](const ConfigFileReader& file, std::optional<ByteSplice>* splice) {
        *splice = ByteSplice{SizeOf(file), "", text, {}};
        return true;
    };
}

// Edits `file` as set does.
ConfigEditResult Edit(const fs::path& file, const ConfigEditPlanner& plan, const ConfigEditOptions& options = {}) {
    return EditConfigFile(file.string(), plan, options);
}

bool IsReadOnly(const fs::path& file) {
    return (fs::status(file).permissions() & fs::perms::owner_write) == fs::perms::none;
}

// The options of a table's row (a std::function in a table of constants
// trips GCC's uninitialized-use warning).
struct Switches {
    bool dryRun = false;
    bool force = false;
    bool breakHardLinks = false;

    ConfigEditOptions Options() const {
        ConfigEditOptions options;
        options.dryRun = dryRun;
        options.force = force;
        options.breakHardLinks = breakHardLinks;
        return options;
    }
};

constexpr Switches kPlain;
constexpr Switches kDryRun{true};
constexpr Switches kForced{false, true};

// A dry run takes the real edit's way to its end, so it ends as the real
// one would, but writes nothing. "other.ini", where a row has it, is a hard
// link to the file.
TEST(ConfigEdit, WritesOnlyWhatItShouldAndKeepsReadOnlyFilesSo) {
    const ConfigEditPlanner same = [](const ConfigFileReader&, std::optional<ByteSplice>*) { return true; };
    const ConfigEditPlanner refuse = [](const ConfigFileReader&, std::optional<ByteSplice>*) { return false; };
    const ConfigEditPlanner change = Append("b\n");
    using Way = ConfigEditWay;
    const struct {
        const char* name;
        bool readOnly;
        bool linked;
        Switches switches;
        ConfigEditPlanner plan;
        EditFailure failure;
        ConfigEditWay way;
        ConfigEditWay wouldBe;
        std::uint64_t otherLinks;
        const char* after;
    } rows[] = {
        {"a change", false, false, kPlain, change, EditFailure::kNone, Way::kReplaced, Way::kUnchanged, 0, "a\nb\n"},
        {"no change", false, false, kPlain, same, EditFailure::kNone, Way::kUnchanged, Way::kUnchanged, 0, "a\n"},
        {"a dry run", false, false, kDryRun, change, EditFailure::kNone, Way::kPlannedOnly, Way::kReplaced, 0, "a\n"},
        {"a refusal", false, false, kPlain, refuse, EditFailure::kRefused, Way::kUnchanged, Way::kUnchanged, 0, "a\n"},
        {"read-only", true, false, kPlain, change, EditFailure::kReadOnly, Way::kUnchanged, Way::kUnchanged, 0, "a\n"},
        {"read-only, dry run", true, false, kDryRun, change, EditFailure::kReadOnly, Way::kUnchanged, Way::kUnchanged,
         0, "a\n"},
        {"read-only, forced", true, false, kForced, change, EditFailure::kNone, Way::kReplaced, Way::kUnchanged, 0,
         "a\nb\n"},
        {"read-only, forced dry run", true, false, Switches{true, true}, change, EditFailure::kNone, Way::kPlannedOnly,
         Way::kReplaced, 0, "a\n"},
        {"read-only, unchanged", true, false, kPlain, same, EditFailure::kNone, Way::kUnchanged, Way::kUnchanged, 0,
         "a\n"},
        // A replacement would take this name alone: the other would keep the
        // old bytes.
        {"hard links", false, true, kPlain, change, EditFailure::kHardLinks, Way::kUnchanged, Way::kUnchanged, 1,
         "a\n"},
        {"hard links, dry run", false, true, kDryRun, change, EditFailure::kHardLinks, Way::kUnchanged, Way::kUnchanged,
         1, "a\n"},
        {"hard links, broken", false, true, Switches{false, false, true}, change, EditFailure::kNone, Way::kReplaced,
         Way::kUnchanged, 1, "a\nb\n"},
        {"hard links, broken in a dry run", false, true, Switches{true, false, true}, change, EditFailure::kNone,
         Way::kPlannedOnly, Way::kReplaced, 1, "a\n"},
        {"hard links, unchanged", false, true, kPlain, same, EditFailure::kNone, Way::kUnchanged, Way::kUnchanged, 0,
         "a\n"},
    };
    for (const auto& row : rows) {
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", "a\n");
        std::vector<std::string> names = {"kalverion.ini"};
        if (row.linked) {
            std::error_code error;
            fs::create_hard_link(file, tree / "other.ini", error);
            if (error) {
                ADD_FAILURE() << row.name << ": no hard links here: " << error.message();
                continue;
            }
            names.push_back("other.ini");
        }
        if (row.readOnly)
            fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        const ConfigEditResult result = Edit(file, row.plan, row.switches.Options());
        EXPECT_EQ(result.failure, row.failure) << row.name << ": " << result.system;
        EXPECT_EQ(result.way, row.way) << row.name;
        EXPECT_EQ(result.wouldBe, row.wouldBe) << row.name;
        EXPECT_EQ(result.otherLinks, row.otherLinks) << row.name;
        EXPECT_EQ(ReadFileBytes(file), row.after) << row.name;
        if (row.linked) {
            EXPECT_EQ(ReadFileBytes(tree / "other.ini"), "a\n") << row.name;
        }
        EXPECT_EQ(IsReadOnly(file), row.readOnly) << row.name;
        EXPECT_EQ(FileNamesIn(tree.root()), names) << row.name;
        // The temporary tree must be removable.
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    }
}

// An editor that does not lock changes the file, or puts another in its
// place, between the read and the replace (here: inside the planner).
TEST(ConfigEdit, RefusesWhenTheFileChangedWhileBeingEdited) {
    const struct {
        const char* name;
        void (*change)(const fs::path& file);
        const char* after;
    } rows[] = {
        {"written over", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "other\n"; }, "other\n"},
        // Text of the same length: only the bytes tell.
        {"written over, same length", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "z\n"; },
         "z\n"},
        // As an editor would that does not lock (Windows does not rename over
        // a file held open, so not by a plain rename).
        {"replaced",
         [](const fs::path& file) {
             EditTarget other;
             Replacement replacement;
             SystemFailure failure;
             ASSERT_TRUE(PlatformOpenEditTarget(file.string().c_str(), &other, &failure)) << failure;
             ASSERT_TRUE(PlatformWriteReplacement(other, SourceOf("other\n"), &replacement, &failure)) << failure;
             EXPECT_EQ(PlatformReplaceEditTarget(other, &replacement, &failure), ReplaceResult::kReplaced) << failure;
             PlatformCloseEditTarget(&other);
         },
         "other\n"},
    };
    for (const auto& row : rows) {
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", "a\n");
        const ConfigEditPlanner plan = [&](const ConfigFileReader& bytes, std::optional<ByteSplice>* splice) {
            const bool answer = Append("b\n")(bytes, splice);
            row.change(file);
            return answer;
        };
        EXPECT_EQ(Edit(file, plan).failure, EditFailure::kChanged) << row.name;
        EXPECT_EQ(ReadFileBytes(file), row.after) << row.name;
        EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"}) << row.name;
    }
}

// While one editor holds the lock, a second waits; the first puts a replacement
// in place, and the second must edit that one, not the old file it was
// waiting on (which would drop the first one's change).
TEST(ConfigEdit, AnEditorWaitingForTheLockEditsTheFileThatReplacedTheLockedOne) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", "start\n");
    EditTarget first;
    SystemFailure failure;
    ASSERT_TRUE(PlatformOpenEditTarget(file.string().c_str(), &first, &failure)) << failure;
    ASSERT_EQ(PlatformTryLockEditTarget(first, &failure), LockAttempt::kLocked) << failure;

    ConfigEditResult secondResult;
    std::vector<EditWait> notices;
    ConfigEditOptions options;
    options.onWait = [&](const EditWait& wait) { notices.push_back(wait); };
    std::thread second([&] { secondResult = Edit(file, Append("second\n"), options); });
    // Gives the second editor time to start waiting; it must get the same
    // result when it comes later.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Replacement replacement;
    ASSERT_TRUE(PlatformWriteReplacement(first, SourceOf("start\nfirst\n"), &replacement, &failure)) << failure;
    ASSERT_EQ(PlatformReplaceEditTarget(first, &replacement, &failure), ReplaceResult::kReplaced) << failure;
    PlatformCloseEditTarget(&first);
    second.join();

    EXPECT_EQ(secondResult.failure, EditFailure::kNone) << secondResult.system;
    EXPECT_EQ(ReadFileBytes(file), "start\nfirst\nsecond\n");
    EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
    // Told once, however often it tried (a second editor that came too late
    // to find the lock held is told nothing).
    EXPECT_LE(notices.size(), 1u);
    for (const EditWait& wait : notices) {
        EXPECT_EQ(wait.lock, EditLock::kEditors);
        EXPECT_EQ(wait.limit, std::chrono::seconds(10));
    }
}

// An editor that keeps the lock longer than the edit may wait: the edit
// gives up, the dry run as the real one, and the file stays as it was.
TEST(ConfigEdit, GivesUpWhenAnotherEditorKeepsTheLockPastTheWait) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", "start\n");
    EditTarget holder;
    SystemFailure failure;
    ASSERT_TRUE(PlatformOpenEditTarget(file.string().c_str(), &holder, &failure)) << failure;
    ASSERT_EQ(PlatformTryLockEditTarget(holder, &failure), LockAttempt::kLocked) << failure;
    for (const bool dryRun : {false, true}) {
        for (const int milliseconds : {0, 300}) {
            SCOPED_TRACE(testing::Message() << (dryRun ? "dry run, " : "") << milliseconds << " ms");
            ConfigEditOptions options = Switches{dryRun}.Options();
            options.wait = std::chrono::milliseconds(milliseconds);
            std::vector<EditWait> notices;
            options.onWait = [&](const EditWait& wait) { notices.push_back(wait); };
            const ConfigEditResult result = Edit(file, Append("b\n"), options);
            EXPECT_EQ(result.failure, EditFailure::kLockHeld) << result.system;
            EXPECT_EQ(result.wait.lock, EditLock::kEditors);
            EXPECT_EQ(result.wait.limit, options.wait);
            // Not told of a wait that does not happen.
            EXPECT_EQ(notices.size(), milliseconds == 0 ? 0u : 1u);
            EXPECT_EQ(ReadFileBytes(file), "start\n");
            EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
        }
    }
    PlatformCloseEditTarget(&holder);
}

#ifdef _WIN32
// Windows has no openat: each step of an edit names the file by its full
// name again, so the edit holds the directories on that name, and while it
// does no one can rename one of them to put another directory (or a
// junction) in its way.
TEST(ConfigEdit, HoldsTheDirectoriesOnTheWayWhileTheFileIsOpen) {
    TempTree tree;
    const fs::path file = tree.Write("app/X/kalverion.ini", "a\n");
    EditTarget target;
    SystemFailure failure;
    ASSERT_TRUE(PlatformOpenEditTarget(file.string().c_str(), &target, &failure)) << failure;
    for (const fs::path& directory : {tree / "app/X", tree / "app"}) {
        const fs::path moved = directory.wstring() + L"-moved";
        EXPECT_EQ(MoveFileExW(directory.c_str(), moved.c_str(), 0), 0) << directory;
    }
    PlatformCloseEditTarget(&target);
    EXPECT_NE(MoveFileExW((tree / "app/X").c_str(), (tree / "app/Y").c_str(), 0), 0);
}
#endif

}  // namespace
