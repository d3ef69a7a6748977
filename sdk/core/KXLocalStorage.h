#pragma once
// Typed access to the player's stored settings for the SDK's own keys ("st_key_uid",
// "st_key_uuid", "st_key_privacy_panel"). A set commits the store at once: the SDK's keys must
// survive a crash in the same frame (a uid the server handed out, the consent to the privacy
// agreement).
//
// The store is the running scene's StoredSettings service. Without one (a run that installed no
// storage) a get answers its default and a set is logged and dropped.
#include <cstdint>
#include <string>

class KXLocalStorage {
public:
    static void setIntItem(const std::string& key, std::int32_t value);
    static void setStringItem(const std::string& key, const std::string& value);
    static void setFloatItem(const std::string& key, float value);

    static std::int32_t getIntItem(const std::string& key, std::int32_t default_value);
    static std::string getStringItem(const std::string& key, const std::string& default_value);
    static float getFloatItem(const std::string& key, float default_value);
};
