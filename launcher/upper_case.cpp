/*
 * Upper-cases text byte by byte with UpperCaseLetter; the i-- > 0 loop does nothing on empty text.
 */
#include "launcher/upper_case.h"

#include <cstring>

#include "platform/text/letter_case.h"

char* UpperCaseInPlace(char* text) {
    for (std::size_t i = std::strlen(text); i-- > 0;) text[i] = UpperCaseLetter(text[i]);
    return text;
}
