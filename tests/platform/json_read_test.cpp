// The shared JSON read: member order, repeated keys, nesting limit, many members.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/json_read.h"
#include "platform/text/utf8.h"

namespace {

TEST(JsonRead, KeepsOrderAndTakesTheLastOfARepeatedKeyAtItsFirstPlace) {
    for (int members : {3, 40}) {  // below and past the point where keys are indexed
        std::string text = "{\"z\":1,\"a\":2";
        for (int i = 0; i < members; ++i) text += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
        text += ",\"z\":{\"b\":[1,\"x\",null,true,2.5]}}";
        std::string error;
        auto j = eng::ReadJson(text, &error);
        ASSERT_TRUE(j) << error;
        ASSERT_EQ(j->size(), static_cast<size_t>(members) + 2);
        EXPECT_EQ(j->begin().key(), "z");
        EXPECT_EQ(std::next(j->begin()).key(), "a");
        EXPECT_EQ((*j)["z"].dump(), R"({"b":[1,"x",null,true,2.5]})");
        // the same tree nlohmann's own reader makes
        EXPECT_EQ(j->dump(), nlohmann::ordered_json::parse(text).dump());
    }
    auto sorted = eng::ReadJsonSorted(R"({"b":1,"a":2,"b":3})");
    ASSERT_TRUE(sorted);
    EXPECT_EQ(sorted->dump(), R"({"a":2,"b":3})");
}

TEST(JsonRead, RefusesNestingPastTheLimitAndBadText) {
    auto nested = [](int depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); };
    std::string error;
    EXPECT_TRUE(eng::ReadJson(nested(eng::kJsonMaxDepth, '[', ']'), &error)) << error;
    const struct {
        std::string text;
        const char* says;
    } bad[] = {
        {nested(eng::kJsonMaxDepth + 1, '[', ']'), "nesting deeper than 256"},
        {nested(50000, '[', ']'), "nesting deeper than 256"},
        {std::string(50000, '['), "nesting deeper than 256"},  // refused before the end is seen
        {"{\"a\":" + std::string(300, '[') , "nesting deeper"},
        {"{\"a\":1", "parse error"},
        {"{} x", "parse error"},
        {"", "parse error"},
    };
    for (const auto& c : bad) {
        error.clear();
        EXPECT_FALSE(eng::ReadJson(c.text, &error)) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(eng::ReadJsonSorted(c.text));
    }
}

TEST(JsonRead, AnObjectOfEightyThousandKeys) {
    std::string text = "{";
    for (int i = 0; i < 80000; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + std::to_string(i);
    text += ",\"0\":-1}";
    auto j = eng::ReadJson(text);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->size(), 80000u);
    EXPECT_EQ(j->begin().value(), -1);
    EXPECT_EQ(std::prev(j->end()).key(), "79999");
}

TEST(Utf8, ChecksAndRepairs) {
    const struct {
        const char* text;
        bool valid;
        const char* repaired;
    } cases[] = {
        {"plain", true, "plain"},
        {"caf\xC3\xA9", true, "caf\xC3\xA9"},
        {"caf\xE9", false, "caf\xEF\xBF\xBD"},
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},      // overlong
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"ab\xE2\x82", false, "ab\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eng::IsValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(eng::ToValidUtf8(c.text), c.repaired) << c.text;
    }
}

}  // namespace
