#include "secret_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(IsSecretKey, TellsTheKeysThatNameASecret) {
    for (const char* key :
         {"DB_PASSWORD", "password", "DbPassWord", "DB_PASSWD", "PWD", "LDAP_PWD_OLD", "CLIENT_SECRET", "API_TOKEN",
          "TOKENS", "CREDENTIALS", "DB_PASS", "PASS", "pass.old", "MAIL-PASS", "X_PASS_Y"}) {
        EXPECT_TRUE(IsSecretKey(key)) << key;
    }
    for (const char* key :
         {"DB_SYSTEM", "DB_NAME", "DB_USER", "PASSPORT", "COMPASS", "PASSAGE_ID", "BYPASS", "", "PAS", "P_ASS"}) {
        EXPECT_FALSE(IsSecretKey(key)) << key;
    }
}

}  // namespace
