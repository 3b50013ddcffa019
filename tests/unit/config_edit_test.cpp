// EditConfigFile on small files: what it writes, what it refuses, and how it
// meets other editors.

#include "config_edit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform_files.h"
#include "temp_tree.h"

namespace {

namespace fs = std::filesystem;

// A planner that appends `text`.
ConfigEditPlanner Append(const std::string& text) {
    return [text](const std::string& bytes, std::string* newBytes, std::string*) {
        *newBytes = bytes + text;
        return true;
    };
}

bool IsReadOnly(const fs::path& file) {
    return (fs::status(file).permissions() & fs::perms::owner_write) == fs::perms::none;
}

TEST(ConfigEdit, WritesOnlyWhatItShouldAndKeepsReadOnlyFilesSo) {
    const ConfigEditPlanner same = [](const std::string& bytes, std::string* newBytes, std::string*) {
        *newBytes = bytes;
        return true;
    };
    const ConfigEditPlanner refuse = [](const std::string&, std::string*, std::string* error) {
        *error = "the planner's reason";
        return false;
    };
    const struct {
        const char* name;
        bool readOnly;
        ConfigEditOptions options;
        ConfigEditPlanner plan;
        bool done;
        ConfigEditWay way;
        const char* error;  // part of it
        const char* after;
    } rows[] = {
        {"a change", false, {}, Append("b\n"), true, ConfigEditWay::kReplaced, "", "a\nb\n"},
        {"no change", false, {}, same, true, ConfigEditWay::kUnchanged, "", "a\n"},
        {"a dry run", false, {true, false}, Append("b\n"), true, ConfigEditWay::kPlannedOnly, "", "a\n"},
        {"a refusal", false, {}, refuse, false, ConfigEditWay::kUnchanged, "the planner's reason", "a\n"},
        {"read-only",
         true,
         {},
         Append("b\n"),
         false,
         ConfigEditWay::kUnchanged,
         "is read-only; nothing written",
         "a\n"},
        {"read-only, dry run",
         true,
         {true, false},
         Append("b\n"),
         false,
         ConfigEditWay::kUnchanged,
         "is read-only",
         "a\n"},
        {"read-only, forced", true, {false, true}, Append("b\n"), true, ConfigEditWay::kReplaced, "", "a\nb\n"},
        {"read-only, unchanged", true, {}, same, true, ConfigEditWay::kUnchanged, "", "a\n"},
    };
    for (const auto& row : rows) {
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", "a\n");
        if (row.readOnly)
            fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        ConfigEditWay way = ConfigEditWay::kUnchanged;
        std::string error;
        EXPECT_EQ(EditConfigFile(file.string(), row.plan, row.options, &way, &error), row.done) << row.name;
        EXPECT_EQ(way, row.way) << row.name;  // untouched on a failure
        EXPECT_NE(error.find(row.error), std::string::npos) << row.name << ": " << error;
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
             ASSERT_TRUE(PlatformWriteReplacement(other, "other\n", &replacement, &reason)) << reason;
             EXPECT_EQ(PlatformReplaceEditTarget(other, replacement, &reason), ReplaceResult::kReplaced) << reason;
             PlatformCloseEditTarget(&other);
         },
         "other\n"},
    };
    for (const auto& row : rows) {
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", "a\n");
        const ConfigEditPlanner plan = [&](const std::string& bytes, std::string* newBytes, std::string*) {
            row.change(file);
            *newBytes = bytes + "b\n";
            return true;
        };
        ConfigEditWay way;
        std::string error;
        EXPECT_FALSE(EditConfigFile(file.string(), plan, {}, &way, &error)) << row.name;
        EXPECT_EQ(error, "changed while being edited; nothing written") << row.name;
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

    bool secondDone = false;
    std::string secondError;
    std::thread second([&] {
        ConfigEditWay way;
        secondDone = EditConfigFile(file.string(), Append("second\n"), {}, &way, &secondError);
    });
    // Gives the second editor time to start waiting; it must get the same
    // result when it comes later.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string replacement;
    ASSERT_TRUE(PlatformWriteReplacement(first, "start\nfirst\n", &replacement, &reason)) << reason;
    ASSERT_EQ(PlatformReplaceEditTarget(first, replacement, &reason), ReplaceResult::kReplaced) << reason;
    PlatformCloseEditTarget(&first);
    second.join();

    EXPECT_TRUE(secondDone) << secondError;
    EXPECT_EQ(ReadFileBytes(file), "start\nfirst\nsecond\n");
    EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
}

}  // namespace
