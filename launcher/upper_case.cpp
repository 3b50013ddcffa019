#include "upper_case.h"

#include <cstring>

char* UpperCaseInPlace(char* text) {
    for (std::size_t i = std::strlen(text); i-- > 0;) {
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 0x20);
    }
    return text;
}
