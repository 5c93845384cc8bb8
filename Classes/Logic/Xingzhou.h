// Star items: the effects of the five worn slots.
#pragma once

#include "Logic/PlayerModule.h"

class Xingzhou : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    void clearXingzhouEffectValue();
    void addXingzhouEffectValue();
};
