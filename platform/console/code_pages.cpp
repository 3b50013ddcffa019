#include <algorithm>
#include <array>

#include "platform/console/file_text.h"

namespace {

// Thai, Japanese (Shift-JIS), simplified Chinese (GBK), Korean, traditional
// Chinese (Big5), the Latin, Cyrillic, Greek, Turkish, Hebrew, Arabic,
// Baltic and Vietnamese ones of Windows, and UTF-8.
constexpr std::array<unsigned, 15> kAnsiCodePages = {874,  932,  936,  949,  950,  1250, 1251, 1252,
                                                     1253, 1254, 1255, 1256, 1257, 1258, 65001};

}  // namespace

std::span<const unsigned> AnsiCodePages() { return kAnsiCodePages; }

bool IsAnsiCodePage(unsigned codePage) {
    return std::find(kAnsiCodePages.begin(), kAnsiCodePages.end(), codePage) != kAnsiCodePages.end();
}
