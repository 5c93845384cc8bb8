// The service fixture with a hero ready for the bag, equipment, star-item, skill, artifact and
// cooking tests: its total equals its base vector at full blood, and it holds 10000 gold, 1000
// gouyu and 100 daibi.
#pragma once

#include <cstddef>

#include "Logic/Bag.h"
#include "Logic/HeroProperties.h"
#include "ServiceFixture.h"

class HeroFixture : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        hero = &player();
        hero->refreshVecTotalHeroProperty({});
        hero->curBlood = hero->totalProperty[0];
        hero->gold = 10000;
        hero->gouyu = 1000;
        hero->daibi = 100;
    }

    Bag& bag() { return *hero->getBag(); }

    // Puts an item of the hero into a list with the given index and returns it.
    obj_bag_item* put(int bagType, int index, int type, int id, int count = 1, int level = 0) {
        return putItem(*hero, bagType, index, type, id, count, level);
    }

    float total(int index) const { return hero->totalProperty[static_cast<std::size_t>(index)]; }

    Player* hero = nullptr;
};
