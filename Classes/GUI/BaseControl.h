// The common type of the game's controller nodes: the HUD, the battle map, the hero, monsters,
// projectiles, skill effects and the lobby walkers. It adds nothing to the engine node; it lets
// the scene manager and the screens hand controllers around under one type.
#pragma once

#include "Engine/Node.h"

class BaseControl : public engine::Node {
public:
    static BaseControl* create();
    bool init() override { return engine::Node::init(); }

protected:
    BaseControl() = default;
};
