#pragma once
// Turns the pairs of colliders found touching after each step into callbacks: trigger
// enter/stay/exit and contact begin/stay/end, sent to the components of both colliders' nodes
// (and of their body's node when that is another node). Pairs are handled in a fixed order (by
// the colliders' join order), so runs repeat exactly.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/collider.h"
#include "engine/scene/handles.h"

namespace engine {

struct PairTouch {
    Collider* a = nullptr;  // the side that joined the world first
    Collider* b = nullptr;
    bool trigger = false;
    Vec3 point{0};
    Vec3 normal{0};  // toward a
    Vec3 velocityA{0};
    Vec3 velocityB{0};
};

class ContactTracker {
public:
    // Compares this step's touches with the last step's and delivers the callbacks. Callbacks may
    // change the world: colliders that leave it meanwhile get no further callbacks.
    void update(std::vector<PairTouch> touches);
    // A collider left the world: its pairs end without callbacks.
    void forget(uint64_t serial);
    void clear() { pairs_.clear(); }

private:
    enum class Phase { Begin, Stay, End };
    struct Pair {
        Ref<Collider> a, b;
        uint64_t serialA = 0, serialB = 0;
        PairTouch last;
    };
    struct Event {
        Phase phase;
        Pair pair;
    };
    using Key = std::pair<uint64_t, uint64_t>;

    void deliver(const Event& event) const;

    std::map<Key, Pair> pairs_;
};

}  // namespace engine
