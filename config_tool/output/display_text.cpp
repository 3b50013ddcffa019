/*
 * Turns texts of the record file into text for display, for quoting and for JSON, each through
 * FileTextForDisplay. The Append functions first try AppendEnclosedText on the bytes themselves
 * where the platform stores bytes as given. They fall back to quoting the converted text when the
 * platform does not or that call returns false.
 */
#include "config_tool/output/display_text.h"

#include "config_tool/output/json_writer.h"
#include "config_tool/output/shell_quoting.h"
#include "platform/console/file_text.h"

std::string FileTextForDisplay(const std::string& bytes) { return PlatformFileTextToText(bytes); }

std::string QuoteFileText(const std::string& bytes) { return QuoteText(FileTextForDisplay(bytes)); }

void AppendQuotedFileText(std::string* text, const std::string& bytes) {
    if (!PlatformStoresBytesAsGiven() || !AppendEnclosedText(text, bytes)) *text += QuoteFileText(bytes);
}

// A value the quoting only encloses holds no %, so it has no batch-file
// form to add either.
void AppendQuotedFileValue(std::string* text, const std::string& bytes) {
    if (!PlatformStoresBytesAsGiven() || !AppendEnclosedText(text, bytes))
        *text += QuoteValue(FileTextForDisplay(bytes));
}

std::string JsonFileText(const std::string& bytes) { return JsonString(FileTextForDisplay(bytes)); }

std::string PlainOrQuotedFileText(const std::string& bytes) {
    const std::string shown = FileTextForDisplay(bytes);
    // Plain text is returned as it is; anything else is returned quoted.
    return IsPlainText(shown) ? shown : QuoteText(shown);
}
