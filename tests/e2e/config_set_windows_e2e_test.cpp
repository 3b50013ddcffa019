// vestropa-config set while variant programs run: each holds kalverion.ini
// open through the launcher's hand-over, without delete sharing, so the
// file cannot be replaced. Windows builds only.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "product_tree.h"
#include "wine_win32.h"

namespace {

class ConfigSetInUse : public Launcher {
protected:
    // What is beside the configuration file besides itself. Wine's
    // ReplaceFileW, failing on a file held open, leaves a copy named
    // "rfNNNN.tmp" behind (Windows does not); that one is Wine's, not the
    // tool's, whose new files are named after the configuration file.
    std::vector<std::string> LeftBeside(const fs::path& config) const {
        std::vector<std::string> left;
        for (const std::string& name : FileNamesIn(config.parent_path())) {
            const bool wines = RunningUnderWine() && name.rfind("rf", 0) == 0 && name.size() > 6 &&
                               name.compare(name.size() - 4, 4, ".tmp") == 0;
            if (name != config.filename().string() && !wines) left.push_back(name);
        }
        return left;
    }
};

TEST_F(ConfigSetInUse, ASameLengthValueIsWrittenInPlaceAnotherLengthIsRefused) {
    const fs::path config = WriteDefaultConfig("ABC");
    InstallVariant("VESTROPA_ABC.EXE");
    const fs::path next = InstallVariant("VESTROPA_XYZ.EXE");
    // The first variant program waits, holding the file open, until `go` exists.
    const fs::path go = tree_ / "go";
    ASSERT_EQ(Launch({"1", "2", "3"}, {"VESTROPA_VARIANT_WAIT_FOR=" + go.string()}).status, 0);
    const fs::path waitingReport = Report();

    // Both values take one cipher block: the same length of hexadecimal text.
    const ProcessResult same = RunTool("set", {config.string(), "XYZ"});
    EXPECT_EQ(same.status, 0) << same.output;
    EXPECT_NE(same.output.find("written in place"), std::string::npos) << same.output;
    EXPECT_EQ(ReadFileBytes(config), RecordFile("XYZ"));
    EXPECT_EQ(LeftBeside(config), std::vector<std::string>{});

    // Two blocks: another length, which only a replace could write.
    const ProcessResult longer = RunProcessWithErrors(
        VESTROPA_CONFIG_TOOL, {VESTROPA_CONFIG_TOOL, "set", config.string(), "ABCDEFGHIJ"}, run_.string());
    EXPECT_EQ(longer.status, 1);
    EXPECT_NE(longer.output.find("is in use by running programs"), std::string::npos) << longer.output;
    EXPECT_NE(longer.output.find("one of another length needs those programs ended first; the file is unchanged"),
              std::string::npos)
        << longer.output;
    EXPECT_EQ(ReadFileBytes(config), RecordFile("XYZ"));
    EXPECT_EQ(LeftBeside(config), std::vector<std::string>{});

    ASSERT_EQ(Launch({"1", "2", "3"}).status, 0);
    const auto started = AwaitReport();
    ASSERT_TRUE(started);
    EXPECT_TRUE(SameFile(started->program, next)) << started->program;

    tree_.Write("go", "");
    std::optional<VariantReport> waited;
    for (int i = 0; i < 3000 && !waited; ++i) {
        if (fs::exists(waitingReport) && !ReadFileBytes(waitingReport).empty()) {
            waited = ParseVariantReport(ReadFileBytes(waitingReport));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_TRUE(waited);
    EXPECT_TRUE(HoldsOpen(*waited, config));
}

}  // namespace
