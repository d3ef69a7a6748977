#pragma once
// What trigger and contact hooks receive about the other side of a touch.
#include "engine/base/math.h"

namespace engine {

class Node;

struct Contact {
    Node* other = nullptr;     // the other node; alive for the whole callback
    Vec3 point{0};             // first contact point (world); the other collider's centre for triggers
    Vec3 normal{0};            // contact normal pointing toward the receiving node
    Vec3 relativeVelocity{0};  // velocity of the other body relative to the receiving one
};

}  // namespace engine
