#pragma once
// What every course prop shares: recognising the ball and playing the catalogue's sound clips
// on the audio manager's effect slots.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scene/contact.h"
#include "engine/scene/handles.h"
#include "engine/scene/node.h"

namespace game {

// The other party of a trigger or contact is the player ball (its node is tagged "PlayerBall").
inline bool IsPlayerBall(const engine::Contact& contact) {
    return contact.other && contact.other->compareTag("PlayerBall");
}

// Child `index` of a prop's node, which the prop's template must supply; a template without it is
// logged (naming the prop) and the prop stays still.
engine::Node* TemplateChild(engine::Node* node, size_t index, const char* prop);

// Shows or hides a part of a prop that its template may leave out.
inline void Show(const engine::NodeRef& node, bool on) {
    if (node) node->setActive(on);
}

// Plays a clip of the sound catalogue at volume 1 and returns the effect slot it took.
int32_t PlayClip(std::string_view clipName, bool loop = false);
void StopClip(int32_t slot);

}  // namespace game
