// Pet rules and requests: food drains while the pet is away, feeding with peaches (capped by the
// bar, ten a feeding), chatting, the draw of a returned pet's find, collecting it, and the reward
// factor of happiness.
#include <gtest/gtest.h>

#include "Logic/Bag.h"
#include "Logic/IndexedValues.h"
#include "Logic/Pet.h"
#include "ServiceFixture.h"

using PetTest = ServiceFixture;

// A feeding spends ten peaches, or the whole stack if it is smaller, and the food rises by that
// number or by the room left up to 100. With food 95 and 20 peaches, ten are spent but the food
// rises by only 5.
TEST_F(PetTest, FeedingSpendsPeachesAndSendsTheStack) {
    struct Case {
        int food;
        int peaches;
        int rise;
        int peachesLeft;
    };
    const Case cases[] = {
        {95, 20, 5, 10},  // the bar caps the rise; ten peaches a feeding
        {40, 4, 4, 0},    // fewer than ten: the stack is used up
        {40, 25, 10, 15},
    };
    for (const Case& c : cases) {
        // Dropping the old player and its messages gives each row a fresh start; p and pet must be
        // fetched after this, as earlier references no longer hold.
        EntityMgr::destroyInstance();
        wire.clear();
        Player& p = player();
        Pet& pet = *p.getPet();
        // The pet is away, where food drains with time, so the food time is set to the clock's
        // start: no minute has passed and feed() begins from exactly c.food.
        pet.petOutputKind = -2;
        pet.petFood = c.food;
        p.savePetFoodTime(static_cast<int>(kStartTime));
        putItem(p, logic::kBagCommon, 3, logic::kItemPlain, Pet::kPeachItemId, c.peaches);
        EXPECT_EQ(pet.feed(), c.rise) << c.food << "/" << c.peaches;
        EXPECT_EQ(pet.petFood, c.food + c.rise);
        EXPECT_EQ(pet.peachCount(), c.peachesLeft);
        const auto& feed = last<req_pet_feed>();
        EXPECT_EQ(feed.food.key, 3);
        // A used-up stack is sent as its slot key with an empty value; otherwise the value
        // describes what is left.
        EXPECT_EQ(feed.food.value.empty(), c.peachesLeft == 0);
        EXPECT_EQ(feed.pet_minutes, c.food + c.rise);
    }
}

TEST_F(PetTest, NoPeachOrNoRoomFeedsNothing) {
    Player& p = player();
    Pet& pet = *p.getPet();
    pet.petOutputKind = -2;
    // A full bar leaves no room, so the five peaches are kept and no request goes out.
    pet.petFood = 100;
    p.savePetFoodTime(static_cast<int>(kStartTime));
    putItem(p, logic::kBagCommon, 0, logic::kItemPlain, Pet::kPeachItemId, 5);
    EXPECT_FALSE(pet.canFeed());
    EXPECT_EQ(pet.feed(), 0);
    EXPECT_TRUE(sent.empty());

    pet.reqPetFeed(99, 10);  // none held: the "no slot" change
    EXPECT_EQ(last<req_pet_feed>().food.key, -1);
    EXPECT_EQ(last<req_pet_feed>().food.value, "");
}

// One food is lost per whole minute since the saved food time. currentFood() works this out
// without changing petFood, which is why the test can turn the clock back and still start from 30.
TEST_F(PetTest, FoodDrainsOnlyWhileAway) {
    Player& p = player();
    Pet& pet = *p.getPet();
    pet.petFood = 30;
    p.savePetFoodTime(static_cast<int>(kStartTime));
    // 45 minutes would take 30 food to -15; the result is held at 0.
    engine::sys::advanceTime(45 * 60);
    pet.petOutputKind = -2;
    EXPECT_EQ(pet.currentFood(), 0);
    // The 59 seconds do not count as a minute: 30 - 10 = 20.
    engine::sys::setFixedTime(kStartTime + 10 * 60 + 59);
    EXPECT_EQ(pet.currentFood(), 20);
    pet.petOutputKind = 1;  // a find waits: the food stays
    EXPECT_EQ(pet.currentFood(), 30);
}

TEST_F(PetTest, ChatDrawAndCollect) {
    Player& p = player();
    Pet& pet = *p.getPet();
    pet.petHappiness = 95;
    // 95 + 10 is held to the top of the bar, 100.
    pet.chat(10);
    EXPECT_EQ(pet.petHappiness, 100);
    EXPECT_EQ(last<req_pet_chat>().pet_happiness, 100);

    pet.petOutputKind = -2;
    EXPECT_EQ(pet.drawOutputKind(), -2);  // still away: nothing drawn
    pet.petOutputKind = -1;
    // Queues the next random number, so the draw gives the same kind on every run.
    engine::sys::queueLrand48({7});
    EXPECT_EQ(pet.drawOutputKind(), 1);
    EXPECT_EQ(last<req_pet_refresh>().pet_state, 1);
    EXPECT_EQ(logic::valueAt(p.hintFlags, logic::kTipPet), 1);

    // Collecting costs 25 happiness, and the factor is taken from what remains: 30 - 25 = 5 gives
    // 0.2, where 30 would have given 0.6.
    pet.petHappiness = 30;
    pet.petFood = 44;
    // The food does not drain during these 100 seconds because a find is waiting; collecting sends
    // the pet away again and restarts both saved times from now.
    engine::sys::advanceTime(100);
    const float factor = pet.collectOutput();
    EXPECT_EQ(pet.petHappiness, 5);
    EXPECT_FLOAT_EQ(factor, 0.2f);
    EXPECT_EQ(pet.petOutputKind, -2);
    EXPECT_EQ(pet.petFood, 44);
    EXPECT_EQ(p.getPetClickAchieveTime(), static_cast<int>(kStartTime + 100));
    EXPECT_EQ(p.getPetFoodTime(), static_cast<int>(kStartTime + 100));
    // 10 x 0.2 = 2, while 3 x 0.2 = 0.6 would come to nothing without the lower limit.
    EXPECT_EQ(Pet::scaledReward(10, factor), 2);
    EXPECT_EQ(Pet::scaledReward(3, factor), 1);  // at least 1

    // Only the reward is passed in; state, happiness and food are read from the pet, so this has
    // to follow collectOutput().
    pet.reqPetResult(0, 2, net::noBagSlot());
    const auto& result = last<req_pet_result>();
    EXPECT_EQ(result.pet_state, -2);
    EXPECT_EQ(result.pet_happiness, 5);
    EXPECT_EQ(result.pet_minutes, 44);
    EXPECT_EQ(result.gold_gain, 2);
}

// The rows stand on both sides of each band edge. Factor and mood change at the same points, after
// 10, 20, 50 and 80, but the factor climbs with happiness while the mood row falls as food rises.
TEST_F(PetTest, FactorAndMoodBands) {
    const std::pair<int, float> factors[] = {{0, 0.2f}, {10, 0.2f}, {11, 0.4f}, {20, 0.4f}, {21, 0.6f},
                                             {50, 0.6f}, {51, 0.8f}, {80, 0.8f}, {81, 1.0f}, {100, 1.0f}};
    for (const auto& [happiness, factor] : factors) {
        EXPECT_FLOAT_EQ(Pet::rewardFactor(happiness), factor) << happiness;
    }
    const std::pair<int, int> moods[] = {{0, 4}, {10, 4}, {11, 3}, {20, 3}, {21, 2}, {50, 2}, {51, 1}, {80, 1}, {81, 0}};
    for (const auto& [food, row] : moods) {
        EXPECT_EQ(Pet::moodRow(food), row) << food;
    }
}
