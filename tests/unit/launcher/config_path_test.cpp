/*
 * Exercises how the launcher treats a configuration-file argument: ASCII upper-casing,
 * SplitConfigPath into drive, directory, stem and extension, JudgeConfigFileName's verdict, and
 * ChooseConfigPath's rewrite of argv. The split and the verdict both take a lead-byte predicate.
 * The same kind of table therefore runs with single-byte text and with a double-byte rule whose
 * second bytes may look like separators or points. ChooseConfigPath looks only at argv[2] and
 * swaps its pointer for the default path when the name is not kalverion.ini in some letter case.
 */
#include <gtest/gtest.h>

#include <string>

#include "launcher/config_path.h"
#include "launcher/launcher.h"
#include "launcher/upper_case.h"
#include "platform/launcher/platform.h"

namespace {

// Every byte stands alone, so "\", "/", "." and ":" are always taken at face value.
bool SingleByte(unsigned char) { return false; }

// A double-byte code page whose lead bytes are 0x81..0x9F and 0xE0..0xFC;
// its second bytes include "\" (0x5C), "/" and ".".
bool DoubleByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

TEST(UpperCaseInPlace, ChangesAsciiLettersOnly) {
    const struct {
        std::string text;
        std::string upper;
    } rows[] = {
        {"kalverion.ini", "KALVERION.INI"},
        {"", ""},
        {"aZ09_-`{@[", "AZ09_-`{@["},
        {"\xE4\xF6\xFC\xDF\xB5", "\xE4\xF6\xFC\xDF\xB5"},  // Latin-1 letters stay
    };
    for (const auto& row : rows) {
        std::string text = row.text;
        // The same pointer must come back, with the letters changed in place. The backtick, brace,
        // at sign and bracket sit next to the letter ranges and must stay, as must bytes 0x80 and
        // above.
        EXPECT_EQ(UpperCaseInPlace(text.data()), text.data());
        EXPECT_EQ(text, row.upper);
    }
}

TEST(SplitConfigPath, TakesDriveDirectoryStemAndExtension) {
    const struct {
        const char* path;
        LeadBytePredicate isLeadByte;
        const char* drive;
        const char* directory;
        const char* stem;
        const char* extension;
    } rows[] = {
        {"C:\\data\\Kalverion.Ini", SingleByte, "C:", "\\data\\", "Kalverion", ".Ini"},
        {"C:kalverion.ini", SingleByte, "C:", "", "kalverion", ".ini"},
        {"sub/kalverion.ini", SingleByte, "", "sub/", "kalverion", ".ini"},
        {"a\\b/c\\", SingleByte, "", "a\\b/c\\", "", ""},
        {"conf.d\\kalverion", SingleByte, "", "conf.d\\", "kalverion", ""},
        {"kalverion.ini.bak", SingleByte, "", "", "kalverion.ini", ".bak"},
        {"", SingleByte, "", "", "", ""},
        {"C", SingleByte, "", "", "C", ""},
        {".ini", SingleByte, "", "", "", ".ini"},
        // The second byte of a double-byte character is no separator or point.
        {"d\x81\\kalverion.ini", DoubleByte, "", "", "d\x81\\kalverion", ".ini"},
        {"d\x81\\kalverion.ini", SingleByte, "", "d\x81\\", "kalverion", ".ini"},
        {"dir\\x\x81.ini", DoubleByte, "", "dir\\", "x\x81.ini", ""},
        // ...but the drive test takes the second byte as it stands.
        {"\x81:kalverion.ini", DoubleByte, "\x81:", "", "kalverion", ".ini"},
        // A lead byte at the very end has no second byte to take.
        {"kalverion.ini\x81", DoubleByte, "", "", "kalverion", ".ini\x81"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        ConfigPathPieces pieces;
        // The pieces are compared as C strings, so each field must be NUL-terminated even when it
        // is empty.
        SplitConfigPath(row.path, &pieces, row.isLeadByte);
        EXPECT_STREQ(pieces.drive, row.drive);
        EXPECT_STREQ(pieces.directory, row.directory);
        EXPECT_STREQ(pieces.stem, row.stem);
        EXPECT_STREQ(pieces.extension, row.extension);
    }
}

TEST(SplitConfigPath, CutsLongPiecesToTheirBuffers) {
    const std::string directory(300, 'd');
    const std::string stem(300, 's');
    const std::string extension = "." + std::string(300, 'e');
    const std::string path = directory + "/" + stem + extension;
    ConfigPathPieces pieces;
    SplitConfigPath(path.c_str(), &pieces, SingleByte);
    // Each 300-byte piece comes back as its first 255 bytes and still ends in a terminator, so an
    // overlong piece is cut rather than spilled.
    EXPECT_EQ(std::string(pieces.directory), directory.substr(0, 255));
    EXPECT_EQ(std::string(pieces.stem), stem.substr(0, 255));
    EXPECT_EQ(std::string(pieces.extension), extension.substr(0, 255));
}

TEST(IsConfigFileName, AcceptsKalverionIniInAnyCaseAndDirectory) {
    constexpr auto kKept = ConfigFileNameVerdict::kConfigFileName;
    constexpr auto kStem = ConfigFileNameVerdict::kStemDiffers;
    constexpr auto kExtension = ConfigFileNameVerdict::kExtensionDiffers;
    // kStemDiffers wins whenever the stem is wrong, even when the extension is wrong too ("" or
    // "kalverion.ini/"). kExtensionDiffers is given only when the stem matches, as for "kalverion"
    // or "kalverion.inix". A 300-byte directory still passes because only stem and extension are
    // compared, but a 300-byte stem, cut to 255 bytes, no longer matches.
    const struct {
        std::string path;
        ConfigFileNameVerdict verdict;
    } rows[] = {
        {"C:\\data\\Kalverion.Ini", kKept},
        {"C:kalverion.ini", kKept},
        {"sub/kalverion.ini", kKept},
        {"KALVERION.INI", kKept},
        {std::string(300, 'x') + "/kalverion.ini", kKept},
        {"kalverion", kExtension},
        {"other.ini", kStem},
        {"kalverion.ini.bak", kStem},
        {"kalverion.ini/", kStem},
        {"", kStem},
        {"conf.d\\kalverion", kExtension},
        {"kalverion.inix", kExtension},
        {"kalverion .ini", kStem},
        {"k\xC4lverion.ini", kStem},
        {"kalverion" + std::string(300, 'x') + ".ini", kStem},
    };
    for (const auto& row : rows) {
        // IsConfigFileName must be true exactly when the verdict is kConfigFileName.
        EXPECT_EQ(JudgeConfigFileName(row.path.c_str(), SingleByte), row.verdict) << row.path;
        EXPECT_EQ(IsConfigFileName(row.path.c_str(), SingleByte), row.verdict == kKept) << row.path;
    }
}

TEST(ChooseConfigPath, ReplacesArgumentTwoAloneAndKeepsTheOthers) {
    char program[] = "VESTROPA";
    char first[] = "kalverion.ini";
    char second[] = "other.ini";
    char third[] = "kalverion.ini";
    char* argv[] = {program, first, second, third, nullptr};
    // argv[1] and argv[3] would pass or fail just the same, yet only argv[2] is judged. The
    // pointer is replaced with kPlatformDefaultConfigPath, and the old buffer is not overwritten.
    ChooseConfigPath(argv, SingleByte);
    EXPECT_STREQ(argv[1], "kalverion.ini");
    EXPECT_STREQ(argv[2], kPlatformDefaultConfigPath);
    EXPECT_STREQ(argv[3], "kalverion.ini");
    EXPECT_STREQ(second, "other.ini");  // the old text is left as it was

    char kept[] = "Sub/Kalverion.INI";
    argv[2] = kept;
    ChooseConfigPath(argv, SingleByte);
    // A name that passes keeps its very pointer, not a copy, so its mixed case survives.
    EXPECT_EQ(argv[2], kept);
    EXPECT_STREQ(kept, "Sub/Kalverion.INI");  // letter case kept too
}

}  // namespace
