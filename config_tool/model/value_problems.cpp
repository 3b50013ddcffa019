/*
 * Sorts a record's value field, and a deciphered program name for the launcher, into problem kinds
 * for the output to word. ValueFieldProblem deciphers the field, or takes the caller's
 * decipherment. It tests, in this order, an empty field, a tail the launcher ignores after whole
 * blocks, non-hexadecimal characters, lower case, a partial block and control characters, and
 * reports the first it finds. ProgramNameProblem and the Stops/Refuses predicates decide whether a
 * name keeps the launcher from starting a program. VariantProgramFor builds that program's name
 * with the launcher's own mapping and formatting.
 */
#include "config_tool/model/value_problems.h"

#include "config_tool/model/value_cipher.h"
#include "launcher/child_program.h"
#include "platform/text/hex_digits.h"
#include "platform/text/letter_case.h"

namespace {

// Where the field's whole blocks end when what follows them is no
// hexadecimal digit, else 0.
std::size_t BlocksBeforeTail(std::string_view hexText) {
    std::size_t digits = 0;
    while (digits < hexText.size() && IsUpperHexDigit(hexText[digits])) ++digits;
    // Only upper-case digits count toward the blocks, and a tail needs at least one whole block.
    // Example: "0123456789ABCDEF ;x" gives 16. If the character after the 16 digits is one
    // IsHexDigit accepts, the result is 0.
    const bool tail = digits > 0 && digits % 16 == 0 && digits < hexText.size() && !IsHexDigit(hexText[digits]);
    return tail ? digits : 0;
}

}  // namespace

// An empty field becomes "\n", the line feed the launcher reads in its place.
std::string FieldAsTheLauncherReadsIt(std::string_view field) { return field.empty() ? "\n" : std::string(field); }

std::size_t ProblemLength(std::string_view hexText, ValueProblem problem) {
    // Example: a field of 16 digits followed by " ;x" is 19 characters, so the length told for
    // kIgnoredTail is 3.
    return hexText.size() - (problem == ValueProblem::kIgnoredTail ? BlocksBeforeTail(hexText) : 0);
}

ValueProblem ValueFieldProblem(std::string_view hexText, const std::string* plain) {
    // "\n" counts as empty too, since FieldAsTheLauncherReadsIt turns an empty field into it.
    if (hexText.empty() || hexText == "\n") return ValueProblem::kEmpty;
    std::string deciphered;
    if (plain == nullptr) deciphered = DecipherRecordValue(hexText);
    const std::string& value = plain != nullptr ? *plain : deciphered;
    // The launcher deciphers the tail too, into bytes after the value's end
    // where the blocks before it end in a zero byte.
    const std::size_t blocks = BlocksBeforeTail(hexText);
    // The tail test comes before the character scan. Otherwise the blank or ";" in the tail would
    // return kNotHexadecimal for a field the launcher reads correctly.
    if (blocks > 0 && !HasControlCharacter(value) && value == DecipherRecordValue(hexText.substr(0, blocks))) {
        return ValueProblem::kIgnoredTail;
    }
    bool lowerCase = false;
    // The first character that is neither an upper-case digit nor a lower-case hex letter returns
    // at once. kLowerCase is reported only when every character is hexadecimal.
    for (const char c : hexText) {
        if (IsLowerHexLetter(c)) {
            lowerCase = true;
        } else if (!IsUpperHexDigit(c)) {
            return ValueProblem::kNotHexadecimal;
        }
    }
    if (lowerCase) return ValueProblem::kLowerCase;
    // Example: 24 characters are one block and a half, so the result is kPartialBlock.
    if (hexText.size() % 16 != 0) return ValueProblem::kPartialBlock;
    if (HasControlCharacter(value)) return ValueProblem::kControlCharacters;
    return ValueProblem::kNone;
}

OuterBlanks OuterBlanksOf(std::string_view value) {
    const bool atStart = !value.empty() && value.front() == ' ';
    const bool atEnd = !value.empty() && value.back() == ' ';
    if (atStart && atEnd) return OuterBlanks::kAtBothEnds;
    if (atStart) return OuterBlanks::kAtStart;
    return atEnd ? OuterBlanks::kAtEnd : OuterBlanks::kNone;
}

NameProblem ProgramNameProblem(const std::string& dbSystemName) {
    if (dbSystemName.empty()) return NameProblem::kEmpty;
    // This is tested before the Windows characters, so a name holding both "/" and "*" reports
    // kNamesNoFile.
    if (!NamesFileInCurrentDirectory(dbSystemName.c_str())) return NameProblem::kNamesNoFile;
    if (dbSystemName.find_first_of("<>\"|?*") != std::string::npos) return NameProblem::kNoWindowsName;
    switch (OuterBlanksOf(dbSystemName)) {
        case OuterBlanks::kAtStart: return NameProblem::kBlankAtStart;
        case OuterBlanks::kAtEnd: return NameProblem::kBlankAtEnd;
        case OuterBlanks::kAtBothEnds: return NameProblem::kBlanksAtBothEnds;
        case OuterBlanks::kNone: break;
    }
    return NameProblem::kNone;
}

bool StopsTheLauncherOn(NameProblem problem, CommandLineConventions conventions) {
    if (conventions == CommandLineConventions::kWindows) return problem != NameProblem::kNone;
    return problem == NameProblem::kEmpty || problem == NameProblem::kNamesNoFile;
}

bool StopsTheLauncherHere(NameProblem problem) { return StopsTheLauncherOn(problem, kPlatformConventions); }

bool IsOuterBlankProblem(NameProblem problem) {
    return problem == NameProblem::kBlankAtStart || problem == NameProblem::kBlankAtEnd ||
           problem == NameProblem::kBlanksAtBothEnds;
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The cast to unsigned char keeps bytes from 0x80 up from counting as below 0x20.
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

bool MissesTheMappingByCase(const std::string& dbSystemName) {
    const std::string mapped = "MSSQL";
    // The exact "MSSQL" is left out, so only other spellings of it in different letter case return
    // true.
    return dbSystemName != mapped && EqualIgnoringCase(dbSystemName, mapped);
}

std::string VariantProgramFor(const std::string& dbSystemName) {
    // A value of the file deciphers to at most kDbSystemNameSize - 1 bytes.
    const std::string name = dbSystemName.substr(0, kDbSystemNameSize - 1);
    char programName[kChildProgramNameSize];
    // FormatChildProgramName fills the fixed buffer, and the return converts it to a std::string.
    FormatChildProgramName(MapDbSystemName(name.c_str()), programName);
    return programName;
}
