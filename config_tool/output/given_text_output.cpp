#include "given_text_output.h"

#include "record_output.h"
#include "shell_quoting.h"
#include "text_pieces.h"

Failure CodePageUnavailableFailure(unsigned codePage, const std::string& reason) {
    return {"codePageUnavailable", "code page " + std::to_string(codePage) + " cannot be converted here: " + reason,
            reason};
}

Failure ValueNotInCodePageFailure(const std::optional<std::string>& shown, std::optional<unsigned> codePage,
                                  std::optional<char32_t> lacking) {
    const std::string value = std::string("the value ") + (shown ? QuoteText(*shown) + " " : "");
    if (!codePage)
        return {"valueNotInCodePage", value + "holds a character the file's code page lacks; the file is unchanged"};
    const std::string page = "code page " + std::to_string(*codePage);
    const std::string what = lacking ? "holds " + CodePointText(*lacking) + ", which " + page + " lacks"
                                     : "holds a character " + page + " lacks";
    return {"valueNotInCodePage", value + what + " (no look-alike is taken); the file is unchanged"};
}

Failure InputTooLongFailure(std::size_t limit) {
    return {"inputTooLong", "standard input holds more than " + std::to_string(limit) +
                                " bytes; a value is one line of text; nothing written"};
}

Failure InputNotOneLineFailure() {
    return {"inputNotOneLine", "standard input holds more than one line; a value is one line of text"};
}

Failure InputEndedFailure(bool forFile) {
    return {"inputEnded",
            std::string("standard input ended before a value") + (forFile ? "; the file is unchanged" : "")};
}

Failure EmptyInputFailure(bool prompt, bool forFile) {
    return {"emptyValue", std::string(prompt ? "the answer is empty" : "standard input gives an empty line") +
                              (forFile ? "; the file is unchanged" : "") +
                              " (--allow-empty takes it as an empty value)"};
}

Failure InputUnreadableFailure(const std::string& reason) {
    return {"inputUnreadable", "standard input cannot be read: " + reason, reason};
}

Failure TerminalUnreadableFailure() {
    return {"terminalUnreadable", "the value could not be read from the terminal; nothing written"};
}

Failure EntriesDifferFailure() { return {"entriesDiffer", "the two entries differ; nothing written"}; }

std::string TextNotInCodePageText(const std::optional<std::string>& shown) {
    return (shown ? QuoteText(*shown) : std::string("the text")) + " holds a character the file's code page lacks";
}

std::string BytesAsGivenText(const FileRecord& record, const std::string& value, const BytesAsGiven& note,
                             bool showSecrets) {
    // The reading is text already, no bytes of the file.
    const std::string reading = Masked(record, showSecrets) ? kSecretMask : QuoteValue(note.windowsReading);
    return "the value " + RecordValueText(record, value, showSecrets) +
           " is stored as the bytes given, and a Windows launcher reads them in its ANSI code page: in code page " +
           std::to_string(note.codePage) + " as " + reading +
           " (--code-page CP stores the value in a Windows code page)";
}
