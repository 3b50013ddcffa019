// The internal text of arguments and paths: UTF-8 (WTF-8) on Windows, bytes
// on POSIX. The launcher's path split and program name on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/child_program.h"
#include "launcher/config_path.h"
#include "platform/launcher/platform.h"
#include "platform/text/wtf8.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Code page 932's lead bytes: its second bytes include "\" (0x5C).
bool Cp932LeadByte(unsigned char value) { return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC); }

TEST(InternalText, NoLaterByteOfACharacterIsASeparatorOrAPoint) {
    // Every code point (and every lone surrogate): bytes after the first are
    // continuation bytes, 0x80 and above.
    for (char32_t code = 0x80; code <= 0x10FFFF; ++code) {
        char16_t units[2];
        std::size_t count = 1;
        if (code < 0x10000) {
            units[0] = static_cast<char16_t>(code);
        } else {
            units[0] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units[1] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            count = 2;
        }
        char bytes[5];
        const std::size_t length = Utf16ToWtf8(units, count, bytes);
        for (std::size_t i = 0; i < length; ++i) {
            ASSERT_GE(static_cast<unsigned char>(bytes[i]), 0x80u)
                << "U+" << std::hex << static_cast<unsigned long>(code);
        }
    }
    for (unsigned value = 0; value < 256; ++value) {
        EXPECT_FALSE(PlatformIsInternalLeadByte(static_cast<unsigned char>(value)));
    }
}

// The same characters in UTF-8 with the internal predicate and in code page
// 932 with its double-byte rule: the same pieces, the same verdict.
TEST(InternalText, SplitsAsTheDoubleByteRuleDid) {
    const struct {
        std::string utf8;
        std::string cp932;
        std::string directory;  // UTF-8
        std::string stem;       // UTF-8
        ConfigFileNameVerdict verdict;
    } rows[] = {
        // "ソ" and "表" end in 0x5C in code page 932
        {"ソ\\kalverion.ini", "\x83\x5C\\kalverion.ini", "ソ\\", "kalverion", ConfigFileNameVerdict::kConfigFileName},
        {"dir\\表.ini", "dir\\\x95\x5C.ini", "dir\\", "表", ConfigFileNameVerdict::kStemDiffers},
        {"表ソ/Kalverion.INI", "\x95\x5C\x83\x5C/Kalverion.INI", "表ソ/", "Kalverion",
         ConfigFileNameVerdict::kConfigFileName},
        // the fullwidth reverse solidus (0x81 0x5F) is no separator
        {"dir＼kalverion.ini", "dir\x81\x5Fkalverion.ini", "", "dir＼kalverion", ConfigFileNameVerdict::kStemDiffers},
        // the fullwidth full stop (0x81 0x44) is no point
        {"kalverion．ini", "kalverion\x81\x44ini", "", "kalverion．ini", ConfigFileNameVerdict::kStemDiffers},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.utf8);
        ConfigPathPieces utf8;
        SplitConfigPath(row.utf8.c_str(), &utf8, PlatformIsInternalLeadByte);
        EXPECT_EQ(std::string(utf8.directory), row.directory);
        EXPECT_EQ(std::string(utf8.stem), row.stem);
        EXPECT_EQ(JudgeConfigFileName(row.utf8.c_str(), PlatformIsInternalLeadByte), row.verdict);
        EXPECT_EQ(JudgeConfigFileName(row.cp932.c_str(), Cp932LeadByte), row.verdict);
    }
    // Characters outside every code page, and a lone surrogate (WTF-8).
    for (const std::string& kept : {std::string("Ωμέγα 日本\\kalverion.ini"), std::string("😀/e\xCC\x81/kalverion.ini"),
                                    std::string("\xED\xA0\x80\\KALVERION.ini")}) {
        EXPECT_TRUE(IsConfigFileName(kept.c_str(), PlatformIsInternalLeadByte)) << kept;
    }
}

// The drive is the first character and a ":", as it was for the same
// characters in a single-byte code page: "é:kalverion.ini" is kept.
TEST(InternalText, ADriveIsTheFirstCharacterAndAColon) {
    for (const std::string& path : {std::string("é:kalverion.ini"), std::string("Ω:kalverion.ini"),
                                    std::string("😀:KALVERION.INI"), std::string("C:kalverion.ini")}) {
        ConfigPathPieces pieces;
        SplitConfigPath(path.c_str(), &pieces, PlatformIsInternalLeadByte);
        EXPECT_EQ(std::string(pieces.drive), path.substr(0, path.find(':') + 1)) << path;
        EXPECT_TRUE(IsConfigFileName(path.c_str(), PlatformIsInternalLeadByte)) << path;
    }
    // The same in code page 1252: "\xE9" is "é".
    EXPECT_TRUE(IsConfigFileName("\xE9:kalverion.ini", [](unsigned char) { return false; }));
    EXPECT_FALSE(IsConfigFileName("é:x:kalverion.ini", PlatformIsInternalLeadByte));
}

std::string ProgramFile(const std::string& name, std::size_t size = kChildProgramFileSize) {
    std::vector<char> path(size, '\xEE');
    if (!LocateChildProgramFile(name.c_str(), path.data(), size)) return "<refused>";
    return path.data();
}

std::string Internal(const std::string& text) {
    std::string out(PlatformFileTextToInternal(text.data(), text.size(), nullptr), '\0');
    PlatformFileTextToInternal(text.data(), text.size(), out.data());
    return out;
}

TEST(LocateChildProgramFile, GivesTheLocatedPathInTheInternalText) {
    const std::string prefix = kPlatformCurrentDirectoryPrefix;
    EXPECT_EQ(ProgramFile("VESTROPA_ABC.EXE"), prefix + "VESTROPA_ABC.EXE");
    EXPECT_EQ(ProgramFile("VESTROPA_\xC9T\xC9.EXE"), prefix + "VESTROPA_" + Internal("\xC9T\xC9") + ".EXE");
#ifdef _WIN32
    if (GetACP() == 1252) {
        EXPECT_EQ(ProgramFile("VESTROPA_\xC9.EXE"), prefix + "VESTROPA_É.EXE");
    }
#else
    EXPECT_EQ(ProgramFile("VESTROPA_\xC9.EXE"), prefix + "VESTROPA_\xC9.EXE");
#endif
    // The name is judged on the file's bytes: a byte "\" refuses
    // it, also as the second byte of a double-byte character ("ソ" in code
    // page 932).
    EXPECT_EQ(ProgramFile("VESTROPA_\x83\x5C.EXE"), "<refused>");
    EXPECT_EQ(ProgramFile("VESTROPA_sub/X.EXE"), "<refused>");
    EXPECT_EQ(ProgramFile("VESTROPA_A\tB.EXE"), "<refused>");
}

TEST(LocateChildProgramFile, TakesTheLongestNameWholeAndRefusesWhatDoesNotFit) {
    // The longest value, every byte outside ASCII.
    const std::string name = "VESTROPA_" + std::string(kDbSystemNameSize - 1, '\xE9') + ".EXE";
    const std::string located = ProgramFile(name);
    ASSERT_NE(located, "<refused>");
    EXPECT_EQ(located, kPlatformCurrentDirectoryPrefix + Internal(name));
    EXPECT_EQ(ProgramFile(name, located.size() + 1), located);
    EXPECT_EQ(ProgramFile(name, located.size()), "<refused>");
}

}  // namespace
