#pragma once

// Which records hold secrets: their values are not for every eye (a
// database password beside the database system), so listings and reports
// mask them unless asked. Masking keeps a value off screens and out of
// logs; it protects nothing else (the file's permissions do).

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The built-in rule, in any letter case (of the letters A to Z), on the key
// as the file holds it. A key names a secret when
// - it contains PASSWORD, PASSWD, PASSWORT, PASSPHRASE, PASSCODE, PWD,
//   SECRET, TOKEN, CREDENTIAL, KENNWORT, GEHEIM, SCHLUESSEL or SCHLUSSEL
//   (and SCHL, one or two bytes, SSEL: the u umlaut in the ANSI code page
//   or in UTF-8), ZUGANGSDATEN, ZUGANGSCODE, APIKEY, PRIVATEKEY or
//   ACCESSKEY;
// - with "_", "-", "." and blanks left out, it contains CONNSTR,
//   CONNECTIONSTRING, CONNECTSTRING, VERBINDUNGSZEICHENFOLGE or
//   VERBINDUNGSSTRING: a connection string holds a password;
// - one of its parts (between "_", "-", "." and blanks), digits at its end
//   left out, is KEY, KEYS or PIN, or ends in PW, or ends in PASS but not
//   in BYPASS or COMPASS ("DB_PASS2", "DBPASS", "SQL_PW", "API_KEY"; not
//   "PASSPORT", "KEYBOARD", "PROXY_BYPASS");
// or, besides, it matches one of the patterns of SetSecretKeyPatterns.
bool IsSecretKey(std::string_view key);

// The words of the rule, as --help lists them: those a key names a secret
// by containing them (SCHLUESSEL and SCHLUSSEL among them), and the names
// of a connection string.
std::vector<std::string_view> SecretKeyWords();
std::span<const std::string_view> ConnectionStringWords();

// Administrators' own patterns, which join the built-in rule for this
// process: a key that matches one of them whole names a secret. Bytes as
// the file holds keys.
void SetSecretKeyPatterns(std::vector<std::string> patterns);

// The patterns of a comma-separated list (VESTROPA_SECRET_KEYS): each
// without the blanks and tabs around it; empty ones left out.
std::vector<std::string> SecretKeyPatternsOf(std::string_view list);

// Whether `key` matches `pattern` whole, letters A to Z in any case: "*"
// stands for any bytes, "?" for one, "[...]" for one of those listed
// ("[A-Z]" a range, "[!...]" or "[^...]" none of them). A "[" without its
// "]" stands for itself.
bool MatchesKeyPattern(std::string_view pattern, std::string_view key);

// Whether `pattern` holds a "[" without its "]", which stands for itself:
// most likely a pattern mistyped, told to the administrator.
bool HasUnclosedBracket(std::string_view pattern);
