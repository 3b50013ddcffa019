#include "display_text.h"

#include "file_text.h"
#include "json_writer.h"
#include "shell_quoting.h"

std::string FileTextForDisplay(const std::string& bytes) { return PlatformFileTextToText(bytes); }

std::string QuoteFileText(const std::string& bytes) { return QuoteText(FileTextForDisplay(bytes)); }

std::string JsonFileText(const std::string& bytes) { return JsonString(FileTextForDisplay(bytes)); }

std::string PlainOrQuotedFileText(const std::string& bytes) {
    const std::string shown = FileTextForDisplay(bytes);
    return IsPlainText(shown) ? shown : QuoteText(shown);
}
