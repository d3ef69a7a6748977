#pragma once
// A real scene for the course props: tweens and routines, a Bullet world, the audio manager on
// the recording backend, the profile on a settings store, the UI root with the toast template,
// and a ball: a dynamic sphere tagged "PlayerBall" that tests move by teleporting it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_backend.h"
#include "engine/base/math.h"
#include "engine/scene/scene.h"
#include "engine/storage/stored_settings.h"
#include "game/core/EventMgr.h"

namespace game::test {

using engine::Vec3;

class PropScene {
public:
    explicit PropScene(const std::string& caseName);
    ~PropScene();

    // Frames of 5 ms (a physics step every fourth) until the game clock reads `seconds`; short
    // frames keep the moment a tween or wait begins within 5 ms of the cycle's own times.
    void runTo(double seconds);
    void run(double seconds) { runTo(scene.time().time + seconds); }
    double now() const { return scene.time().time; }

    // Attaches a component whose placement fields `setUp` sets first, as a template would.
    template <class T, class Fn>
    T& place(engine::Node& node, Fn&& setUp) {
        auto component = std::make_shared<T>();
        setUp(*component);
        T& ref = *component;
        node.attach(std::move(component));
        return ref;
    }

    // The ball, created on first use far from every prop.
    engine::Node& ball();
    void putBall(Vec3 position);
    // A trigger box on a node (the proximity zone or pickup volume of a prop).
    static void addTriggerBox(engine::Node& node, Vec3 size);

    // Effect slots of the audio manager now sounding this clip.
    int slotsPlaying(const std::string& clip) const;
    // Play calls of this clip since the scene was made.
    int plays(const std::string& clip) const;

    std::filesystem::path dir;
    std::unique_ptr<engine::Scene> owned;
    engine::Scene& scene;
    engine::StoredSettings* settings = nullptr;
    engine::RecordingAudioBackend* audio = nullptr;

private:
    engine::Node* ball_ = nullptr;
};

// The running test's name: each test's scene keeps its files apart.
inline std::string caseName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Collects the text arguments of one event of the bus ("?" for any other value).
struct EventLog {
    std::vector<std::string> args;
    void On(const std::string&, const game::Value& udata) {
        args.push_back(std::holds_alternative<std::string>(udata) ? std::get<std::string>(udata) : "?");
    }
};

// Angle in degrees between two orientations.
float angleBetween(engine::Quat a, engine::Quat b);

}  // namespace game::test
