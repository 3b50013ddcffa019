#pragma once

#include <string>
#include <string_view>

// Texts of the record file are bytes in the system's code page and may hold
// anything but a zero byte. Printed for people, a text is put in double
// quotes with C-like escapes (\" \\ \n \r \t, \xHH for other control bytes
// and for every byte from 0x7F), so each byte can be told apart.
std::string QuoteText(std::string_view text);

// The same text as a JSON string. JSON wants Unicode, the file holds bytes:
// each byte becomes the character of the same number (bytes from 0x80 as
// \u0080 to \u00FF), so a script gets the bytes back exactly.
std::string JsonString(std::string_view text);

// Appends `"name":value` to a JSON object or array under construction,
// with a comma when it is not the first member. `value` is JSON already.
void AppendJsonMember(std::string* json, std::string_view name, std::string_view value);
void AppendJsonElement(std::string* json, std::string_view value);
