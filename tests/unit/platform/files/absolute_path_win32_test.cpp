// The path explain shows for a configuration file, as Windows resolves it:
// UNC, \\?\ and \\.\ names keep their own form, not a drive's. Windows
// builds only.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/file_diagnosis.h"

namespace {

TEST(PlatformAbsolutePath, TakesEachWindowsPathFormAsTheSystemDoes) {
    const struct {
        const char* typed;
        const char* resolved;
    } rows[] = {
        {R"(\\server\share\kalverion.ini)", R"(\\server\share\kalverion.ini)"},
        {R"(\\server\share\Files\..\kalverion.ini)", R"(\\server\share\kalverion.ini)"},
        {"//server/share/Files/kalverion.ini", R"(\\server\share\Files\kalverion.ini)"},
        {R"(\\?\C:\t\kalverion.ini)", R"(\\?\C:\t\kalverion.ini)"},
        {R"(\\.\C:\t\kalverion.ini)", R"(\\.\C:\t\kalverion.ini)"},
        {R"(C:\t\.\Files\..\kalverion.ini)", R"(C:\t\kalverion.ini)"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PlatformAbsolutePath(row.typed), row.resolved) << row.typed;
    }
}

TEST(PlatformAbsolutePath, ARelativeNameIsTakenFromTheCurrentDirectory) {
    const std::filesystem::path here = std::filesystem::current_path();
    const std::u8string expected = (here / "Files" / "kalverion.ini").u8string();
    EXPECT_EQ(PlatformAbsolutePath(R"(Files\x\..\kalverion.ini)"), std::string(expected.begin(), expected.end()));
}

}  // namespace
