#include "config_tool/model/secret_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/text/letter_case.h"

namespace {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperCaseLetter);
    return upper;
}

bool IsPartSeparator(char c) { return c == '_' || c == '-' || c == '.' || c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Words that name a secret wherever they stand in a key.
constexpr std::string_view kSecretWords[] = {
    "PASSWORD",   "PASSWD",   "PASSWORT", "PASSPHRASE",   "PASSCODE",    "PWD",    "SECRET",     "TOKEN",
    "CREDENTIAL", "KENNWORT", "GEHEIM",   "ZUGANGSDATEN", "ZUGANGSCODE", "APIKEY", "PRIVATEKEY", "ACCESSKEY",
};

// Names of a connection string, which holds a password, once the
// separators are left out of the key.
constexpr std::string_view kConnectionWords[] = {"CONNSTR", "CONNECTIONSTRING", "CONNECTSTRING",
                                                 "VERBINDUNGSZEICHENFOLGE", "VERBINDUNGSSTRING"};

// A part of a key between separators, in upper case.
bool IsSecretPart(std::string_view part) {
    while (!part.empty() && IsDigit(part.back())) part.remove_suffix(1);
    if (part == "KEY" || part == "KEYS" || part == "PIN" || EndsWith(part, "PW")) return true;
    return EndsWith(part, "PASS") && !EndsWith(part, "BYPASS") && !EndsWith(part, "COMPASS");
}

bool HasSecretPart(std::string_view upper) {
    for (std::size_t begin = 0; begin <= upper.size();) {
        const auto end = static_cast<std::size_t>(
            std::find_if(upper.begin() + static_cast<long>(begin), upper.end(), IsPartSeparator) - upper.begin());
        if (IsSecretPart(upper.substr(begin, end - begin))) return true;
        begin = end + 1;
    }
    return false;
}

// The letters A to Z a text holds, a bit each.
constexpr std::uint32_t LettersOf(std::string_view text) {
    std::uint32_t letters = 0;
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') letters |= std::uint32_t{1} << (c - 'A');
    }
    return letters;
}

// Every key of a file is tried (check, show), and most name no secret: a
// word is looked for only where the key holds all of its letters.
bool ContainsSecretWord(std::string_view upper) {
    static constexpr auto kWordLetters = [] {
        std::array<std::uint32_t, std::size(kSecretWords)> letters{};
        for (std::size_t i = 0; i < letters.size(); ++i) letters[i] = LettersOf(kSecretWords[i]);
        return letters;
    }();
    const std::uint32_t letters = LettersOf(upper);
    for (std::size_t i = 0; i < kWordLetters.size(); ++i) {
        if ((kWordLetters[i] & ~letters) == 0 && upper.find(kSecretWords[i]) != std::string_view::npos) return true;
    }
    return false;
}

// SCHLUESSEL and SCHLUSSEL, and the u umlaut as one byte (ANSI code page) or
// two (UTF-8): SCHL, one or two bytes, SSEL.
bool NamesKey(std::string_view upper) {
    for (std::size_t at = upper.find("SCHL"); at != std::string_view::npos; at = upper.find("SCHL", at + 1)) {
        for (const std::size_t between : {1u, 2u}) {
            // A key may end within SCHL?SSEL: nothing to compare there.
            const std::size_t rest = at + 4 + between;
            if (rest <= upper.size() && upper.substr(rest, 4) == "SSEL") return true;
        }
    }
    return false;
}

bool NamesConnectionString(std::string_view upper) {
    if (upper.find("CONN") == std::string_view::npos && upper.find("VERBINDUNGS") == std::string_view::npos) {
        return false;
    }
    std::string joined;
    std::copy_if(upper.begin(), upper.end(), std::back_inserter(joined), [](char c) { return !IsPartSeparator(c); });
    return std::any_of(std::begin(kConnectionWords), std::end(kConnectionWords),
                       [&](std::string_view word) { return joined.find(word) != std::string::npos; });
}

}  // namespace

std::vector<std::string_view> SecretKeyWords() {
    std::vector<std::string_view> words(std::begin(kSecretWords), std::end(kSecretWords));
    // NamesKey's: after GEHEIM, as the rule reads.
    const auto after = std::find(words.begin(), words.end(), std::string_view("GEHEIM")) + 1;
    words.insert(after, {"SCHLUESSEL", "SCHLUSSEL"});
    return words;
}

std::span<const std::string_view> ConnectionStringWords() { return kConnectionWords; }

