#pragma once

// The values of the file under the product's key, for a tool that works on
// many of them: the key schedule runs once (at the first value) instead of
// once a value, and ForgetValueKey wipes the prepared state. The launcher
// keeps its own single decipherment, which sets up and wipes every time.

#include <string>
#include <string_view>

// The plain text of a value field as the lookup gives it: deciphered, up to
// the first zero byte.
std::string DecipherRecordValue(std::string_view hexText);

// The hexadecimal text that stands in a record's value field for `plain`.
// The empty text is one block of zero bytes: an empty value field would be
// read as its line feed alone, which deciphers to something else.
std::string EncipherRecordValue(std::string_view plain);

// Wipes the prepared key; the next value prepares it again.
void ForgetValueKey();
