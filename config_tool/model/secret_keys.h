#pragma once

// Which records hold secrets: their values are not for every eye (a
// database password beside the database system), so listings and reports
// mask them unless asked.

#include <string_view>

// A key that contains, in any letter case, PASSWORD, PASSWD, PWD, SECRET,
// TOKEN or CREDENTIAL, or that has PASS as a part of its own between "_",
// "-" or "." ("DB_PASS", "PASS.OLD"; not "PASSPORT" or "COMPASS").
bool IsSecretKey(std::string_view key);
