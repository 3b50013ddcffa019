/*
 * Returns a sentence for the first problem of a value field or a deciphered database-system name,
 * or the empty text. Field checks run in order: empty, non-hexadecimal, lower-case, length not a
 * multiple of 16, control bytes once deciphered; VariantProgramFor reuses the launcher's mapping
 * and formatting.
 */
#include "value_problems.h"

#include "child_program.h"
#include "record_value.h"

namespace {

// The cast keeps bytes 0x80 and up, which are negative as plain char, from counting as control
// bytes.
bool IsControlByte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool HasControlByte(const std::string& text) {
    for (const char c : text) {
        if (IsControlByte(c)) return true;
    }
    return false;
}

}  // namespace

std::string ValueFieldProblem(const std::string& hexText) {
    // An empty value field reads as its line feed alone.
    if (hexText.empty() || hexText == "\n") return "the value field is empty";
    // Lower case is only remembered, so a non-hexadecimal character later still wins: "ab-"
    // reports the non-hexadecimal problem.
    bool lowerCase = false;
    for (const char c : hexText) {
        if (c >= 'a' && c <= 'f') {
            lowerCase = true;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return "the value is not hexadecimal text (typed as plain text?): it is deciphered all the same, to "
                   "meaningless bytes";
        }
    }
    if (lowerCase) return "the value holds lower-case a to f, which are deciphered as other digits than A to F";
    // Example: 20 characters make one whole block and 4 left over, so the message reports 20.
    if (hexText.size() % 16 != 0) {
        return "the value is " + std::to_string(hexText.size()) +
               " characters long, no whole number of 16-character blocks: the last block is completed with 0s";
    }
    if (HasControlByte(DecipherRecordValue(hexText))) {
        return "the value deciphers to control bytes: it was not enciphered with the product's key";
    }
    return "";
}

std::string ProgramNameProblem(const std::string& dbSystemName) {
    if (dbSystemName.empty()) return "the database system is empty: the launcher looks for VESTROPA_.EXE";
    // This is the launcher's own test, so a name rejected here is one StartChildProgram refuses
    // too.
    if (!NamesFileInCurrentDirectory(dbSystemName.c_str())) {
        return "the database system holds \"\\\", \"/\", \":\" or a control byte, so it names no program in the "
               "current directory: the launcher starts nothing";
    }
    if (dbSystemName.find_first_of("<>\"|?*") != std::string::npos) {
        return "the database system holds one of < > \" | ? *, which no Windows file name holds";
    }
    return "";
}

std::string VariantProgramFor(const std::string& dbSystemName) {
    // A value of the file deciphers to at most kDbSystemNameSize - 1 bytes.
    const std::string name = dbSystemName.substr(0, kDbSystemNameSize - 1);
    char programName[kChildProgramNameSize];
    FormatChildProgramName(MapDbSystemName(name.c_str()), programName);
    return programName;
}
