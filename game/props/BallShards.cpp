#include "game/props/BallShards.h"

#include <algorithm>
#include <cmath>

#include "engine/base/trace.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"

namespace game {

using engine::Vec3;

namespace {

constexpr float kBallRadius = 0.55f;  // of the ball the shards come from
constexpr float kGravity = 9.81f * 1.2f;
constexpr float kBounce = 0.35f;  // of the speed into the floor that comes back out of it
constexpr float kScrape = 0.6f;   // of the speed along the floor kept at a bounce
constexpr float kShrink = 0.4f;   // seconds over which the shards vanish at the end
constexpr float kGoldenAngle = 2.39996f;

// The i-th of n directions spread evenly over the upper part of a sphere (a golden-angle
// spiral), so the pieces fly apart and up instead of into the floor.
Vec3 burstDirection(int i, int n) {
    const float y = 0.15f + 0.85f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    const float r = std::sqrt(1.0f - y * y);
    const float a = kGoldenAngle * static_cast<float>(i);
    return {r * std::cos(a), y, r * std::sin(a)};
}

}  // namespace

void BallShards::onEnable() {
    if (shards_.empty()) {
        // The sizes as authored, once: a burst leaves the pieces shrunk to nothing.
        for (const auto& child : node().children())
            if (child->getComponent<engine::render::MeshRenderer>())
                shards_.push_back({engine::NodeRef(child.get()), Vec3{0}, Vec3{0}, child->localScale()});
    }
    age_ = 0;
    floorHeight_ = node().position().y - kBallRadius;
    const int n = static_cast<int>(shards_.size());
    for (int i = 0; i < n; ++i) {
        Shard& s = shards_[static_cast<std::size_t>(i)];
        if (!s.node) continue;
        const Vec3 out = burstDirection(i, n);
        // Golden-ratio steps give every piece its own speed and tumble without a generator.
        const float share = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
        s.velocity = out * (speed * (0.7f + 0.6f * share));
        s.spin = {360 + 540 * share, 200 - 400 * share, 300 * (1 - share)};
        s.node->setPosition(node().position() + out * (kBallRadius * 0.5f));
        s.node->setLocalScale(s.scale);
    }
    engine::trace::record("effect", {{"name", "shards"}, {"node", node().name()}, {"count", n}});
}

void BallShards::onUpdate() {
    const float dt = time().deltaTime;
    age_ += dt;
    const float left = std::clamp((seconds - age_) / kShrink, 0.0f, 1.0f);
    for (Shard& s : shards_) {
        if (!s.node) continue;
        engine::Node& piece = *s.node;
        s.velocity.y -= kGravity * dt;
        Vec3 at = piece.position() + s.velocity * dt;
        if (at.y < floorHeight_ && s.velocity.y < 0) {
            at.y = floorHeight_;
            s.velocity = {s.velocity.x * kScrape, -s.velocity.y * kBounce, s.velocity.z * kScrape};
            s.spin *= kScrape;
        }
        piece.setPosition(at);
        piece.rotate(s.spin * dt);
        piece.setLocalScale(s.scale * left);
    }
}

}  // namespace game
