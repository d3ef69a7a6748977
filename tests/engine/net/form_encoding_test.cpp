/*
 * Checks form encoding for single components and whole forms, including empty ones.
 */
#include "engine/net/form_encoding.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FormEncoding, EscapesEverythingThatWouldChangeTheForm) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Text outside ASCII is escaped byte by byte from its UTF-8 form: 进 is three bytes and gives
    // %E8%BF%9B.
    const Case cases[] = {
        {"plain-Text_1.0*", "plain-Text_1.0*"},
        {"a b", "a+b"},
        {"1+1=2&3", "1%2B1%3D2%263"},
        {"{\"k\":\"v\"}", "%7B%22k%22%3A%22v%22%7D"},
        {"进入游戏", "%E8%BF%9B%E5%85%A5%E6%B8%B8%E6%88%8F"},
        {"%/?#", "%25%2F%3F%23"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(encodeFormComponent(c.text), c.encoded) << c.text;
}

TEST(FormEncoding, KeepsFieldOrderAndEmptyValues) {
    EXPECT_EQ(encodeForm({{"z", "1"}, {"a", ""}, {"m n", "x&y"}}), "z=1&a=&m+n=x%26y");
    EXPECT_EQ(encodeForm({}), "");
}

}  // namespace
}  // namespace engine
