/*
 * Plays named keyframe animations on numbered tracks and writes the sampled values into the node
 * and its descendants. Animations are stored by name in a map, and each track points into that
 * map, which works because map entries keep their address and are never removed here. play() shows
 * the first pose at once, and advance() then moves the tracks on in ascending order. Completions
 * run inside advance() and may change the tracks, which shapes the order of steps there.
 */
#include "engine/ui/ui_animator.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/json_asset.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void UiAnimator::loadAnimations(const std::string& assetPath) {
    auto asset = node().scene().resources().load<JsonAsset>(assetPath);
    if (asset) addAnimations(asset->json, assetPath);
}

bool UiAnimator::addAnimations(const nlohmann::ordered_json& json, const std::string& source) {
    std::string error;
    // A parse error rejects the whole set before anything is added, so the existing animations
    // stay as they were.
    auto parsed = parseUiAnimations(json, error);
    if (!parsed) {
        log::error("UI animations " + source + ": " + error);
        return false;
    }
    for (auto& animation : *parsed) addAnimation(std::move(animation));
    return true;
}

void UiAnimator::addAnimation(UiAnimation animation) {
    // Assigning in place keeps tracks that play the old version pointing at a live entry.
    std::string name = animation.name;
    // The key is a separate copy because the animation, its name included, is moved into the
    // entry.
    animations_[std::move(name)] = std::move(animation);
}

bool UiAnimator::play(std::string_view name, int track, bool loop, Completion onComplete) {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        log::error("UI animation " + std::string(name) + " not found on " + node().name());
        return false;
    }
    tracks_[track] = Track{&it->second, 0, loop, std::move(onComplete)};
    // Forgets the sprites shown so far, so that the first pose sets its sprite even if the image
    // was changed from elsewhere since. The other tracks set theirs again on their next advance.
    shownSprites_.clear();
    apply(it->second, 0);
    return true;
}

void UiAnimator::stop(int track) {
    // Drops the completion without running it and leaves the node in the pose it last had.
    tracks_.erase(track);
}

std::string_view UiAnimator::current(int track) const {
    auto it = tracks_.find(track);
    // The view points into the stored animation, so it must not be kept across a replacement of
    // that animation.
    return it == tracks_.end() ? std::string_view{} : std::string_view(it->second.animation->name);
}

float UiAnimator::trackTime(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0 : it->second.time;
}

void UiAnimator::advance(float deltaSeconds) {
    // A copy of the track numbers, since completions may insert or erase tracks during the loop. A
    // track started under a number not in this list first moves on the next call.
    std::vector<int> order;
    for (const auto& [index, track] : tracks_) order.push_back(index);
    // Completions may play or stop tracks: each track is looked up again and finished first.
    for (int index : order) {
        auto it = tracks_.find(index);
        if (it == tracks_.end()) continue;
        Track& t = it->second;
        const UiAnimation& animation = *t.animation;
        t.time += deltaSeconds;
        int completions = 0;
        if (t.time >= animation.duration) {
            if (!t.loop) {
                // The completion is taken out before the erase destroys it, and the track is gone
                // before it runs, so it can start a new animation on the same track.
                Completion done = std::move(t.onComplete);
                tracks_.erase(it);
                // A step usually overshoots the end, so the exact final pose is applied.
                apply(animation, animation.duration);
                if (done) done();
                continue;
            }
            if (animation.duration > 0) {
                // One long step can finish several cycles: with duration 0.5 and time 1.1 there
                // are 2 completions and the time wraps to 0.1.
                completions = static_cast<int>(std::floor(t.time / animation.duration));
                t.time = std::fmod(t.time, animation.duration);
            } else {
                // A looping animation without length holds its first pose and reports no cycles,
                // which also avoids a division by zero.
                t.time = 0;
            }
        }
        apply(animation, t.time);
        // Works on a copy, because the completion may replace or erase its own track and would
        // otherwise destroy the function while it runs. The track must not be touched after this
        // point.
        const Completion done = t.onComplete;
        for (int i = 0; i < completions && done; ++i) done();
    }
}

void UiAnimator::apply(const UiAnimation& animation, float time) {
    for (const auto& channel : animation.channels) {
        // An empty path means the animator's own node. Channels whose node is not found are
        // skipped while the rest still apply.
        Node* target = channel.node.empty() ? &node() : node().find(channel.node);
        if (!target) continue;
        const Vec2 v = sampleValue(channel, time);
        switch (channel.property) {
            case UiProperty::Position:
                target->setLocalPosition({v.x, v.y, target->localPosition().z});
                break;
            case UiProperty::Scale:
                target->setLocalScale({v.x, v.y, target->localScale().z});
                break;
            case UiProperty::Rotation:
                target->setLocalRotation(fromEuler({0, 0, v.x}));
                break;
            case UiProperty::Alpha:
                // A canvas group takes precedence, and the node's own graphic is only the
                // fallback.
                if (auto* group = target->getComponent<CanvasGroup>())
                    group->setAlpha(v.x);
                else if (auto* graphic = target->getComponent<Graphic>())
                    graphic->setAlpha(v.x);
                break;
            case UiProperty::Sprite: {
                auto* image = target->getComponent<Image>();
                const std::string& path = keyAt(channel, time).sprite;
                // Sprite keys hold for many frames, so the path is passed on only when it differs
                // from the one last applied to this node.
                if (!image || shownSprites_[channel.node] == path) break;
                shownSprites_[channel.node] = path;
                image->setSpritePath(path);
                break;
            }
        }
    }
}

void UiAnimator::onEnable() {
    if (auto* system = scene().service<UiSystem>()) system->addAnimator(*this);
}

void UiAnimator::onDisable() {
    if (auto* system = scene().service<UiSystem>()) system->removeAnimator(*this);
}

}  // namespace engine::ui
