#include "config_tool/output/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonWriter, JoinsMembersWithCommas) {
    std::string json = "{";
    AppendJsonMember(&json, "a", "1");
    std::string list = "[";
    AppendJsonElement(&list, "true");
    AppendJsonElement(&list, JsonString("x"));
    AppendJsonMember(&json, "b\"", list + "]");
    EXPECT_EQ(json + "}", R"({"a":1,"b\"":[true,"x"]})");
}

TEST(JsonWriter, WritesListsAndTruth) {
    EXPECT_EQ(JsonStrings({}), "[]");
    EXPECT_EQ(JsonStrings({"a", "\"", "M\xFC"}), R"(["a","\"","M\uDCFC"])");
    EXPECT_EQ(JsonBool(true), "true");
    EXPECT_EQ(JsonBool(false), "false");
}

}  // namespace
