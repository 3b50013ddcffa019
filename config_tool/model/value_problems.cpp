#include "value_problems.h"

#include "child_program.h"
#include "value_cipher.h"

namespace {

bool HasControlByte(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

}  // namespace

ValueProblem ValueFieldProblem(std::string_view hexText, const std::string* plain) {
    if (hexText.empty() || hexText == "\n") return ValueProblem::kEmpty;
    bool lowerCase = false;
    for (const char c : hexText) {
        if (c >= 'a' && c <= 'f') {
            lowerCase = true;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return ValueProblem::kNotHexadecimal;
        }
    }
    if (lowerCase) return ValueProblem::kLowerCase;
    if (hexText.size() % 16 != 0) return ValueProblem::kPartialBlock;
    if (HasControlByte(plain != nullptr ? *plain : DecipherRecordValue(hexText))) return ValueProblem::kNotEnciphered;
    return ValueProblem::kNone;
}

NameProblem ProgramNameProblem(const std::string& dbSystemName) {
    if (dbSystemName.empty()) return NameProblem::kEmpty;
    if (!NamesFileInCurrentDirectory(dbSystemName.c_str())) return NameProblem::kNamesNoFile;
    if (dbSystemName.find_first_of("<>\"|?*") != std::string::npos) return NameProblem::kNoWindowsName;
    return NameProblem::kNone;
}

std::string VariantProgramFor(const std::string& dbSystemName) {
    // A value of the file deciphers to at most kDbSystemNameSize - 1 bytes.
    const std::string name = dbSystemName.substr(0, kDbSystemNameSize - 1);
    char programName[kChildProgramNameSize];
    FormatChildProgramName(MapDbSystemName(name.c_str()), programName);
    return programName;
}
