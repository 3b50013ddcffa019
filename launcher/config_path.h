#pragma once

// Tells whether a byte starts a double-byte character of the code page.
using LeadBytePredicate = bool (*)(unsigned char byte);

// A configuration path taken apart. Each piece is cut to its buffer; the
// name test below only asks whether the stem is 9 characters and the
// extension 4, so a cut never changes its answer.
struct ConfigPathPieces {
    char drive[6];        // "X:" or empty (X up to four bytes of UTF-8)
    char directory[256];  // up to and including the last "\" or "/"
    char stem[256];       // up to the last "." after the directory
    char extension[256];  // from that "." on, or empty
};

// Splits `path` the way the system splits file names: "\" and "/" both end
// the directory, a second character ":" makes a drive, and the second byte
// of a double-byte character is never a separator or a point.
void SplitConfigPath(const char* path, ConfigPathPieces* pieces, LeadBytePredicate isLeadByte);

// What the name test makes of a path: its file name is "kalverion.ini" in
// any letter case, or the first piece that differs.
enum class ConfigFileNameVerdict {
    kConfigFileName,    // kept as it is
    kStemDiffers,       // the stem is not "KALVERION" in any letter case
    kExtensionDiffers,  // the stem is, the extension is not ".INI"
};

ConfigFileNameVerdict JudgeConfigFileName(const char* path, LeadBytePredicate isLeadByte);

// True when the file name of `path` is "kalverion.ini" in any letter case.
bool IsConfigFileName(const char* path, LeadBytePredicate isLeadByte);
