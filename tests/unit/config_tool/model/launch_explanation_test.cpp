// The explanation of a launcher run, step by step, in a directory of its
// own: the steps the run reaches and what each one decided.

#include "config_tool/model/launch_explanation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/hex_value.h"
#include "launcher/launcher.h"
#include "platform/launcher/platform.h"
#include "tests/support/temp_tree.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// A product tree: the run in Programs/Bin, the default configuration file
// in Files.
class ExplainLaunchTest : public testing::Test {
protected:
    // Saves the current directory before moving into Programs/Bin, because ExplainLaunch resolves
    // a bare name such as "kalverion.ini" against the current directory.
    ExplainLaunchTest() : previous_(fs::current_path()) {
        fs::create_directories(tree_ / "Programs/Bin");
        fs::current_path(tree_ / "Programs/Bin");
    }
    // Moves back to the saved directory; the destructor body runs before any member is destroyed,
    // so the tree is left before its removal.
    ~ExplainLaunchTest() override { fs::current_path(previous_); }

    // Writes into the directory the tests run in, so that a bare argument names this file.
    void WriteHere(const std::string& name, const std::string& bytes) { tree_.Write("Programs/Bin/" + name, bytes); }

    TempTree tree_;
    fs::path previous_;
};

TEST_F(ExplainLaunchTest, StopsWhereTheLauncherStops) {
    // Two arguments are too few: the explanation stops at the count check, with the launcher's
    // status and its message plus a newline, and reaches no configuration file step.
    const LaunchExplanation few = ExplainLaunch({"a", "b"});
    EXPECT_FALSE(few.enoughArguments);
    EXPECT_EQ(few.status, kStatusWrongArgumentCount);
    EXPECT_EQ(few.message, std::string(kWrongArgumentCountMessage) + "\n");
    EXPECT_FALSE(few.configFile);

    // Three arguments but no file written: the configuration step is reached and does not open, so
    // the run ends not started and no variant program step follows.
    const LaunchExplanation missing = ExplainLaunch({"a", "kalverion.ini", "c"});
    ASSERT_TRUE(missing.configFile);
    EXPECT_FALSE(missing.configFile->opens);
    EXPECT_EQ(missing.status, kStatusNotStarted);
    EXPECT_EQ(missing.message, kConfigFileMissingMessage);
    EXPECT_FALSE(missing.variantProgram);
    // A missing file is not read by the launcher either, so its status can still be told.
    EXPECT_FALSE(missing.configFile->launcherReadsAnyway);
    EXPECT_EQ(missing.untold, UntoldStatus::kTold);
}

#ifndef _WIN32
// A FIFO the tool does not read, but the launcher would wait on: what it
// ends with cannot be told.
TEST_F(ExplainLaunchTest, CannotTellTheStatusWhereTheLauncherWouldWait) {
    // A FIFO that no writer ever opens; 0644 gives it read and write permission for its owner.
    ASSERT_EQ(mkfifo((tree_ / "Programs/Bin/kalverion.ini").c_str(), 0644), 0);
    const LaunchExplanation explanation = ExplainLaunch({"a", "kalverion.ini", "c"});
    ASSERT_TRUE(explanation.configFile);
    EXPECT_FALSE(explanation.configFile->opens);
    EXPECT_TRUE(explanation.configFile->launcherReadsAnyway);
    // No status at all; untold names the reason instead.
    EXPECT_FALSE(explanation.status);
    EXPECT_EQ(explanation.untold, UntoldStatus::kFileReadAnyway);
}
#endif

TEST_F(ExplainLaunchTest, TellsTheConfigurationFileChosenAndWhy) {
    // Only this mixed-case name exists here, and no default file is written in Files, so only the
    // row that keeps its argument opens a file.
    WriteHere("Kalverion.INI", "");
    const struct {
        std::string argument;
        ConfigFileNameVerdict verdict;
        std::string stem, extension;
    } rows[] = {
        {"Kalverion.INI", ConfigFileNameVerdict::kConfigFileName, "Kalverion", ".INI"},
        {"other.ini", ConfigFileNameVerdict::kStemDiffers, "other", ".ini"},
        {"kalverion.txt", ConfigFileNameVerdict::kExtensionDiffers, "kalverion", ".txt"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.argument);
        const LaunchExplanation explanation = ExplainLaunch({"a", row.argument, "c"});
        ASSERT_TRUE(explanation.configFile);
        const ConfigFileStep& step = *explanation.configFile;
        EXPECT_EQ(step.argument, row.argument);
        EXPECT_EQ(step.verdict, row.verdict);
        EXPECT_EQ(step.stem, row.stem);
        EXPECT_EQ(step.extension, row.extension);
        // Only the accepted name is kept: "other.ini" differs in its stem, so its path falls back
        // to kPlatformDefaultConfigPath.
        const bool kept = row.verdict == ConfigFileNameVerdict::kConfigFileName;
        EXPECT_EQ(step.path, kept ? row.argument : std::string(kPlatformDefaultConfigPath));
        EXPECT_EQ(step.opens, kept);
        // Relative or not, the chosen path is also given in absolute form.
        EXPECT_TRUE(fs::path(step.absolutePath).is_absolute()) << step.absolutePath;
    }
}

