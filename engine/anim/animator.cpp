/*
 * Turns controller JSON into states and plays one of them at a time. Parsing fills a local list
 * that reaches states_ once everything has been accepted. Each advance then picks the wanted
 * state, enters it if it changed, fires the events the step passed and writes the pose. Entering
 * records one binding per track, so bindings_ and the clip's tracks share their indices. Callbacks
 * run in the middle of advance and may add states or listeners, hence the indices, ids and copies
 * there.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/animation_system.h"
#include "engine/base/log.h"
#include "engine/scene/json_asset.h"
#include "engine/scene/node.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

std::optional<AnimatedProperty> parseProperty(const std::string& name) {
    if (name == "position") return AnimatedProperty::Position;
    if (name == "rotation") return AnimatedProperty::Rotation;
    if (name == "scale") return AnimatedProperty::Scale;
    return std::nullopt;
}

// The value of a track at a time: linear between keys, rotations the short way round.
Vec3 sampleVector(const std::vector<Keyframe>& keys, float t) {
    // Times outside the keys hold the first or last value. Both samplers need at least one key:
    // parseTrack refuses an empty track, and clips given straight to addState must keep that rule.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key later than t; the two checks above keep it off both ends, so the key before it
    // exists. With keys at 1 and 3 and t = 1.5, the factor is 0.5 / 2 = 0.25.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    return lerpUnclamped(prev->value, next->value, span > 0 ? (t - prev->time) / span : 1.0f);
}

Quat sampleRotation(const std::vector<Keyframe>& keys, float t) {
    if (t <= keys.front().time) return fromEuler(keys.front().value);
    if (t >= keys.back().time) return fromEuler(keys.back().value);
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    // Blending quaternions ignores the longer way: keys at 0 and 270 degrees about one axis turn
    // 90 degrees backwards. A longer turn needs keys in between.
    return slerp(fromEuler(prev->value), fromEuler(next->value), span > 0 ? (t - prev->time) / span : 1.0f);
}

std::optional<AnimationTrack> parseTrack(const Json& j, std::string& error) {
    AnimationTrack track;
    if (!j.is_object()) return error = "a track is not an object", std::nullopt;
    track.node = j.value("node", "");
    auto property = parseProperty(j.value("property", ""));
    if (!property) return error = "a track's property must be position, rotation or scale", std::nullopt;
    track.property = *property;
    const Json keys = j.value("keys", Json::array());
    for (const Json& k : keys) {
        const auto time = k.is_array() && k.size() == 2 ? fields::toFloat(k[0]) : std::nullopt;
        const auto value = time ? fields::toVec3(k[1]) : std::nullopt;
        if (!value) return error = "a key must be [time, [x, y, z]]", std::nullopt;
        track.keys.push_back({*time, *value});
    }
    if (track.keys.empty()) return error = "a track has no keys", std::nullopt;
    // Stable, so keys with equal times keep their file order and make a jump: with keys at 0, 1, 1
    // and 2, the value heads for the first key at 1 and continues from the second.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return track;
}

}  // namespace

void Animator::onEnable() {
    if (auto* system = scene().service<AnimationSystem>()) system->add(*this);
}

// Keeps the state, clip time and bindings, so an animator enabled again carries on unless its
// parameters now pick another state.
void Animator::onDisable() {
    if (auto* system = scene().service<AnimationSystem>()) system->remove(*this);
}

bool Animator::loadController(const std::string& assetPath) {
    auto asset = node().scene().resources().load<JsonAsset>(assetPath);
    if (!asset) return false;
    return addStates(asset->json, assetPath);
}

// Json::value throws when a member has the wrong type, such as a number for a name; the catch
// turns that into a log line and false.
bool Animator::addStates(const Json& json, const std::string& source) {
    try {
        return parseStates(json, source);
    } catch (const Json::exception& e) {
        log::error("animator controller " + source + ": " + e.what());
        return false;
    }
}

bool Animator::parseStates(const Json& json, const std::string& source) {
    const auto fail = [&source](const std::string& what) {
        log::error("animator controller " + source + ": " + what);
        return false;
    };
    if (!json.is_object() || !json.contains("states") || !json["states"].is_array())
        return fail("expected an object with a list of states");
    std::vector<State> parsed;
    for (const Json& s : json["states"]) {
        if (!s.is_object()) return fail("a state is not an object");
        State state;
        state.clip.name = s.value("name", "");
        if (state.clip.name.empty()) return fail("a state has no name");
        const auto duration = fields::toFloat(s.value("duration", Json(1.0)));
        const auto loop = fields::toBool(s.value("loop", Json(false)));
        // A looping advance subtracts the duration until the time fits, so a duration of 0 would
        // never end.
        if (!duration || *duration <= 0 || !loop)
            return fail(state.clip.name + ": duration or loop is wrong");
        state.clip.duration = *duration;
        state.clip.loop = *loop;
        state.parameter = s.value("while", "");
        for (const Json& t : s.value("tracks", Json::array())) {
            std::string error;
            auto track = parseTrack(t, error);
            if (!track) return fail(state.clip.name + ": " + error);
            state.clip.tracks.push_back(std::move(*track));
        }
        for (const Json& e : s.value("events", Json::array())) {
            const auto time = e.is_object() && e.contains("time") ? fields::toFloat(e["time"]) : std::nullopt;
            if (!time || !e.contains("name") || !e["name"].is_string())
                return fail(state.clip.name + ": an event needs a time and a name");
            state.clip.events.push_back({*time, e["name"].get<std::string>()});
        }
        parsed.push_back(std::move(state));
    }
    if (json.contains("transition")) {
        const auto t = fields::toFloat(json["transition"]);
        if (!t || *t < 0) return fail("transition must be a number of seconds");
        transition = *t;
    }
    // Appending keeps current_ valid as an index, and a second controller's states rank after
    // those already there.
    for (State& state : parsed) addState(std::move(state.clip), std::move(state.parameter));
    return true;
}

void Animator::addState(AnimationClip clip, std::string parameter) {
    states_.push_back({std::move(clip), std::move(parameter)});
}

bool Animator::getBool(const std::string& name) const {
    auto it = parameters_.find(name);
    return it != parameters_.end() && it->second;
}

int Animator::on(const std::string& eventName, Callback callback) {
    listeners_.push_back({nextCallbackId_, eventName, std::move(callback)});
    return nextCallbackId_++;
}

void Animator::removeCallback(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].clip.name : none;
}

// With Idle (no parameter), Walk and Attack in that order and both parameters true, the loop
// returns 1 for Walk; Idle's 0 is just the fallback, though it comes first.
int Animator::selectState() const {
    int fallback = -1;
    for (size_t i = 0; i < states_.size(); ++i) {
        const State& s = states_[i];
        if (s.parameter.empty()) {
            if (fallback < 0) fallback = static_cast<int>(i);
        } else if (getBool(s.parameter)) {
            return static_cast<int>(i);
        }
    }
    return fallback;
}

void Animator::enter(int state) {
    current_ = state;
    time_ = 0;
    sinceEnter_ = 0;
    bindings_.clear();
    if (state < 0) return;
    for (const AnimationTrack& track : states_[static_cast<size_t>(state)].clip.tracks) {
        Node* target = track.node.empty() ? &node() : node().find(track.node);
        // Logged once per entry; the binding with a null node is still stored to keep the indices
        // in step with the tracks.
        if (!target)
            log::error("Animator on " + node().name() + ": no node " + track.node + " for state " +
                       currentState());
        Binding b;
        b.node = NodeRef(target);
        // The pose at this moment is the start of the blend, so a state entered in mid-transition
        // goes on from the half-blended pose.
        if (target) {
            b.fromPosition = target->localPosition();
            b.fromRotation = target->localRotation();
            b.fromScale = target->localScale();
        }
        bindings_.push_back(b);
    }
}

void Animator::fire(const std::string& name) {
    // A callback may add or remove others: run the ones present now, by id.
    std::vector<int> ids;
    for (const Listener& l : listeners_)
        if (l.event == name) ids.push_back(l.id);
    for (int id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;
        // Copied because the callback may remove its own listener or add another, which would
        // destroy or move the stored function while it runs.
        Callback callback = it->callback;
        callback();
    }
}

// Covers the times after from, up to and including to, so an event on a step's edge fires once: at
// 0.4 it fires in the step 0.3 to 0.4 and not in 0.4 to 0.5. includeFrom adds the start itself,
// for events at 0. Events fire in list order, not sorted by time.
void Animator::fireEvents(float from, float to, bool includeFrom) {
    // By index and by copy: a callback may add states and move the clips.
    for (size_t i = 0; i < states_[static_cast<size_t>(current_)].clip.events.size(); ++i) {
        const AnimationEvent e = states_[static_cast<size_t>(current_)].clip.events[i];
        if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to) fire(e.name);
    }
}

void Animator::advance(float dt) {
    // The state is chosen once, up front, so a parameter changed by a callback further down takes
    // effect on the next advance.
    const int wanted = selectState();
    if (wanted != current_) {
        enter(wanted);
        if (current_ >= 0) fireEvents(0, 0, true);
    }
    if (current_ < 0) return;
    // Callbacks may add states: keep no reference into them across events.
    const float duration = states_[static_cast<size_t>(current_)].clip.duration;
    const bool loop = states_[static_cast<size_t>(current_)].clip.loop;
    // A negative speed holds the clip still instead of playing it backwards. The blend uses the
    // same step, so speed 2 also halves the transition.
    const float step = std::max(dt * speed, 0.0f);
    sinceEnter_ += step;
    float next = time_ + step;
    if (loop) {
        // Every cycle crossed fires its events; the time wraps into the last one.
        while (next > duration) {
            // With duration 2, time 1.8 and a step of 0.5: fires (1.8, 2], sets next to 0.3, fires
            // the events at 0, and the call after the loop fires (0, 0.3].
            fireEvents(time_, duration, false);
            next -= duration;
            time_ = 0;
            fireEvents(0, 0, true);
        }
        fireEvents(time_, next, false);
        time_ = next;
    } else {
        // A finished clip stays at its duration: next equals time_, no event fires again, and the
        // last pose is still written on each advance.
        next = std::min(next, duration);
        if (next > time_) fireEvents(time_, next, false);
        time_ = next;
    }
    // A callback may have switched the parameters or disabled this animator: the pose still
    // belongs to the state just played.
    if (current_ >= 0) applyPose();
}

void Animator::applyPose() {
    const AnimationClip& clip = states_[static_cast<size_t>(current_)].clip;
    // With transition 0.15, a time of 0.06 since entry gives 0.4, so the pose is 40 % of the way
    // to the clip.
    const float blend = transition > 0 ? clamp01(sinceEnter_ / transition) : 1.0f;
    for (size_t i = 0; i < clip.tracks.size() && i < bindings_.size(); ++i) {
        Node* target = bindings_[i].node.get();
        if (!target) continue;
        const AnimationTrack& track = clip.tracks[i];
        const Binding& from = bindings_[i];
        switch (track.property) {
            case AnimatedProperty::Position:
                target->setLocalPosition(
                    lerpUnclamped(from.fromPosition, sampleVector(track.keys, time_), blend));
                break;
            case AnimatedProperty::Rotation:
                target->setLocalRotation(slerp(from.fromRotation, sampleRotation(track.keys, time_), blend));
                break;
            case AnimatedProperty::Scale:
                target->setLocalScale(lerpUnclamped(from.fromScale, sampleVector(track.keys, time_), blend));
                break;
        }
    }
}

}  // namespace engine
