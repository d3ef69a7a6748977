#pragma once
// Behaviours that the authored screens carry without any behaviour of their own: the advert
// panel template (which no screen opens) and the level-skip control of the sky course's test
// panel. They bind nothing and do nothing per frame.
#include "engine/scene/component.h"

namespace game {

class ADUIPanel : public engine::Component {};

class SkipPass : public engine::Component {};

}  // namespace game
