#pragma once
// Plays UI keyframe animations on a node, standing in for skeletal UI animation: each track
// plays one named animation, once or looping; tracks apply in ascending order, so a higher
// track wins where two animate the same value. The UI system advances animators after the
// per-frame hooks, in game time unless `unscaledTime` is set.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/ui/keyframes.h"

namespace engine::ui {

class UiAnimator : public Component {
public:
    using Completion = std::function<void()>;

    bool unscaledTime = false;

    // Adds the animations of a JSON asset (see keyframes.h); logs what is wrong with it.
    void loadAnimations(const std::string& assetPath);
    bool addAnimations(const nlohmann::ordered_json& json, const std::string& source);
    // Replaces an animation of the same name.
    void addAnimation(UiAnimation animation);
    bool hasAnimation(std::string_view name) const { return animations_.find(name) != animations_.end(); }

    // Starts an animation from its beginning on a track, replacing what the track played, and
    // shows its first pose at once. The completion runs when a once animation ends and at the
    // end of every cycle of a looping one. False (with a log line) for an unknown name.
    bool play(std::string_view name, int track = 0, bool loop = false, Completion onComplete = {});
    void stop(int track);
    bool isPlaying(int track = 0) const { return tracks_.count(track) > 0; }
    // The animation on a track ("" when idle) and its time into the current cycle.
    std::string_view current(int track = 0) const;
    float trackTime(int track = 0) const;

    void advance(float deltaSeconds);

    void onEnable() override;
    void onDisable() override;

private:
    struct Track {
        const UiAnimation* animation = nullptr;
        float time = 0;
        bool loop = false;
        Completion onComplete;
    };
    void apply(const UiAnimation& animation, float time);

    std::map<std::string, UiAnimation, std::less<>> animations_;
    std::map<int, Track> tracks_;
    std::map<std::string, std::string> shownSprites_;  // node path → sprite path last applied
};

}  // namespace engine::ui
