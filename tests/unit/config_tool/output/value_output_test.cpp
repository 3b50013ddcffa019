// get's words: its warnings on standard error, and the same among the
// notes of its JSON.

#include "config_tool/output/value_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "config_tool/output/json_writer.h"
#include "config_tool/output/shell_quoting.h"
#include "tests/support/json_outputs.h"

namespace {

TEST(ValueOutput, WordsTheEarlierLaunchersRecordAsAWarningAndANote) {
    FileRecord earlier;
    earlier.headLine = 1;
    earlier.entryLine = 2;
    earlier.section = "A";
    earlier.key = "OTHER";
    FileRecord record;
    record.headLine = 3;
    record.entryLine = 4;
    record.number = 3;
    record.section = "D";
    record.key = "DB_SYSTEM";
    const GetWarnings warnings{std::nullopt, earlier};
    std::ostringstream err;
    WriteGetWarnings(err, "k.ini", warnings);
    // Built with QuoteText, the expected sentence matches whatever quoting the system uses.
    const std::string sentence = "the launcher reads lines 1,2: number 0, section " + QuoteText("A") + ", key " +
                                 QuoteText("OTHER") + ", an earlier record, not this one";
    EXPECT_EQ(err.str(), "vestropa-config: k.ini: warning: " + sentence + "\n");
    std::ostringstream json;
    WriteValue(json, record, "MSSQL", warnings, true);
    KeepJsonOutput("get", json.str());
    EXPECT_NE(json.str().find(R"("notes":[{"kind":"earlierLaunchersRecord","line":1,)"), std::string::npos)
        << json.str();
    // The note's text is the same sentence as on standard error, escaped as a JSON string.
    EXPECT_NE(json.str().find(JsonString(sentence)), std::string::npos) << json.str();
    // Text output is the value alone.
    std::ostringstream text;
    // In text form the warnings are left to WriteGetWarnings, so standard output carries the value
    // and a line end.
    WriteValue(text, record, "MSSQL", warnings, false);
    EXPECT_EQ(text.str(), "MSSQL\n");
}

}  // namespace
