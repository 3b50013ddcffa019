/*
 * Builds the Failure values, each a kind, a text and sometimes a separate reason, and the warning
 * texts for values, standard input and patterns that users hand to the tool. Each Failure's first
 * member is a fixed kind name, and its text is an English sentence that usually says whether the
 * file was left unchanged. Where a value may be a secret, these builders show it only when the
 * caller passes it, or by way of the masking helpers. WriteSecretKeyPatternWarning both prints its
 * warning and records it as a note for JSON output.
 */
#include "config_tool/output/given_text_output.h"

#include "config_tool/output/messages.h"
#include "config_tool/output/note_output.h"
#include "config_tool/output/record_output.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/text_pieces.h"
#include "config_tool/output/tool_names.h"

Failure CodePageUnavailableFailure(unsigned codePage, const std::string& reason) {
    // The system's reason appears inside the text and again as a separate third member, so JSON
    // can carry it on its own.
    return {"codePageUnavailable", "code page " + std::to_string(codePage) + " cannot be converted here: " + reason,
            reason};
}

Failure ValueNotInCodePageFailure(const std::optional<std::string>& shown, std::optional<unsigned> codePage,
                                  std::optional<char32_t> lacking) {
    // The value is quoted only when the caller passes it (it stood on the command line); otherwise
    // the sentence just says "the value".
    const std::string value = std::string("the value ") + (shown ? QuoteText(*shown) + " " : "");
    // Without a code page the system's ANSI code page was used, and since it has no number here
    // the text stays general.
    if (!codePage)
        return {"valueNotInCodePage", value + "holds a character the file's code page lacks; the file is unchanged"};
    const std::string page = "code page " + std::to_string(*codePage);
    // Names the first lacking character when the caller found one; otherwise the sentence only
    // says that some character is lacking.
    const std::string what = lacking ? "holds " + CodePointText(*lacking) + ", which " + page + " lacks"
                                     : "holds a character " + page + " lacks";
    return {"valueNotInCodePage", value + what + " (no look-alike is taken); the file is unchanged"};
}

Failure ValueNotUtf8Failure(unsigned codePage, std::size_t offset, unsigned char byte) {
    std::string hex;
    AppendHexByte(&hex, byte);
    // `offset` is zero-based and shown one-based: offset 0 is reported as "byte 1". The value
    // itself is never included, as it may be a secret.
    return {"valueNotUtf8", "the value given is not UTF-8 text (its byte " + std::to_string(offset + 1) + ", 0x" + hex +
                                ", is no UTF-8): " + OptionText(ToolOption::kCodePage) + " " +
                                std::to_string(codePage) +
                                " takes the value as UTF-8 text and stores it in that code page; the file is "
                                "unchanged"};
}

std::string SeparatorByteText(unsigned codePage, char32_t code, const std::string& bytes) {
    std::string hex;
    // Every byte of the character's encoding, as hex pairs separated by blanks.
    for (const char byte : bytes) {
        if (!hex.empty()) hex += ' ';
        AppendHexByte(&hex, static_cast<unsigned char>(byte));
    }
    // The caller passes bytes that contain a backslash, slash or colon, and the first of these is
    // the one named. At index 1 it is called the "second" byte; at any other index it is called
    // "later".
    const std::size_t at = bytes.find_first_of("\\/:");
    const char* const which = bytes[at] == ':' ? "a drive's colon" : "a path separator";
    std::string separator;
    AppendHexByte(&separator, static_cast<unsigned char>(bytes[at]));
    return ": in code page " + std::to_string(codePage) + " " + CodePointText(code) + " is stored as the bytes " + hex +
           ", and its " + (at == 1 ? "second" : "later") + " byte 0x" + separator + " is what Windows reads as " +
           which;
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
    // The prompt and standard-input cases differ only in the first words; both point to the option
    // that accepts an empty value.
    return {"emptyValue", std::string(prompt ? "the answer is empty" : "standard input gives an empty line") +
                              (forFile ? "; the file is unchanged" : "") + " (" + OptionText(ToolOption::kAllowEmpty) +
                              " takes it as an empty value)"};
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
           std::to_string(note.codePage) + " as " + reading + " (" + OptionText(ToolOption::kCodePage) +
           " CP stores the value in a Windows code page)";
}

std::string SecretKeyPatternText(const std::string& pattern, bool unclosed) {
    const std::string named = "VESTROPA_SECRET_KEYS: the pattern " + QuoteText(pattern);
    // Two causes, two texts: an unclosed "[" still matches a literal "[", while a pattern with a
    // character the code page lacks can match nothing.
    if (unclosed) {
        return named +
               " holds a \"[\" without its \"]\", which stands for itself: it names only keys that hold a \"[\" "
               "there";
    }
    return named + " holds a character the file's code page lacks: it names no key";
}

void WriteSecretKeyPatternWarning(std::ostream& err, const std::string& pattern, bool unclosed) {
    const std::string text = SecretKeyPatternText(pattern, unclosed);
    // The warning names no file, so the file argument is empty; the same text is kept as a note
    // with code 0, its problem chosen by `unclosed`.
    WriteWarning(err, "", text);
    AddGivenNote(NoteJson("secretKeyPattern", 0, unclosed ? "unclosedBracket" : "notInCodePage", text));
}
