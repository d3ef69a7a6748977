/*
 * Checks that the JSON parser refuses text over its depth or size limit, or that is not valid
 * JSON, with a reason, and otherwise reads what the library reads.
 */
#include "engine/base/json_input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A depth of 3 gives "[[[]]]".
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

struct Refused {
    const char* what;
    std::string text;
    const char* reason;
};

// Nesting that deep used to be accepted, and copying or writing the tree then overflowed the
// stack.
TEST(JsonInput, RefusesWhatBreaksALimit) {
    // Byte 21 in the huge number's reason is the last digit of 1e999, counted from 1: the text
    // before the number takes 16 bytes.
    const std::vector<Refused> cases = {
        {"arrays nested 100000 deep", nested(100000), "nested deeper than 64"},
        {"objects nested 60000 deep",
         [] {
             std::string s;
             for (int i = 0; i < 60000; ++i) s += "{\"a\":";
             return s + "1" + std::string(60000, '}');
         }(),
         "nested deeper than 64"},
        {"a huge number", R"({"Unlocklevel": 1e999})", "not JSON (at byte 21)"},
        {"a huge negative number", "[-2e400]", "not JSON"},
        {"not JSON", "{\"a\": }", "not JSON"},
        {"trailing text", "{} {}", "not JSON"},
        {"empty text", "", "not JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseJson(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(parseJsonOrDiscarded(c.text).is_discarded()) << c.what;
    }
}

TEST(JsonInput, RefusesTextOverTheSizeCap) {
    std::string error;
    // Spaces around a value are valid JSON, so these 2001 bytes can only fail on their size.
    EXPECT_FALSE(parseJson(std::string(2000, ' ') + "1", error, {.maxBytes = 1000, .maxDepth = 64}));
    EXPECT_EQ(error, "larger than 1000 bytes");
}

TEST(JsonInput, KeepsADocumentWithinTheLimitsAsTheLibraryReadsIt) {
    // Two objects around 60 arrays make 62 levels, just under the limit of 64. "b" stands before
    // "a" so that sorting the members would show.
    const std::string text = R"({"b": [1, -2, 3.5, "x", null, true], "a": {"deep": )" + nested(60) + "}}";
    std::string error;
    const auto parsed = parseJson(text, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, nlohmann::ordered_json::parse(text));
    EXPECT_EQ(parsed->begin().key(), "b");  // member order kept
}

}  // namespace
}  // namespace engine
