#pragma once
// One advert or widget placement request (where an in-game view goes: parent, margins, scale),
// with the number text and the screen size that such requests carry.
#include <cstdint>
#include <string>

#include "engine/scene/handles.h"
#include "sdk/core/KxJson.h"

// One advert or widget placement request. Its fields are also the JSON sent to the native side.
struct KxAdParame {
    std::int32_t location = 0;
    bool isTimeRefresh = false;
    // Parent of an in-game view; the "UIPanel" node when empty.
    engine::NodeRef parent;
    // Margins in UI units; negative means "not set".
    float left = -1;
    float top = -1;
    float right = -1;
    float bottom = -1;
    float scale = 1;
    // The screen in pixels when the request was made.
    std::int32_t winSizeWidth = 0;
    std::int32_t winSizeHeight = 0;

    KxAdParame();
    KxAdParame(std::int32_t location, bool isTimeRefresh);
    KxAdParame(engine::NodeRef parent, float left, float top, float right, float bottom);
    KxAdParame(engine::NodeRef parent, float left, float top, float right, float bottom, float scale);

    // "adParame: #location=1  #parent=UIPanel #left=-1 ..."
    std::string ToString() const;
    // Members in declaration order; "parent" is always null (no node crosses to native code).
    KxJson toJson() const;
};

// The shortest decimal text that reads back as the same float: 1, -1, 0.8, 29.9.
std::string KxNumberText(float value);

// The current screen size in pixels (the canvas reference size when no input system runs).
std::int32_t KxScreenWidth();
std::int32_t KxScreenHeight();
