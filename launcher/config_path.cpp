#include "launcher/config_path.h"

#include <cstring>

#include "launcher/upper_case.h"
#include "platform/text/wtf8.h"

namespace {

template <std::size_t N>
void CopyPiece(char (&piece)[N], const char* begin, const char* end) {
    std::size_t length = static_cast<std::size_t>(end - begin);
    if (length > N - 1) length = N - 1;
    std::memcpy(piece, begin, length);
    piece[length] = '\0';
}

}  // namespace

void SplitConfigPath(const char* path, ConfigPathPieces* pieces, LeadBytePredicate isLeadByte) {
    const char* rest = path;
    // The drive test looks at the second character: after a UTF-8 lead byte
    // its continuation bytes belong to the first (so "é:kalverion.ini" has
    // the drive "é:" in UTF-8 as it had in code page 1252); any other first
    // byte is a character of its own, and the second byte is taken as it
    // stands, double-byte character or not.
    const char* second = path[0] != '\0' ? path + 1 : path;
    if (IsMultiByteLead(static_cast<unsigned char>(path[0]))) {
        while (IsContinuationByte(static_cast<unsigned char>(*second)) && second < path + 4) ++second;
    }
    if (path[0] != '\0' && *second == ':') rest = second + 1;
    CopyPiece(pieces->drive, path, rest);

    const char* directoryEnd = rest;
    const char* lastPoint = nullptr;
    const char* end = rest;
    for (; *end != '\0'; ++end) {
        const auto byte = static_cast<unsigned char>(*end);
        if (isLeadByte(byte) && end[1] != '\0') {
            ++end;  // its second byte is part of the character, whatever its value
        } else if (byte == '\\' || byte == '/') {
            directoryEnd = end + 1;
        } else if (byte == '.') {
            lastPoint = end;
        }
    }
    // A point inside the directory starts no extension.
    const char* stemEnd = lastPoint != nullptr && lastPoint >= directoryEnd ? lastPoint : end;

    CopyPiece(pieces->directory, rest, directoryEnd);
    CopyPiece(pieces->stem, directoryEnd, stemEnd);
    CopyPiece(pieces->extension, stemEnd, end);
}

ConfigFileNameVerdict JudgeConfigFileName(const char* path, LeadBytePredicate isLeadByte) {
    ConfigPathPieces pieces;
    SplitConfigPath(path, &pieces, isLeadByte);
    if (std::strcmp(UpperCaseInPlace(pieces.stem), "KALVERION") != 0) return ConfigFileNameVerdict::kStemDiffers;
    if (std::strcmp(UpperCaseInPlace(pieces.extension), ".INI") != 0) return ConfigFileNameVerdict::kExtensionDiffers;
    return ConfigFileNameVerdict::kConfigFileName;
}

bool IsConfigFileName(const char* path, LeadBytePredicate isLeadByte) {
    return JudgeConfigFileName(path, isLeadByte) == ConfigFileNameVerdict::kConfigFileName;
}
