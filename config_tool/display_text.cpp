/*
 * Carries the record file's bytes to display text, quoted or as JSON, and user text back to file
 * bytes, through the platform's converters.
 */
#include "display_text.h"

#include "file_text.h"
#include "platform.h"
#include "text_quoting.h"

std::string FileTextForDisplay(const std::string& bytes) {
    // The call with a null output only returns the converted length, which sizes the string that
    // the second call then fills.
    std::string text(PlatformFileTextToInternal(bytes.data(), bytes.size(), nullptr), '\0');
    PlatformFileTextToInternal(bytes.data(), bytes.size(), text.data());
    return text;
}

std::string QuoteFileText(const std::string& bytes) { return QuoteText(FileTextForDisplay(bytes)); }

std::string JsonFileText(const std::string& bytes) { return JsonString(FileTextForDisplay(bytes)); }

bool TextToFileBytes(const std::string& text, std::string* bytes) { return PlatformInternalToFileText(text, bytes); }
