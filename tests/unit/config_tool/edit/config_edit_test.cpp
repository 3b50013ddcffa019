// EditConfigFile on small files: what it writes, what it refuses, and how it
// meets other editors.

#include "config_edit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform_files.h"
#include "temp_tree.h"

namespace {

namespace fs = std::filesystem;

// A planner that appends `text`.
ConfigEditPlanner Append(const std::string& text) {
    return [text](std::string_view bytes, std::optional<ByteSplice>* splice) {
        *splice = ByteSplice{bytes.size(), 0, text};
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

TEST(ConfigEdit, WritesOnlyWhatItShouldAndKeepsReadOnlyFilesSo) {
    const ConfigEditPlanner same = [](std::string_view, std::optional<ByteSplice>*) { return true; };
    const ConfigEditPlanner refuse = [](std::string_view, std::optional<ByteSplice>*) { return false; };
    const struct {
        const char* name;
        bool readOnly;
        ConfigEditOptions options;
        ConfigEditPlanner plan;
        EditFailure failure;
        ConfigEditWay way;
        const char* after;
    } rows[] = {
        {"a change", false, {}, Append("b\n"), EditFailure::kNone, ConfigEditWay::kReplaced, "a\nb\n"},
        {"no change", false, {}, same, EditFailure::kNone, ConfigEditWay::kUnchanged, "a\n"},
        {"a dry run", false, {true, false}, Append("b\n"), EditFailure::kNone, ConfigEditWay::kPlannedOnly, "a\n"},
        {"a refusal", false, {}, refuse, EditFailure::kRefused, ConfigEditWay::kUnchanged, "a\n"},
        {"read-only", true, {}, Append("b\n"), EditFailure::kReadOnly, ConfigEditWay::kUnchanged, "a\n"},
        {"read-only, dry run",
         true,
         {true, false},
         Append("b\n"),
         EditFailure::kReadOnly,
         ConfigEditWay::kUnchanged,
         "a\n"},
        {"read-only, forced",
         true,
         {false, true},
         Append("b\n"),
         EditFailure::kNone,
         ConfigEditWay::kReplaced,
         "a\nb\n"},
        {"read-only, unchanged", true, {}, same, EditFailure::kNone, ConfigEditWay::kUnchanged, "a\n"},
    };
    for (const auto& row : rows) {
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", "a\n");
        if (row.readOnly)
            fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        const ConfigEditResult result = Edit(file, row.plan, row.options);
        EXPECT_EQ(result.failure, row.failure) << row.name << ": " << result.reason;
        EXPECT_EQ(result.way, row.way) << row.name;
        EXPECT_EQ(ReadFileBytes(file), row.after) << row.name;
        EXPECT_EQ(IsReadOnly(file), row.readOnly) << row.name;
        EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"}) << row.name;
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
             std::string replacement;
             std::string reason;
             ASSERT_TRUE(PlatformOpenEditTarget(file.string().c_str(), &other, &reason)) << reason;
             const std::string_view pieces[] = {"oth", "er\n"};
             ASSERT_TRUE(PlatformWriteReplacement(other, pieces, &replacement, &reason)) << reason;
             EXPECT_EQ(PlatformReplaceEditTarget(other, replacement, &reason), ReplaceResult::kReplaced) << reason;
             PlatformCloseEditTarget(&other);
         },
         "other\n"},
    };
    for (const auto& row : rows) {
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", "a\n");
        const ConfigEditPlanner plan = [&](std::string_view bytes, std::optional<ByteSplice>* splice) {
            row.change(file);
            return Append("b\n")(bytes, splice);
        };
        EXPECT_EQ(Edit(file, plan).failure, EditFailure::kChanged) << row.name;
        EXPECT_EQ(ReadFileBytes(file), row.after) << row.name;
        EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"}) << row.name;
    }
}

// While one editor holds the lock, a second waits; the first puts a new file
// in place, and the second must edit that one, not the old file it was
// waiting on (which would drop the first one's change).
TEST(ConfigEdit, AnEditorWaitingForTheLockEditsTheFileThatReplacedTheLockedOne) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", "start\n");
    EditTarget first;
    std::string reason;
    ASSERT_TRUE(PlatformOpenEditTarget(file.string().c_str(), &first, &reason)) << reason;
    ASSERT_TRUE(PlatformLockEditTarget(first, &reason)) << reason;

    ConfigEditResult secondResult;
    std::thread second([&] { secondResult = Edit(file, Append("second\n")); });
    // Gives the second editor time to start waiting; it must get the same
    // result when it comes later.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string replacement;
    const std::string_view pieces[] = {"start\nfirst\n"};
    ASSERT_TRUE(PlatformWriteReplacement(first, pieces, &replacement, &reason)) << reason;
    ASSERT_EQ(PlatformReplaceEditTarget(first, replacement, &reason), ReplaceResult::kReplaced) << reason;
    PlatformCloseEditTarget(&first);
    second.join();

    EXPECT_EQ(secondResult.failure, EditFailure::kNone) << secondResult.reason;
    EXPECT_EQ(ReadFileBytes(file), "start\nfirst\nsecond\n");
    EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
}

}  // namespace
