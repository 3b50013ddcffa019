/*
 * Tests the check that tells whether a configuration key names a secret, the glob-style patterns
 * administrators can add to it, and the helpers that split a pattern list and find an unclosed
 * bracket. SetSecretKeyPatterns changes state that IsSecretKey reads across tests, so each test
 * that depends on it sets the list first, and the one that adds patterns clears them again at its
 * end. Patterns must match the whole key, and only the letters A to Z match in either case.
 */
#include "config_tool/model/secret_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(IsSecretKey, TellsTheKeysThatNameASecret) {
    // Clears any patterns left by another test, so only the built-in rule decides here.
    SetSecretKeyPatterns({});
    // Secret words count as a whole part between "_", "-", "." or blanks, with trailing digits, or
    // run together with other words, as the rows show; the German forms are held to the same rule.
    for (const char* key :
         {"DB_PASSWORD", "password", "DbPassWord", "DB_PASSWD", "PWD", "LDAP_PWD_OLD", "CLIENT_SECRET", "API_TOKEN",
          "TOKENS", "CREDENTIALS", "DB_PASS", "PASS", "pass.old", "MAIL-PASS", "X_PASS_Y", "SA_PASS", "DB_PWD",
          "PASSWD_HASH",
          // German, as an administrator of a German product writes them
          "DB_PASSWORT", "DB_KENNWORT", "kennwort_alt", "GEHEIMNIS", "DB_GEHEIMZAHL", "API_SCHLUESSEL",
          "LIZENZSCHLUSSEL", "SCHL\xDCSSEL", "schl\xFCssel", "SCHL\xC3\x9CSSEL", "ZUGANGSDATEN", "ZUGANGSCODE",
          // PASS with digits, at the end of a part, PASSPHRASE, PW as a part
          "DBPASS", "DB_PASS2", "PASS1_OLD", "DB_PASSPHRASE", "SQL_PW", "pw", "DB_PW2", "ROOTPW", "VPN PASSCODE",
          // KEY and PIN as a part, keys run together
          "API_KEY", "PRIVATE_KEY", "KEY", "SSH-KEY2", "API_KEYS", "APIKEY", "PrivateKey", "AWS_ACCESSKEY", "SIM_PIN",
          // connection strings hold passwords
          "CONNECTION_STRING", "ConnectionString", "DB_CONNSTR", "CONNECT-STRING", "VERBINDUNGSZEICHENFOLGE"}) {
        EXPECT_TRUE(IsSecretKey(key)) << key;
    }
    // A secret word inside a longer ordinary word (PASSPORT, BYPASS, KEYBOARD, MONKEY, SPINDLE)
    // does not count, nor does the empty key or a word split by "_" as in P_ASS.
    for (const char* key : {"DB_SYSTEM",
                            "DB_NAME",
                            "DB_USER",
                            "DB_SERVER",
                            "LANGUAGE",
                            "INSTALL_DIR",
                            "PASSPORT",
                            "COMPASS",
                            "PASSAGE_ID",
                            "BYPASS",
                            "PROXY_BYPASS",
                            "COMPASS2",
                            "",
                            "PAS",
                            "P_ASS",
                            "KEYBOARD",
                            "MONKEY",
                            "PINE",
                            "SPINDLE",
                            "PWR_MODE",
                            "CONNECTION_TIMEOUT",
                            "CONNECTIONS",
                            "SCHLOSS",
                            "KENNUNG",
                            "DB_SCHL",
                            "SCHLX",
                            "SCHL\xC3\x9C"}) {
        EXPECT_FALSE(IsSecretKey(key)) << key;
    }
}

