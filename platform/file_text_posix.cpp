/*
 * On POSIX the file's bytes are the internal text unchanged, so this always succeeds.
 */
#include "file_text.h"

bool PlatformInternalToFileText(const std::string& text, std::string* bytes) {
    *bytes = text;
    return true;
}
