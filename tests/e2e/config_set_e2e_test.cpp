// vestropa-config set on a product tree, on every platform.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "product_tree.h"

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

}  // namespace
