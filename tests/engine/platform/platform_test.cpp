/*
 * Checks the names of the three platforms in both directions: each name parses back to its value,
 * while a near miss such as "Android" with a capital or "editor " with a trailing space gives
 * nullopt.
 */
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Platform, NamesReadBackAsTheirPlatform) {
    for (const Platform platform : {Platform::Editor, Platform::Desktop, Platform::Android}) {
        EXPECT_EQ(parsePlatform(platformName(platform)), platform) << platformName(platform);
    }
    EXPECT_EQ(platformName(Platform::Editor), "editor");
    EXPECT_EQ(platformName(Platform::Desktop), "desktop");
    EXPECT_EQ(platformName(Platform::Android), "android");
}

TEST(Platform, OtherNamesAreNoPlatform) {
    for (const char* name : {"", "Android", "ios", "editor ", "wechat"}) {
        EXPECT_EQ(parsePlatform(name), std::nullopt) << '"' << name << '"';
    }
}

}  // namespace
}  // namespace engine
