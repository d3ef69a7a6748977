#pragma once
// ParticleSystem: burst and continuous emitters of camera-facing particles. Each particle is
// born at the emitter's shape with a lifetime, speed and size drawn from their ranges, then
// ages on game time: colour, size and speed follow their curves over its life (start to end),
// and gravity pulls it. Emission runs on a timeline of `duration` seconds (looping or once):
// `rate` particles a second, plus bursts of a count at given times. Random draws come from the
// system's own generator, so a seed gives the same particles on every run.
//
// The animation system steps every enabled particle system after the frame tweens; stepping
// needs no GPU, so headless runs simulate the same particles, and the render system only draws
// what they show.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/scene/component.h"

namespace engine {

enum class EmitterShape { Point, Sphere, Hemisphere, Cone, Box };

struct ParticleBurst {
    float time = 0;  // seconds into the timeline
    int count = 1;
};

struct EmitterSettings {
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float rate = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;

    Vec2 lifetime{1.0f, 1.0f};  // min, max seconds
    Vec2 speed{2.0f, 2.0f};     // min, max metres per second at birth
    Vec2 size{0.2f, 0.2f};      // min, max metres at birth
    Vec4 startColour{1, 1, 1, 1};
    Vec4 endColour{1, 1, 1, 0};
    Vec2 sizeOverLife{1.0f, 1.0f};   // factors at birth and at death
    Vec2 speedOverLife{1.0f, 1.0f};  // factors at birth and at death
    float gravity = 0.0f;            // times the world's 9.81 m/s² downward

    // Cones and boxes emit along the node's up axis; spheres outward, hemispheres upward too.
    EmitterShape shape = EmitterShape::Cone;
    float radius = 0.5f;
    float angle = 25.0f;  // cone half angle, degrees
    Vec3 boxSize{1, 1, 1};
    bool worldSpace = true;  // particles stay where they were born when the node moves
    bool additive = false;   // sparkles add light
    std::uint64_t seed = 0;  // 0: the next of a fixed sequence, in the order systems are created
};

class ParticleSystem : public Component {
public:
    struct Live {
        Vec3 position{0};  // world, or the node's local space without worldSpace
        Vec3 velocity{0};  // at birth, before the speed curve and gravity
        Vec3 fall{0};      // what gravity has added
        float age = 0;
        float lifetime = 1;
        float size = 0.2f;
    };

    EmitterSettings settings;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // Starts the timeline from its beginning (live particles stay).
    void play();
    // Ends emission; live particles finish their lives unless cleared too.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    // Emits n particles at once, playing or not.
    void emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Live>& particles() const { return particles_; }
    void reseed(std::uint64_t seed) { random_.seed(seed); }

    // Advances the particles and the timeline by dt seconds of game time.
    void simulate(float dt);
    // A particle as it shows now: in world space, with its size and colour over life applied.
    struct Shown {
        Vec3 position{0};
        float size = 0;
        Vec4 colour{1};
    };
    void appendShown(std::vector<Shown>& out) const;

private:
    void spawn();
    Vec3 emissionPoint(Vec3& direction);

    std::vector<Live> particles_;
    Random random_;
    float timeline_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
};

// "point", "sphere", "hemisphere", "cone", "box".
std::optional<EmitterShape> parseEmitterShape(const std::string& name);

}  // namespace engine
