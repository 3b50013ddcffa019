#include "display_text.h"

#include "json_writer.h"
#include "platform.h"
#include "shell_quoting.h"

std::string FileTextForDisplay(const std::string& bytes) {
    std::string text(PlatformFileTextToInternal(bytes.data(), bytes.size(), nullptr), '\0');
    PlatformFileTextToInternal(bytes.data(), bytes.size(), text.data());
    return text;
}

std::string QuoteFileText(const std::string& bytes) { return QuoteText(FileTextForDisplay(bytes)); }

std::string JsonFileText(const std::string& bytes) { return JsonString(FileTextForDisplay(bytes)); }

std::string PlainOrQuotedFileText(const std::string& bytes) {
    const std::string shown = FileTextForDisplay(bytes);
    return IsPlainText(shown) ? shown : QuoteText(shown);
}
