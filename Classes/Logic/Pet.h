// The pet: its outing state, food and happiness, the rules of its life (food drains by one point a
// minute from the last feeding, feeding with peaches, chatting, collecting what it brought back and
// the happiness factor of that reward) and the requests that report them to the game server. The
// pet screen calls these rules and draws their results; the pet's clocks live in the player's
// device-local flags, so the pet lives on while the screen is closed.
#pragma once

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

class Pet : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);

    static constexpr int kPeachItemId = 16;
    static constexpr int kPeachesPerFeed = 10;
    static constexpr int kBarMaximum = 100;
    static constexpr int kCollectHappinessCost = 25;
    static constexpr int kOutputKinds = 3;

    int petOutputKind = 0;  // -2 away, -1 back with a find to draw, 0.. the find drawn
    int petFood = 0;        // food bar; the minutes left while away
    int petHappiness = 0;
    // Set once the pet's away time is over, so the pet rule of the player's timer runs once.
    bool petAwayOverLatch = false;

    // --- rules ---
    // The food now: while the pet is away, the stored food less the whole minutes since the last
    // feeding (at least 0); while a find waits, the stored food.
    int currentFood() const;
    // Peaches held in the common bag.
    int peachCount() const;
    // The eat button's rule: a peach held and room for food.
    bool canFeed() const;
    // Feeds from the current food: it rises by min(peaches, 10, room); when it rose the food and
    // the feeding time are stored; then `reqPetFeed(16, 10)`. Returns the rise; 0 and nothing sent
    // when there is no peach or no room.
    int feed();
    // Happiness raised by `gain` (at most 100), then `reqPetChat`.
    void chat(int gain);
    // A returned pet's find: a place 0-2 drawn from the lrand48 stream and sent. Nothing when the
    // pet is not waiting for its draw (state -1). Returns the state.
    int drawOutputKind();
    // Collecting the find: the current food is kept, the pet goes out again (-2), both clocks
    // restart and happiness falls by 25 (not below 0). Returns the reward factor of the lowered
    // happiness.
    float collectOutput();
    // Reward factor by happiness: <= 10: 0.2, <= 20: 0.4, <= 50: 0.6, <= 80: 0.8, else 1.0.
    static float rewardFactor(int happiness);
    // A reward amount under a factor: (int)(count x factor), at least 1.
    static int scaledReward(int count, float factor);
    // The mood row by food: <= 10: 4, <= 20: 3, <= 50: 2, <= 80: 1, else 0.
    static int moodRow(int food);

    // --- requests ---
    void reqPetChat();
    void reqPetRefresh();
    // Takes n of the common-bag item (type 1, `itemId`) and sends its change with the food: the
    // index and item string while some remain, the index and the empty string when the stack is
    // used up, index -1 and the empty string when none is held.
    void reqPetFeed(int itemId, int n);
    void reqPetInteraction(int gouyu, int gold, const obj_bag_keyValue& change);
    void reqPetResult(int gouyu, int gold, const obj_bag_keyValue& change);
};
