// vestropa-config set on a product tree, on every platform.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/product_tree.h"

namespace {

class ConfigSet : public Launcher {};

// An installation whose kalverion.ini is a link to the file the product
// keeps elsewhere: the launcher reads through the link, so that file must
// change and the link stay.
TEST_F(ConfigSet, ChangesTheFileALinkNamesAndKeepsTheLink) {
    const fs::path real = tree_.Write("data/kalverion.ini", RecordFile("MSSQL"));
    const fs::path link = tree_ / "Files/kalverion.ini";
    const fs::path linkText = fs::path("..") / "data" / "kalverion.ini";
    fs::create_directories(link.parent_path());
    std::error_code error;
    fs::create_symlink(linkText, link, error);
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    const fs::path program = InstallVariant("VESTROPA_ABC.EXE");

    const ProcessResult set = RunTool("set", {link.string(), "ABC"});
    ASSERT_EQ(set.status, 0) << set.output;
    EXPECT_NE(set.output.find("replaced"), std::string::npos) << set.output;
    EXPECT_EQ(ReadFileBytes(real), RecordFile("ABC"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), linkText);
    EXPECT_EQ(FileNamesIn(real.parent_path()), std::vector<std::string>{"kalverion.ini"});

    ASSERT_EQ(Launch({"1", "2", "3"}).status, 0);
    const auto report = AwaitReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(SameFile(report->program, program)) << report->program;
}

// A replacement a killed set left beside the file, as it wrote it (the
// file's bytes under a name of its own), holds no writer: check tells of
// it, show lists records only, a dry run tells of it and keeps it, and the
// next set removes it and says so.
TEST_F(ConfigSet, RemovesTheReplacementAKilledSetLeftBeside) {
    const fs::path config = WriteDefaultConfig("MSSQL");
    const std::string name = "kalverion.ini.vestropa-config-4711.tmp";
    tree_.Write("Files/" + name, RecordFile("MSSQL"));
    const std::string left = " is a replacement that a set killed before it ended left beside the file";
    const ProcessResult check = RunTool("check", {config.string()});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find(name), std::string::npos) << check.output;
    EXPECT_NE(check.output.find(left), std::string::npos) << check.output;
    EXPECT_NE(RunTool("check", {config.string()}, {"--json"}).output.find(R"("kind":"leftoverTemporary")"),
              std::string::npos);
    EXPECT_EQ(RunTool("show", {config.string()}).output.find(name), std::string::npos);
    const ProcessResult dryRun = RunTool("set", {config.string(), "ABC"}, {"--dry-run", "--json"});
    EXPECT_NE(dryRun.output.find(R"("kind":"leftoverTemporary")"), std::string::npos) << dryRun.output;
    EXPECT_EQ(FileNamesIn(config.parent_path()), (std::vector<std::string>{"kalverion.ini", name}));
    const ProcessResult set = RunTool("set", {config.string(), "ABC"});
    EXPECT_EQ(set.status, 0) << set.output;
    EXPECT_NE(set.output.find("note: removed "), std::string::npos) << set.output;
    EXPECT_NE(set.output.find(name), std::string::npos) << set.output;
    EXPECT_EQ(FileNamesIn(config.parent_path()), std::vector<std::string>{"kalverion.ini"});
    EXPECT_EQ(ReadFileBytes(config), RecordFile("ABC"));
}

}  // namespace
