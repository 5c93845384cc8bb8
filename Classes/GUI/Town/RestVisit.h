// The player state a rest stop sets up at every entry: the roll that decides which mini-game the
// mysterious man offers this visit, the per-visit flags the rest stop's screens start from, and
// the tutorial guide that a rest level shows (with the mini-game or help flag some of them force).
// Pure rules over the player model, the draw passed in, so that the tables can be tested as they
// are written.
#pragma once

#include <functional>

class Player;

namespace town {

// `restMiniGame` values.
enum RestMiniGame : int {
    REST_MINIGAME_DICE = 1,
    REST_MINIGAME_GOLDFISH = 2,
    REST_MINIGAME_SLINGSHOT = 3,
};

// u <= 0.3 the dice game, u <= 0.6 the goldfish game, else the slingshot.
int rollMiniGame(float u);

// The roll applied: `restMiniGame`, and one slingshot play when the slingshot was rolled.
void applyMiniGameRoll(Player& player, float u);

// The per-visit flags cleared and set: dice won 0, soul-shop refreshes 0, the dealer's refresh flag
// 1, riddles done 0, the scout not appeased. The soul shop's stored offers are emptied by
// `clearSoulShopOffers`, which the stop runs after its guide.
void resetVisitFlags(Player& player);
void clearSoulShopOffers(Player& player);

// What a rest level's guide does.
struct RestGuide {
    int guide = -1;  // -1: no guide
    int step = 0;
    bool forceDice = false;     // `restMiniGame` := 1
    bool petHelp = false;       // "AutoShowPetHelp" := true
    bool trialHelp = false;     // "AutoShowWLHelp" := true
};

// The guide of a rest level, given which guide items are done: level 0 once item 3 is done
// shows guide 1 from step 1; the other levels show theirs while their item is not done.
RestGuide restGuideFor(int restLevelId, const std::function<bool(int item)>& itemDone);

}  // namespace town
