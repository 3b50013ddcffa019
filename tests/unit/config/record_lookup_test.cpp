/*
 * Checks record lookup against a reference model: table rows give a file's bytes, a request and
 * the record expected, and CheckRows runs each through LookupInMemory and ExpectAgreesWithModel,
 * read one byte at a time and in one piece, with LF and with CR LF line ends. ReadNextRecord is
 * checked the same way on a whole walk through a file. The fixture tests call LookupRecordValue on
 * real files in a temporary directory and read its result from the shared ConfigRecord, which each
 * lookup overwrites, so the record is checked right after each call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/record_fixture.h"

namespace {

using namespace std::string_literals;
using model::Found;
using model::Request;

// The enciphered forms that EncipherHexValue gives for these plain values; the rows expect the
// plain text back after a lookup.
const std::string kMssql = EncipherHexValue("MSSQL");
const std::string kOracle = EncipherHexValue("ORACLE");
// Another request than the launcher's, met only by the key "DB_SYSTEM".
const Request kKeyOnly{"-", "DB_SYSTEM", 99};

std::string WithCrLf(const std::string& text) {
    std::string crlf;
    // Every LF becomes CR LF; the suffix s makes both branches std::string so the conditional has
    // a single type.
    for (char c : text) crlf += c == '\n' ? "\r\n"s : std::string(1, c);
    return crlf;
}

struct Row {
    const char* name;
    std::string file;
    Request request;
    Found found;
};

// Each file is also read with CR LF line ends (when it holds no carriage
// return of its own), and fed one byte at a time; the model must agree on
// each.
void CheckRows(const std::vector<Row>& rows) {
    for (const auto& row : rows) {
        std::vector<std::string> files{row.file};
        // A file already holding a CR gets no CR LF copy, so the rows about lone carriage returns
        // keep exactly the bytes they test.
        if (row.file.find('\r') == std::string::npos) files.push_back(WithCrLf(row.file));
        for (const auto& file : files) {
            // A chunk of 1 makes the source hand over one byte per read, so lines, CR LF pairs and
            // 0x1A fall across reads; 1 << 20 gives every file here in a single read.
            for (std::size_t chunk : {1u, 1u << 20}) {
                SCOPED_TRACE(std::string(row.name) + (file == row.file ? "" : ", CR LF") + ", chunk " +
                             std::to_string(chunk));
                EXPECT_EQ(LookupInMemory(file, row.request, chunk), row.found);
                ExpectAgreesWithModel(file, row.request, chunk);
            }
        }
    }
}

TEST(LookupRecordInSource, FollowsTheFieldAndMatchRules) {
    // The plain value holds a zero byte after ORACLE; the row expects only ORACLE, so the
    // deciphered value ends at that byte.
    const std::string oracleWithZero = EncipherHexValue("ORACLE\0garbage12"s);  // 32 characters
    // one row per case, read as a table
    // clang-format off
    CheckRows({
        {"well formed", ";CFG;\n5;DB_SYSTEM;" + oracleWithZero + "\n", model::kLauncherRequest,
         {5, "CFG", "DB_SYSTEM", "ORACLE"}},
        {"number 0 is taken before the key", ";A;\n0;OTHER;" + kMssql + "\n;CFG;\n5;DB_SYSTEM;" + kOracle + "\n",
         model::kLauncherRequest, {0, "A", "OTHER", "MSSQL"}},
        {"blank head line: empty section", "\n7;OTHER;" + kMssql + "\n", model::kLauncherRequest,
         {7, "", "OTHER", "MSSQL"}},
        {"head line with one ';': empty section", "x;y\n7;OTHER;" + kMssql + "\n", model::kLauncherRequest,
         {7, "", "OTHER", "MSSQL"}},
        {"';;' gives ';' and the line feed", ";;\n7;OTHER;" + kMssql + "\n", {";\n", "-", 99},
         {7, ";\n", "OTHER", "MSSQL"}},
        {"';;' is not the empty section", ";;\n7;OTHER;" + kMssql + "\n;CFG;\n5;DB_SYSTEM;" + kOracle + "\n",
         model::kLauncherRequest, {5, "CFG", "DB_SYSTEM", "ORACLE"}},
        {"empty key field: rest of the line", ";S;\n5;;VALUE\n", {"-", ";VALUE\n", 99},
         {5, "S", ";VALUE\n", model::Decipher("VALUE")}},
        {"empty value field: the line feed alone", ";S;\n5;KEY;\n", {"-", "KEY", 99},
         {5, "S", "KEY", model::Decipher("\n")}},
        {"no final line feed: empty value", ";S;\n5;KEY;", {"-", "KEY", 99}, {5, "S", "KEY", ""}},
        {"entry line starting with ';': number 0", ";S;\n;K;" + kMssql + "\n", model::kLauncherRequest,
         {0, "S", "K", "MSSQL"}},
        {"entry line without ';'", ";S;\n" + kMssql + "\n", {"-", "", 99},
         {0, "S", "", model::Decipher(kMssql + "\n")}},
        {"entry line with one ';'", ";S;\n5;" + kMssql + "\n", {"-", "", 99}, {5, "S", "", "MSSQL"}},
        {"number with blank, sign and tail", ";S;\n -12x;K;" + kMssql + "\n", {"-", "-", -12},
         {-12, "S", "K", "MSSQL"}},
        {"number wraps around", ";S;\n4294967297;K;" + kMssql + "\n", {"-", "-", 1}, {1, "S", "K", "MSSQL"}},
        {"number longer than 11 characters", ";S;\n+0000000000000000042;K;" + kMssql + "\n", {"-", "-", 42},
         {42, "S", "K", "MSSQL"}},
        {"lone carriage return stays in its field", ";S;\n5;K\r;" + kMssql + "\r\n", {"-", "K\r", 99},
         {5, "S", "K\r", "MSSQL"}},
        {"nothing behind 0x1A", ";S;\n5;OTHER;" + kMssql + "\n\x1A;T;\n6;DB_SYSTEM;" + kOracle + "\n", kKeyOnly,
         {}},
        {"odd line count: the last line is never examined", ";S;\n5;OTHER;" + kMssql + "\n6;DB_SYSTEM;\n",
         {"DB_SYSTEM", "DB_SYSTEM", 6}, {}},
        {"no match", ";S;\n5;OTHER;" + kMssql + "\n", kKeyOnly, {}},
        {"empty file", "", model::kLauncherRequest, {}},
        {"lower-case hexadecimal is still deciphered", ";S;\n5;DB_SYSTEM;abcdef\n", kKeyOnly,
         {5, "S", "DB_SYSTEM", model::Decipher("abcdef")}},
    });
    // clang-format on
}

TEST(LookupRecordInSource, ZeroBytesEndTheTextOfTheirLine) {
    // one row per case, read as a table
    // clang-format off
    CheckRows({
        {"zero byte in the head line", ";S\0;X;\n5;OTHER;"s + kMssql + "\n", model::kLauncherRequest,
         {5, "", "OTHER", "MSSQL"}},
        {"zero byte before the value's line feed: empty value", ";S;\n5;DB_SYSTEM;" + kMssql + "\0junk\n"s, kKeyOnly,
         {5, "S", "DB_SYSTEM", ""}},
        {"zero byte inside the key", ";S;\n5;DB_\0SYSTEM;"s + kMssql + "\n", kKeyOnly, {}},
        {"head line starting with a zero byte is empty", "\0;S;\n5;OTHER;"s + kMssql + "\n", model::kLauncherRequest,
         {5, "", "OTHER", "MSSQL"}},
        {"entry line starting with a zero byte is not the end",
         ";S;\n\0abc\n;T;\n5;DB_SYSTEM;"s + kMssql + "\n", kKeyOnly, {5, "T", "DB_SYSTEM", "MSSQL"}},
    });
    // clang-format on
}

TEST(LookupRecordInSource, LongLinesAreReadInPiecesAndShiftThePairing) {
    // Builds a head line of exactly length characters counting its LF: 3 for ";S;", length - 4 of
    // 'h' and the LF, so head(200) is 200 characters; length must be at least 4.
    const auto head = [](std::size_t length) { return ";S;" + std::string(length - 4, 'h') + "\n"; };
    const std::string record = "5;DB_SYSTEM;" + kMssql + "\n";
    // 192 plain characters are 384 hexadecimal ones; with "005;DB_SYSTEM;"
    // and the line feed the entry line has 399 characters.
    const std::string plain192(192, 'p');
    const std::string hex384 = EncipherHexValue(plain192);
    // A value of 399 characters deciphers to 200 bytes.
    const std::string hex398 = EncipherHexValue(std::string(200, 'q')).substr(0, 398);
    // The entry line is 2 + 300 + 1 characters before the value, well under the cut, so these rows
    // test only that the key is compared in full and not by prefix: 299 'k' do not match.
    const std::string key300(300, 'k');
    // one row per case, read as a table
    // clang-format off
    CheckRows({
        {"head line of 199 characters", head(199) + record, kKeyOnly, {5, "S", "DB_SYSTEM", "MSSQL"}},
        // The line feed of a 200-character head line becomes the entry line,
        // and the real entry line the next head line.
        {"head line of 200 characters", head(200) + record + ";T;\n6;DB_SYSTEM;" + kOracle + "\n", kKeyOnly, {}},
        {"head line of 200 characters, number 0 of the stray line feed", head(200) + record, model::kLauncherRequest,
         {0, "S", "", model::Decipher("\n")}},
        {"entry line of 399 characters", ";S;\n005;DB_SYSTEM;" + hex384 + "\n", kKeyOnly,
         {5, "S", "DB_SYSTEM", plain192}},
        {"entry line of 400 characters: cut, no line feed, empty value",
         ";S;\n0005;DB_SYSTEM;" + hex384 + "\n", kKeyOnly, {5, "S", "DB_SYSTEM", ""}},
        {"value of 399 characters", ";S;\n" + hex398 + "\n", {"-", "", 99},
         {0, "S", "", model::Decipher(hex398 + "\n")}},
        {"key of 300 characters is compared whole", ";S;\n5;" + key300 + ";" + kMssql + "\n", {"-", key300, 99},
         {5, "S", key300, "MSSQL"}},
        {"key cut short does not match", ";S;\n5;" + key300 + ";" + kMssql + "\n", {"-", key300.substr(1), 99}, {}},
    });
    // clang-format on
}

TEST(ReadNextRecord, GivesThePhysicalLinesOfEachRecord) {
    // Line 3 is 200 characters long: its rest, the line feed, is read as the
    // entry line of the second record, on the same physical line. The last
    // line of the odd count is never examined.
    const std::string file = ";A;\n1;K;V\n;B;" + std::string(196, 'x') + "\n2;L;W\n;C;\n\0;D;\n"s + "tail\nnever\n";
    // Each expected record gives the physical lines of its head and entry line, then number,
    // section, key and value.
    const std::vector<model::Record> expected = {
        {1, 2, 1, "A", "K", "V"},
        {3, 3, 0, "B", "", "\n"},
        {4, 5, 0, "L", "C", "\n"},
        {6, 7, 0, "", "", "tail\n"},
    };
    // The CR LF copy must give the same line numbers and texts, since CR LF is read as LF.
    for (const auto& text : {file, WithCrLf(file)}) {
        EXPECT_EQ(WalkInMemory(text, 1u << 20), expected);
        EXPECT_EQ(model::Walk(text), expected);
    }
}

class LookupRecordValueTest : public testing::Test {
protected:
    // One directory per test, named after it, so tests never share a file; TearDown removes it
    // with everything in it.
    std::filesystem::path directory_ =
        std::filesystem::path(testing::TempDir()) /
        ("record_lookup_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override { std::filesystem::create_directories(directory_); }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string WriteFile(const std::string& bytes) {
        const auto path = directory_ / "kalverion.ini";
        // Binary mode writes the bytes as given, so CR LF and zero bytes reach the file unchanged
        // on every platform.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Leaves a known record in ConfigRecord, so a later expectation of an empty record shows that
    // the lookup cleared it rather than never touching it.
    static void FillConfigRecord() {
        const std::string file = ";S;\n5;DB_SYSTEM;" + kMssql + "\n";
        MemorySource memory{file};
        LookupRecordInSource(SourceOf(&memory), "-", "DB_SYSTEM", 99, &ConfigRecord);
        ASSERT_EQ(FoundOf(ConfigRecord), (Found{5, "S", "DB_SYSTEM", "MSSQL"}));
    }
};

TEST_F(LookupRecordValueTest, ReadsTheFile) {
    const std::string path = WriteFile("\r\n5;OTHER;" + kOracle + "\r\n;CFG;\r\n7;DB_SYSTEM;" + kMssql + "\r\n");
    // This request takes the first record, under the blank head line, even though its key is
    // OTHER, while the next request is met only by the second record.
    LookupRecordValue("", "DB_SYSTEM", 0, path.c_str());
    EXPECT_EQ(FoundOf(ConfigRecord), (Found{5, "", "OTHER", "ORACLE"}));
    LookupRecordValue("-", "DB_SYSTEM", 99, path.c_str());
    EXPECT_EQ(FoundOf(ConfigRecord), (Found{7, "CFG", "DB_SYSTEM", "MSSQL"}));
}

TEST_F(LookupRecordValueTest, ReadsAFileLargerThanTheReaderBuffer) {
    std::string file;
    // 40 records with CR LF line ends come before the wanted one, so the reader must refill its
    // buffer many times before it meets it.
    for (int i = 0; i < 40; ++i) {
        file += ";S" + std::to_string(i) + ";\r\n" + std::to_string(i + 1) + ";K;" + kOracle + "\r\n";
    }
    file += ";CFG;\r\n-3;DB_SYSTEM;" + kMssql + "\r\n";
    LookupRecordValue("-", "DB_SYSTEM", 99, WriteFile(file).c_str());
    EXPECT_EQ(FoundOf(ConfigRecord), (Found{-3, "CFG", "DB_SYSTEM", "MSSQL"}));
}

TEST_F(LookupRecordValueTest, UnreadableFileLeavesTheEmptyRecord) {
    // A missing file cannot be opened; a directory cannot be opened or, where
    // it can, not read: both end like an empty file.
    for (const auto& path : {directory_ / "missing.ini", directory_}) {
        FillConfigRecord();
        LookupRecordValue("", "DB_SYSTEM", 0, path.string().c_str());
        // Found{} is the record of no match; a lookup that cannot read its file ends with it too,
        // not with what FillConfigRecord left there.
        EXPECT_EQ(FoundOf(ConfigRecord), Found{}) << path;
    }
}

TEST_F(LookupRecordValueTest, NoMatchLeavesTheEmptyRecord) {
    FillConfigRecord();
    LookupRecordValue("-", "DB_SYSTEM", 99, WriteFile(";S;\n5;OTHER;" + kMssql + "\n").c_str());
    EXPECT_EQ(FoundOf(ConfigRecord), Found{});
}

}  // namespace
