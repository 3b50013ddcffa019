#pragma once

#include <string>
#include <string_view>

// The hexadecimal text that stands in a record's value field for `plain`.
// The empty text is one block of zero bytes: an empty value field would be
// read as its line feed alone, which deciphers to something else.
std::string EncipherRecordValue(std::string_view plain);

// The plain text of a value field as the lookup gives it: deciphered, up to
// the first zero byte.
std::string DecipherRecordValue(const std::string& hexText);

// True when every character is one of 0-9 and A-F, the only ones that
// decipher as written: the lookup takes any other character all the same.
bool IsUpperCaseHex(std::string_view text);
