#include "secret_keys.h"

#include <algorithm>
#include <string>

namespace {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

bool IsPartSeparator(char c) { return c == '_' || c == '-' || c == '.'; }

}  // namespace

bool IsSecretKey(std::string_view key) {
    const std::string upper = UpperCase(key);
    for (const std::string_view word : {"PASSWORD", "PASSWD", "PWD", "SECRET", "TOKEN", "CREDENTIAL"}) {
        if (upper.find(word) != std::string::npos) return true;
    }
    for (std::size_t begin = 0; begin <= upper.size();) {
        const auto end = static_cast<std::size_t>(
            std::find_if(upper.begin() + static_cast<long>(begin), upper.end(), IsPartSeparator) - upper.begin());
        if (upper.compare(begin, end - begin, "PASS") == 0) return true;
        begin = end + 1;
    }
    return false;
}