// Administrators' patterns join the rule; they never unmask what it masks.
TEST(IsSecretKey, TakesAdministratorsPatterns) {
    // Items are trimmed of blanks and tabs, and the empty item between the two commas is dropped.
    // Worked: "*_OTP" takes BANK_OTP but not OTP, which has no "_"; "SMTP_AUTH?" needs exactly one
    // more character, so Smtp_Auth1 matches but SMTP_AUTH and SMTP_AUTH12 do not; "[!A-Z]X" takes
    // 9X but not AX.
    SetSecretKeyPatterns(SecretKeyPatternsOf(" *_OTP, ldap_bind* ,,\tSMTP_AUTH?,CERT[0-9], [!A-Z]X "));
    const struct {
        const char* key;
        bool secret;
    } rows[] = {
        {"BANK_OTP", true},    {"OTP", false},       {"LDAP_BIND_DN", true}, {"ldap_bind", true},
        {"Smtp_Auth1", true},  {"SMTP_AUTH", false}, {"SMTP_AUTH12", false}, {"CERT7", true},
        {"CERT", false},       {"CERTA", false},     {"9X", true},           {"AX", false},
        {"DB_PASSWORD", true}, {"DB_SYSTEM", false},
    };
    for (const auto& row : rows) EXPECT_EQ(IsSecretKey(row.key), row.secret) << row.key;
    // With the patterns cleared, LDAP_BIND_DN is no secret again, and no pattern is left for later
    // tests.
    SetSecretKeyPatterns({});
    EXPECT_FALSE(IsSecretKey("LDAP_BIND_DN"));
}

// "?" needs exactly one character, "*" any run including none, and a "]" right after "[" or "[!"
// is a member of the set rather than its end.
TEST(MatchesKeyPattern, MatchesTheWholeKeyInAnyLetterCase) {
    const struct {
        const char* pattern;
        const char* key;
        bool matches;
    } rows[] = {
        {"*", "", true},
        {"*", "ANY", true},
        {"", "", true},
        {"", "A", false},
        {"?", "", false},
        {"a?c", "ABC", true},
        {"a?c", "ABBC", false},
        {"*_KEY", "MY_SSH_KEY", true},
        {"*_KEY", "MY_SSH_KEYS", false},
        {"A*B*C", "AXXBYYBZZC", true},
        {"A*B*C", "AXXBYYBZZ", false},
        {"**x", "abx", true},
        {"[a-c]1", "B1", true},
        {"[a-c]1", "D1", false},
        {"[^a-c]1", "D1", true},
        {"[!a-c]1", "b1", false},
        {"[]]", "]", true},
        {"[!]]", "a", true},
        {"[ab", "[AB", true},  // no "]": the "[" stands for itself
        {"[ab", "A", false},
        {"x[-]y", "X-Y", true},
        {"\xDC*", "\xDCX", true},
        {"\xDC*", "\xFCX", false},  // only A to Z have another case
    };
    for (const auto& row : rows) {
        EXPECT_EQ(MatchesKeyPattern(row.pattern, row.key), row.matches) << row.pattern << " " << row.key;
    }
}

TEST(HasUnclosedBracket, TellsABracketThatStandsForItself) {
    // "[]" counts as unclosed because its "]" is taken as a member of the set, which leaves no
    // closing bracket; "[]]" is closed.
    for (const char* pattern : {"[", "DB_[", "[A-Z]*[", "[]"}) EXPECT_TRUE(HasUnclosedBracket(pattern)) << pattern;
    for (const char* pattern : {"", "DB_*", "[A-Z]*", "[]]", "[!]]X"})
        EXPECT_FALSE(HasUnclosedBracket(pattern)) << pattern;
}

TEST(SecretKeyPatternsOf, SplitsAtCommasAndTrimsBlanks) {
    EXPECT_EQ(SecretKeyPatternsOf(""), std::vector<std::string>{});
    EXPECT_EQ(SecretKeyPatternsOf(" , ,"), std::vector<std::string>{});
    // Blanks inside an item stay, as in "b c"; only those at its ends go.
    EXPECT_EQ(SecretKeyPatternsOf("A,\tb c ,*"), (std::vector<std::string>{"A", "b c", "*"}));
}

}  // namespace