namespace {

bool IsBuiltInSecretKey(std::string_view key) {
    const std::string upper = UpperCase(key);
    return ContainsSecretWord(upper) || NamesKey(upper) || NamesConnectionString(upper) || HasSecretPart(upper);
}

// Set once a run, before any file is read (commands/tool.cpp).
std::vector<std::string>& Patterns() {
    static std::vector<std::string> patterns;
    return patterns;
}

// The bytes the class "[...]" at the start of `pattern` takes, its "]"
// included; 0 where no "]" ends it.
std::size_t ClassLength(std::string_view pattern) {
    std::size_t at = 1;
    if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^')) ++at;
    // A "]" first in the class is one of its members.
    if (at < pattern.size() && pattern[at] == ']') ++at;
    const std::size_t end = pattern.find(']', at);
    return end == std::string_view::npos ? 0 : end + 1;
}

bool InRange(char c, char low, char high) {
    const auto in = [](char x, char a, char b) {
        return static_cast<unsigned char>(a) <= static_cast<unsigned char>(x) &&
               static_cast<unsigned char>(x) <= static_cast<unsigned char>(b);
    };
    return in(c, low, high) || in(UpperCaseLetter(c), UpperCaseLetter(low), UpperCaseLetter(high)) ||
           in(LowerCaseLetter(c), LowerCaseLetter(low), LowerCaseLetter(high));
}

// `c` against the class `members` (what stands between "[" or "[!" and "]").
bool InClass(std::string_view members, char c) {
    for (std::size_t at = 0; at < members.size(); ++at) {
        if (at + 2 < members.size() && members[at + 1] == '-') {
            if (InRange(c, members[at], members[at + 2])) return true;
            at += 2;
        } else if (InRange(c, members[at], members[at])) {
            return true;
        }
    }
    return false;
}

// Whether the element at the start of `pattern` (not "*") takes `c`, and
// how many bytes of the pattern it is.
bool ElementTakes(std::string_view pattern, char c, std::size_t* length) {
    const std::size_t classLength = pattern[0] == '[' ? ClassLength(pattern) : 0;
    if (classLength == 0) {
        *length = 1;
        return pattern[0] == '?' || UpperCaseLetter(pattern[0]) == UpperCaseLetter(c);
    }
    *length = classLength;
    const bool negated = pattern[1] == '!' || pattern[1] == '^';
    const std::size_t first = negated ? 2 : 1;
    return InClass(pattern.substr(first, classLength - 1 - first), c) != negated;
}

}  // namespace

bool IsSecretKey(std::string_view key) {
    if (IsBuiltInSecretKey(key)) return true;
    return std::any_of(Patterns().begin(), Patterns().end(),
                       [&](const std::string& pattern) { return MatchesKeyPattern(pattern, key); });
}

bool HasUnclosedBracket(std::string_view pattern) {
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '[') continue;
        const std::size_t length = ClassLength(pattern.substr(at));
        if (length == 0) return true;
        at += length - 1;
    }
    return false;
}

void SetSecretKeyPatterns(std::vector<std::string> patterns) { Patterns() = std::move(patterns); }

std::vector<std::string> SecretKeyPatternsOf(std::string_view list) {
    std::vector<std::string> patterns;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (std::size_t begin = 0; begin <= list.size();) {
        const std::size_t comma = std::min(list.find(',', begin), list.size());
        std::string_view pattern = list.substr(begin, comma - begin);
        while (!pattern.empty() && blank(pattern.front())) pattern.remove_prefix(1);
        while (!pattern.empty() && blank(pattern.back())) pattern.remove_suffix(1);
        if (!pattern.empty()) patterns.emplace_back(pattern);
        begin = comma + 1;
    }
    return patterns;
}

// The last "*" passed is where a mismatch goes back to: it then takes one
// more byte of the key. Every other element takes exactly one byte, so no
// earlier "*" needs to take more.
bool MatchesKeyPattern(std::string_view pattern, std::string_view key) {
    std::size_t at = 0;
    std::size_t keyAt = 0;
    std::size_t afterStar = std::string_view::npos;
    std::size_t starTook = 0;
    while (keyAt < key.size()) {
        if (at < pattern.size() && pattern[at] == '*') {
            afterStar = ++at;
            starTook = keyAt;
            continue;
        }
        std::size_t length = 0;
        if (at < pattern.size() && ElementTakes(pattern.substr(at), key[keyAt], &length)) {
            at += length;
            ++keyAt;
            continue;
        }
        if (afterStar == std::string_view::npos) return false;
        at = afterStar;
        keyAt = ++starTook;
    }
    while (at < pattern.size() && pattern[at] == '*') ++at;
    return at == pattern.size();
}
