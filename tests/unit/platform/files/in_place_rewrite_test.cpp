// PlatformRewriteInPlace on a real file: a change of any length written
// into the file itself, the bytes after it moved however far they reach
// (past the buffer the move takes them in), the file's length set.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/platform_files.h"
#include "tests/support/system_failure_print.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// Bytes no two stretches of which are alike, so that a byte moved to the
// wrong place shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

TEST(RewriteInPlace, MovesTheRestOfTheFileAndSetsItsLength) {
    // Four times the buffer of a move and a bit, so every move takes
    // several buffers and ends with a part of one.
    const std::string rest = Pattern(4 * 65536 + 123);
    const std::string before = "head\n" + std::string("0123456789ABCDEF") + "\n" + rest;
    const std::uint64_t field = 5;
    const struct {
        const char* name;
        std::uint64_t offset;
        std::uint64_t oldLength;
        std::string bytes;
    } rows[] = {
        {"longer", field, 16, std::string(48, 'L')},
        {"shorter", field, 16, "S"},
        {"as long", field, 16, std::string(16, 'E')},
        {"removed", field, 17, ""},
        {"at the start, longer", 0, 0, std::string(70000, 'F')},
        {"appended", before.size(), 0, ";DATABASE;\r\n5;K;9436E252931294EB\r\n"},
        {"the end removed", before.size() - 100, 100, ""},
        {"all of it", 0, before.size(), "new\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", before);
        EditTarget target;
        SystemFailure failure;
        ASSERT_TRUE(PlatformOpenEditTarget(file.string().c_str(), &target, &failure)) << failure;
        // A trial writes nothing.
        EXPECT_EQ(PlatformRewriteInPlace(target, row.offset, row.oldLength, row.bytes, true, &failure),
                  InPlaceResult::kWritten)
            << failure;
        EXPECT_EQ(ReadFileBytes(file), before);
        EXPECT_EQ(PlatformRewriteInPlace(target, row.offset, row.oldLength, row.bytes, false, &failure),
                  InPlaceResult::kWritten)
            << failure;
        PlatformCloseEditTarget(&target);
        std::string expected = before;
        expected.replace(static_cast<std::size_t>(row.offset), static_cast<std::size_t>(row.oldLength), row.bytes);
        const std::string after = ReadFileBytes(file);
        EXPECT_EQ(after.size(), expected.size());
        EXPECT_TRUE(after == expected) << "the bytes differ";
        EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
    }
}

// A range past the file's end (another program cut the file meanwhile) is
// no change to make: nothing is written.
TEST(RewriteInPlace, RefusesARangePastTheEnd) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", "short\n");
    EditTarget target;
    SystemFailure failure;
    ASSERT_TRUE(PlatformOpenEditTarget(file.string().c_str(), &target, &failure)) << failure;
    EXPECT_EQ(PlatformRewriteInPlace(target, 4, 10, "x", false, &failure), InPlaceResult::kFailed);
    EXPECT_EQ(failure.step, SystemStep::kShortened);
    PlatformCloseEditTarget(&target);
    EXPECT_EQ(ReadFileBytes(file), "short\n");
}

}  // namespace
