#pragma once

// The JSON the tool writes (--json): UTF-8, objects built member by member.

#include <string>
#include <string_view>
#include <vector>

// `text` as a JSON string. UTF-8 stays the same characters (", \ and
// control characters escaped); each byte that is no UTF-8 becomes \uDCxx,
// xx the byte: a lone low surrogate, which no character is, so a reader can
// tell it apart and get the byte back.
std::string JsonString(std::string_view text);

std::string JsonBool(bool value);

// An array of JSON strings.
std::string JsonStrings(const std::vector<std::string>& texts);

// Appends `"name":value` to a JSON object or array under construction,
// with a comma when it is not the first member. `value` is JSON already.
void AppendJsonMember(std::string* json, std::string_view name, std::string_view value);
void AppendJsonElement(std::string* json, std::string_view value);