TEST_F(ExplainLaunchTest, TellsTheRecordTheDatabaseSystemAndTheProgram) {
    const struct {
        const char* name;
        std::string file;
        long headLine;  // 0: no record
        // Which of the record's section, key and number matched what the launcher selects.
        bool section, key, number;
        // value is the deciphered field, and dbSystemName the name the program is made from; they
        // can differ, as "MSSQL" gives "SQLSERVER".
        std::string value, dbSystemName;
    } rows[] = {
        {"by key", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("MSSQL") + "\n", 1, false, true, false, "MSSQL", "SQLSERVER"},
        {"by number and key", ";D;\n0;DB_SYSTEM;" + EncipherHexValue("ORACLE") + "\n", 1, false, true, true, "ORACLE",
         "ORACLE"},
        // A blank head line has the empty section: the record is taken
        // whatever its key.
        {"by section", "\n1;OTHER;" + EncipherHexValue("X") + "\n", 1, true, false, false, "X", "X"},
        {"none", ";D;\n3;OTHER;" + EncipherHexValue("X") + "\n", 0, false, false, false, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row writes the same file over, so each reads only its own text.
        WriteHere("kalverion.ini", row.file);
        const LaunchExplanation explanation = ExplainLaunch({"a", "kalverion.ini", "c"});
        ASSERT_TRUE(explanation.variantProgram);
        const VariantProgramStep& step = *explanation.variantProgram;
        EXPECT_EQ(step.record.has_value(), row.headLine != 0);
        if (step.record) {
            EXPECT_EQ(step.record->record.headLine, row.headLine);
            EXPECT_EQ(step.record->sectionMatches, row.section);
            EXPECT_EQ(step.record->keyMatches, row.key);
            EXPECT_EQ(step.record->numberMatches, row.number);
        }
        EXPECT_EQ(step.value, row.value);
        EXPECT_EQ(step.dbSystemName, row.dbSystemName);
        // In the "none" row dbSystemName is empty, so the name is "VESTROPA_.EXE".
        EXPECT_EQ(step.programName, "VESTROPA_" + row.dbSystemName + ".EXE");
        // The program is never written into the tree, so it is named in the current directory but
        // does not exist, and the run ends not started with a status that is told.
        EXPECT_TRUE(step.namesFileInCurrentDirectory);
        EXPECT_FALSE(step.exists);
        EXPECT_FALSE(step.startUntold);
        EXPECT_EQ(explanation.status, kStatusNotStarted);
        EXPECT_EQ(explanation.untold, UntoldStatus::kTold);
        EXPECT_EQ(explanation.message, kChildNotStartedMessage);
    }
}

TEST_F(ExplainLaunchTest, GivesTheVariantProgramTheLaunchersArguments) {
    // "other.ini" differs in its stem, so the launcher falls back to this default file in Files.
    tree_.Write("Files/kalverion.ini", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("A/B") + "\n");
    const LaunchExplanation explanation = ExplainLaunch({"-user", "other.ini", "x y"});
    ASSERT_TRUE(explanation.variantProgram);
    const VariantProgramStep& step = *explanation.variantProgram;
    // "A/B" puts a separator into the program name, so it names no file in the current directory
    // and its path is left empty.
    EXPECT_FALSE(step.namesFileInCurrentDirectory);
    EXPECT_EQ(step.path, "");
    // Argument 0 is the launcher's own, as its caller gave it: not told.
    EXPECT_EQ(step.arguments, (std::vector<std::string>{"-user", kPlatformDefaultConfigPath, "x y"}));
    // The Windows launcher's own default path, and a quoted blank.
    EXPECT_EQ(step.windowsCommandLineAfterProgram, R"(-user ..\..\Files\kalverion.ini "x y")");
}

}  // namespace
