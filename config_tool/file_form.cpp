/*
 * Compares how a record file's text looks with how the launcher reads it, two lines to a record.
 * Utf16Note tests only the first two bytes, for a byte-order mark in either byte order. FormNotes
 * walks the text one line at a time up to `textEnd`, and LooksShifted judges the two lines of a
 * single record. Each line shape is matched by hand on trimmed text.
 */
#include "file_form.h"

namespace {

// Strips spaces, tabs, CR and LF from both ends; an empty or all-whitespace line gives "". For
// example, "  ;DB;\r\n" gives ";DB;".
std::string Trimmed(const std::string& line) {
    const std::size_t begin = line.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    return line.substr(begin, line.find_last_not_of(" \t\r\n") - begin + 1);
}

// An entry line starts with its number: digits, perhaps signed, then ";".
bool LooksLikeEntryLine(const std::string& line) {
    const std::string text = Trimmed(line);
    // `digits` marks where the digits begin, after an optional sign, so that a sign or ";" with no
    // digit fails. For example, "-12;X" gives i=1, the scan stops at 3, and text[3] is ';', so it
    // is true; "12" fails because i reaches the end.
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > digits && i < text.size() && text[i] == ';';
}

// rfind(';', 0) can match only at position 0, so this is a prefix test; an empty line gives npos
// and is false.
bool LooksLikeHeadLine(const std::string& line) { return Trimmed(line).rfind(';', 0) == 0; }

// "[DATABASE]" or "DB_SYSTEM=MSSQL": a line of another kind of file.
bool LooksLikeOtherForm(const std::string& line) {
    const std::string text = Trimmed(line);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') return true;
    const std::size_t equals = text.find('=');
    // An "=" at position 0 does not count, and any ";" rules the line out. So "DB_SYSTEM=MSSQL" is
    // true, while "3;KEY;A=B" is false.
    return equals != std::string::npos && equals > 0 && text.find(';') == std::string::npos;
}

}  // namespace

std::optional<ListingNote> Utf16Note(const std::string& bytes) {
    // rfind at position 0 checks only the prefix; FF FE and FE FF are the two byte orders.
    if (bytes.rfind("\xFF\xFE", 0) != 0 && bytes.rfind("\xFE\xFF", 0) != 0) return std::nullopt;
    return ListingNote{1,
                       "line 1 starts with a UTF-16 byte-order mark: the file is UTF-16, but the launcher reads bytes "
                       "of the ANSI code page, one character a byte; save it as ANSI text"};
}

std::vector<ListingNote> FormNotes(const std::string& bytes, std::size_t textEnd) {
    std::vector<ListingNote> notes;
    bool otherFormNoted = false;
    long number = 1;
    for (std::size_t at = 0; at < textEnd; ++number) {
        const std::size_t lineFeed = bytes.find('\n', at);
        // With no line feed before `textEnd`, the line ends at `textEnd`, so no byte past it is
        // read. For example, with bytes "a\nb" and textEnd 3, the lines are "a\n" (end 2) and then
        // "b" (end 3).
        const std::size_t end = lineFeed == std::string::npos || lineFeed >= textEnd ? textEnd : lineFeed + 1;
        const std::string line = bytes.substr(at, end - at);
        const std::string name = "line " + std::to_string(number);
        // Only the first such line gets a note; the later ones would say the same thing.
        if (!otherFormNoted && LooksLikeOtherForm(line)) {
            otherFormNoted = true;
            notes.push_back({number, name + " is in the [section] or key=value form: the launcher reads records of "
                                            "two lines, \";SECTION;\" and \"NUMBER;KEY;ENCIPHERED VALUE\""});
        }
        // A blank last line is an odd line out, noted as never examined.
        if (Trimmed(line).empty() && end < textEnd) {
            notes.push_back({number, name + " is blank, yet counts as a line of a record: the lines after it pair "
                                            "one line later than they look"});
        }
        at = end;
    }
    return notes;
}

bool LooksShifted(const std::string& headLine, const std::string& entryLine) {
    return Trimmed(headLine).empty() || LooksLikeEntryLine(headLine) || LooksLikeHeadLine(entryLine);
}
