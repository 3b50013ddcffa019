// The replacements killed sets leave beside a file: found by the lock no
// writer holds, never by the name alone, and never a live writer's or a
// thing put under such a name. POSIX builds only.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/platform_files.h"
#include "tests/support/system_failure_print.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

class LeftoverReplacements : public ::testing::Test {
protected:
    void SetUp() override {
        SystemFailure failure;
        ASSERT_TRUE(PlatformOpenEditTarget(file_.c_str(), &target_, &failure)) << failure;
    }
    void TearDown() override { PlatformCloseEditTarget(&target_); }

    fs::path Beside(const std::string& number) const {
        return folder_ / ("kalverion.ini.vestropa-config-" + number + ".tmp");
    }

    TempTree tree_;
    const fs::path file_ = fs::canonical(tree_.Write("kalverion.ini", "a\n"));
    const fs::path folder_ = file_.parent_path();
    EditTarget target_;
};

TEST_F(LeftoverReplacements, RemovesOnlyRegularFilesOfOneNameThatNoWriterHolds) {
    const fs::path left = folder_ / tree_.Write("kalverion.ini.vestropa-config-17.tmp", "old bytes\n").filename();
    tree_.Write("kalverion.ini.vestropa-config-x.tmp", "not a replacement's name\n");
    const fs::path elsewhere = tree_.Write("elsewhere/secret", "s\n");
    fs::create_symlink(elsewhere, Beside("1"));
    ASSERT_EQ(mkfifo(Beside("2").c_str(), 0600), 0);
    fs::create_directory(Beside("3"));
    fs::create_hard_link(elsewhere, Beside("4"));
    const std::vector<std::string> before = FileNamesIn(folder_);

    // A look (check, a dry run) removes nothing.
    EXPECT_EQ(PlatformFindLeftoverReplacements(file_.c_str()), std::vector<std::string>{left.string()});
    EXPECT_EQ(PlatformLeftoverReplacements(target_, false), std::vector<std::string>{left.string()});
    EXPECT_EQ(FileNamesIn(folder_), before);

    EXPECT_EQ(PlatformLeftoverReplacements(target_, true), std::vector<std::string>{left.string()});
    EXPECT_FALSE(fs::exists(left));
    std::vector<std::string> rest = before;
    rest.erase(std::find(rest.begin(), rest.end(), left.filename().string()));
    EXPECT_EQ(FileNamesIn(folder_), rest);
    EXPECT_EQ(ReadFileBytes(elsewhere), "s\n");
    EXPECT_TRUE(fs::is_symlink(Beside("1")));
    EXPECT_TRUE(fs::is_fifo(Beside("2")));
}

// Root may remove anyone's file here; a file another user put under such a
// name is not a set's of this file, which belongs to its owner or to the
// user who ran set.
TEST_F(LeftoverReplacements, LeavesAnotherUsersFile) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const fs::path planted = tree_.Write("kalverion.ini.vestropa-config-5.tmp", "planted\n");
    ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
    EXPECT_EQ(PlatformLeftoverReplacements(target_, true), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(planted));
}

// While a writer writes, its replacement is locked: a set looking beside the
// file then, from another open of it, takes it for no leftover.
TEST_F(LeftoverReplacements, NeverTakesALiveWritersReplacement) {
    std::vector<std::string> seenWhileWriting;
    std::vector<std::string> foundWhileWriting;
    bool sawReplacement = false;
    std::string handedOut;
    const ReplacementSource source = [&](char* buffer, std::size_t size, SystemFailure*) -> long {
        if (!handedOut.empty()) return 0;
        EditTarget other;
        SystemFailure failure;
        EXPECT_TRUE(PlatformOpenEditTarget(file_.c_str(), &other, &failure)) << failure;
        seenWhileWriting = PlatformLeftoverReplacements(other, true);
        foundWhileWriting = PlatformFindLeftoverReplacements(file_.c_str());
        PlatformCloseEditTarget(&other);
        sawReplacement = FileNamesIn(folder_).size() == 2;
        handedOut = "b\n";
        handedOut.copy(buffer, size);
        return static_cast<long>(handedOut.size());
    };
    Replacement replacement;
    SystemFailure failure;
    ASSERT_TRUE(PlatformWriteReplacement(target_, source, &replacement, &failure)) << failure;
    EXPECT_TRUE(sawReplacement);
    EXPECT_EQ(seenWhileWriting, std::vector<std::string>{});
    EXPECT_EQ(foundWhileWriting, std::vector<std::string>{});
    // Written and on the disk, not yet in place: still its writer's.
    EXPECT_EQ(PlatformLeftoverReplacements(target_, true), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(replacement.path));
    EXPECT_EQ(PlatformReplaceEditTarget(target_, &replacement, &failure), ReplaceResult::kReplaced) << failure;
    EXPECT_EQ(ReadFileBytes(file_), "b\n");
    EXPECT_EQ(FileNamesIn(folder_), std::vector<std::string>{"kalverion.ini"});
}

// Two sets that passed a reader's lock over: once this one's replacement has
// taken the file's place, the other may exchange its own in, which puts
// this one's under the other's replacement's name until the other puts it
// back. While this set lives (its leftover look comes after the replace),
// that file is no leftover: removed, the other could not put it back, and
// this set's change would be lost while it said "set".
TEST_F(LeftoverReplacements, TheFileThisSetPutInPlaceIsNoLeftoverBesideIt) {
    bool given = false;
    const ReplacementSource source = [&given](char* buffer, std::size_t size, SystemFailure*) -> long {
        if (given) return 0;
        given = true;
        return static_cast<long>(std::string("b\n").copy(buffer, size));
    };
    Replacement replacement;
    SystemFailure failure;
    ASSERT_TRUE(PlatformWriteReplacement(target_, source, &replacement, &failure)) << failure;
    ASSERT_EQ(PlatformReplaceEditTarget(target_, &replacement, &failure), ReplaceResult::kReplaced) << failure;
    // The other set's exchange, as it makes it.
    const fs::path others = Beside("4242");
    tree_.Write(others.filename().string(), "c\n");
    ASSERT_EQ(renameat2(AT_FDCWD, others.c_str(), AT_FDCWD, file_.c_str(), RENAME_EXCHANGE), 0);
    EXPECT_EQ(PlatformLeftoverReplacements(target_, true), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(others), "b\n");
    // Once this set has ended, it would be a leftover like any other.
    PlatformCloseEditTarget(&target_);
    EditTarget later;
    ASSERT_TRUE(PlatformOpenEditTarget(file_.c_str(), &later, &failure)) << failure;
    EXPECT_EQ(PlatformLeftoverReplacements(later, false), std::vector<std::string>{others.string()});
    PlatformCloseEditTarget(&later);
}

}  // namespace
