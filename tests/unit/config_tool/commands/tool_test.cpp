// vestropa-config as a whole: its commands, help and version, and wrong usage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_fixture.h"

namespace {

using namespace tool_test;
using namespace std::string_literals;
namespace fs = std::filesystem;

TEST(ConfigTool, WrongUsageEndsWithStatusTwo) {
    const std::vector<std::vector<std::string>> lists = {
        {},
        {"bogus"},
        {"show"},
        {"show", "a", "b"},
        {"show", "a", "--key", "K"},
        {"check", "a", "--lookup"},
        {"get", "f", "--number"},
        {"get", "f", "--number", "1x"},
        {"get", "f", "--number=4294967296"},
        {"get", "f", "--json=yes"},
        {"get", "f", "--dry-run"},
        {"set", "f"},
        {"set", "f", "--color", "x", "V"},
        {"encipher"},
        {"decipher", "a", "b"},
    };
    for (const auto& arguments : lists) {
        const ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(result.err.rfind("vestropa-config: ", 0), 0u) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(ConfigTool, TellsItsVersionAndHelp) {
    EXPECT_EQ(RunTool({"--version"}).out, "vestropa-config " VESTROPA_VERSION "\n");
    const ToolResult help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"explain", "show", "check", "get", "set", "encipher", "decipher", "--lookup", "--dry-run",
                             "--force", "all match", "\\uDCxx"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
}

#ifdef _WIN32
TEST(ConfigTool, TakesSlashQuestionMarkForHelpOnWindows) {
    const ToolResult help = RunTool({"/?"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: vestropa-config"), std::string::npos);
}
#endif

}  // namespace
