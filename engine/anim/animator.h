#pragma once
// Animator: canned node animations selected by named bool parameters. Each state plays one clip
// (keyframe tracks of local position, rotation or scale on nodes below the animator's node,
// once or looping) while its parameter is true; the first state whose parameter is true wins,
// else the default state (the first without a parameter). Entering a state starts its clip from
// the beginning, blending over `transition` seconds from the pose the nodes had. Events at given
// clip times call the callbacks registered under their names, e.g. an attack clip that calls
// the method that deals the blow at its strike.
//
// The animation system advances enabled animators after the frame tweens, on game time; they
// need no GPU. Controller asset (JSON):
//   { "transition": 0.15,
//     "states": [ { "name": "Idle", "loop": true, "duration": 2,
//                   "tracks": [ { "node": "Arm", "property": "rotation",
//                                 "keys": [[0, [0, 0, 0]], [1, [0, 0, 45]]] } ] },
//                 { "name": "Attack", "while": "IsAttack", "duration": 1.2,
//                   "tracks": [...], "events": [ { "time": 0.4, "name": "Attack" } ] } ] }
// A track's "node" is a path below the animator's node ("" for the node itself); rotation keys
// are Euler angles in degrees.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale };

struct Keyframe {
    float time = 0;
    Vec3 value{0};
};

struct AnimationTrack {
    std::string node;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;  // ascending times
};

struct AnimationEvent {
    float time = 0;
    std::string name;
};

struct AnimationClip {
    std::string name;
    float duration = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

class Animator : public Component {
public:
    using Callback = std::function<void()>;

    float speed = 1;
    float transition = 0.15f;

    void onEnable() override;
    void onDisable() override;

    // Adds the states of a controller asset; false (with a log line) when it is malformed.
    bool loadController(const std::string& assetPath);
    bool addStates(const nlohmann::ordered_json& json, const std::string& source);
    // A state playing `clip` while `parameter` is true; "" makes it a default state.
    void addState(AnimationClip clip, std::string parameter = {});

    void setBool(const std::string& name, bool value) { parameters_[name] = value; }
    bool getBool(const std::string& name) const;

    // Returns an id for removeCallback. Callbacks run in the order they were added.
    int on(const std::string& eventName, Callback callback);
    void removeCallback(int id);

    // The playing state's name ("" before the first advance or without states) and its time.
    const std::string& currentState() const;
    float stateTime() const { return time_; }

    void advance(float dt);

private:
    struct State {
        AnimationClip clip;
        std::string parameter;
    };
    struct Binding {
        NodeRef node;
        Vec3 fromPosition{0}, fromScale{1};
        Quat fromRotation{1, 0, 0, 0};
    };

    bool parseStates(const nlohmann::ordered_json& json, const std::string& source);
    int selectState() const;
    void enter(int state);
    void fireEvents(float from, float to, bool includeFrom);
    void fire(const std::string& name);
    void applyPose();

    std::vector<State> states_;
    std::map<std::string, bool, std::less<>> parameters_;
    struct Listener {
        int id;
        std::string event;
        Callback callback;
    };
    std::vector<Listener> listeners_;
    int nextCallbackId_ = 1;
    int current_ = -1;
    float time_ = 0;
    float sinceEnter_ = 0;
    std::vector<Binding> bindings_;  // one per track of the current clip
};

}  // namespace engine
