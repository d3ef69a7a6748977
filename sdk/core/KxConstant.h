#pragma once
// Fixed texts of the SDK: the native SDK class and the stored-settings keys.

struct KxConstant {
    // The native SDK's entry class, whose static methods the SDK calls.
    static constexpr const char* JniClassName = "aa.b.c.a";
    // The engine's own Android activity (SDL's); declared for the native side, not called.
    static constexpr const char* JniEmptyPackClassName = "org.libsdl.app.SDLActivity";
    static constexpr const char* ST_KEY_UID = "st_key_uid";
    static constexpr const char* ST_KEY_UUID = "st_key_uuid";
    static constexpr const char* ST_KEY_PRIVACY_PANEL = "st_key_privacy_panel";
};
