// Whether the client and the local game server agree on what the player owns: the three balances
// and every slot of the common bag, the star bag and the worn equipment, the client's items
// written as the server's ledger holds them. Tests call it once the network has settled.
#pragma once

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Logic/Bag.h"
#include "Logic/Player.h"
#include "TestServer/PlayerState.h"

namespace ledger {

// The client's bag of a type as index -> item string.
inline std::map<int, std::string> clientBag(const Player& player, int bagType) {
    std::map<int, std::string> items;
    for (int index = 0; index < logic::kBagSlots; ++index) {
        if (const obj_bag_item* item = player.getBag()->findByIndex(bagType, index)) {
            items[index] = Bag::changeBagItemToString(*item);
        }
    }
    return items;
}

// The server's bag of that name as index -> item string.
inline std::map<int, std::string> serverBag(const testserver::PlayerState& state, const char* bag) {
    std::map<int, std::string> items;
    for (const testserver::WireValue& entry : state.bag(bag)->items) {
        items[static_cast<int>(entry.items[0].number)] = entry.items[1].text;
    }
    return items;
}

inline void expectClientEqualsLedger(const Player& player, const testserver::PlayerState& state) {
    EXPECT_EQ(player.gold, state.gold());
    EXPECT_EQ(player.gouyu, state.gouyu());
    EXPECT_EQ(player.daibi, state.daibi());
    EXPECT_EQ(clientBag(player, logic::kBagCommon), serverBag(state, "common_bag"));
    EXPECT_EQ(clientBag(player, logic::kBagStar), serverBag(state, "star_bag"));
    EXPECT_EQ(clientBag(player, logic::kBagWornEquip), serverBag(state, "worn_equipment"));
}

}  // namespace ledger
