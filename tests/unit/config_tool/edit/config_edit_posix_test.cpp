// EditConfigFile as the POSIX system sees it, through the link seam of
// system_call_seam_posix.h: what reaches the disk in what order, and a
// file that fails to read.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config_edit.h"
#include "system_call_seam_posix.h"
#include "temp_tree.h"

namespace {

namespace fs = std::filesystem;

// Appends "b\n" to the file's bytes, "a\n" in these tests.
const ConfigEditPlanner kAppendB = [](const ConfigFileReader&, std::optional<ByteSplice>* splice) {
    *splice = ByteSplice{2, "", "b\n"};
    return true;
};

// "Value set" must hold across a power loss: the new file's bytes are on
// the disk before the rename makes it the file, and the rename is on the
// disk (its directory flushed) before the edit counts as done.
TEST(ConfigEditPosix, TheNewFileReachesTheDiskBeforeItTakesTheOldOnesPlace) {
    TempTree tree;
    const fs::path file = fs::canonical(tree.Write("kalverion.ini", "a\n"));
    StartSystemCallLog();
    const ConfigEditResult result = EditConfigFile(file.string(), kAppendB, {});
    const std::vector<SystemCall> calls = StopSystemCallLog();
    ASSERT_EQ(result.failure, EditFailure::kNone) << result.reason;
    EXPECT_EQ(ReadFileBytes(file), "a\nb\n");

    std::string trace;
    for (const SystemCall& call : calls) trace += call.name + " " + call.path + " " + call.to + "\n";
    std::size_t rename = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "rename" && calls[i].to == file.string()) rename = i;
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
    EXPECT_EQ(result.reason, "cannot be read: input/output error");
    EXPECT_EQ(ReadFileBytes(file), "a\n");
    EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
}

}  // namespace
