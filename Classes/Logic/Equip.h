// Equipment: main properties, prefixes and set bonuses of the worn pieces.
#pragma once

#include <utility>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

class Equip : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // Adds (or takes off) the value to the total property `pair.first`; adding to the maximum
    // blood also adds it to the current blood.
    void setEquipPropertyValue(const std::pair<int, float>& pair, bool add);
    // The item's rolled prefixes.
    void setEquipPrefixValue(const obj_bag_item& item, bool add);
    // The item's main property at its strengthening level, then its prefixes.
    void setEquipProperty(const obj_bag_item& item, bool add);
    void clearTaozhuangStatus();
    void addTaozhuangStatus();
};
