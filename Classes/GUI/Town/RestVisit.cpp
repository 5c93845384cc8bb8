/*
 * Sets up the player state for one rest-stop visit and picks the tutorial guide a rest level
 * shows. The functions write only to the player they are given. The random draw and the item check
 * come in from the caller.
 */
#include "GUI/Town/RestVisit.h"

#include "Logic/Player.h"

namespace town {

namespace {

struct GuideRow {
    int restLevelId;
    int item;
    bool whenDone;  // the guide shows when the item is done (else while it is not)
    RestGuide guide;
};

// clang-format off
const GuideRow kGuides[] = {
    {0,    3,  true,  {1, 1, false, false, false}},
    {12,   18, false, {5, 0, true,  false, false}},
    {21,   21, false, {7, 0, false, false, false}},
    {1000, 8,  false, {2, 0, false, false, false}},
    {1001, 14, false, {3, 0, false, false, false}},
    {1002, 19, false, {6, 0, false, false, false}},
    {1003, 23, false, {8, 0, false, false, false}},
    {1004, 27, false, {9, 0, false, true,  false}},
    {1005, 30, false, {10, 0, false, false, false}},
    {1006, 35, false, {11, 0, false, false, true}},
    {1009, 42, false, {12, 0, false, false, false}},
};
// clang-format on

constexpr float kDiceUpTo = 0.3f;
// The goldfish band starts just above the dice bound, so a uniform draw from 0 to 1 gives about
// 30% dice, 30% goldfish and 40% slingshot.
constexpr float kGoldfishUpTo = 0.6f;

}  // namespace

int rollMiniGame(float u) {
    if (u <= kDiceUpTo) {
        return REST_MINIGAME_DICE;
    }
    return u <= kGoldfishUpTo ? REST_MINIGAME_GOLDFISH : REST_MINIGAME_SLINGSHOT;
}

void applyMiniGameRoll(Player& player, float u) {
    player.restMiniGame = rollMiniGame(u);
    if (player.restMiniGame == REST_MINIGAME_SLINGSHOT) {
        // Written only on a slingshot roll; the other two leave the count as it was.
        player.slingshotPlaysLeft = 1;
    }
}

void resetVisitFlags(Player& player) {
    player.diceGameWon = 0;
    player.soulShopRefreshCount = 0;
    player.dealerRefreshFlag = true;
    player.riddlesDone = 0;
    player.scoutAppeased = false;
}

void clearSoulShopOffers(Player& player) {
    player.soulOfferTypes.clear();
    player.soulOfferAmounts.clear();
    player.soulOfferPrices.clear();
    player.soulOfferSold.clear();
}

RestGuide restGuideFor(int restLevelId, const std::function<bool(int item)>& itemDone) {
    for (const GuideRow& row : kGuides) {
        if (row.restLevelId == restLevelId) {
            // The first row with this level decides alone: level 0 with item 3 not done gives the
            // default guide of -1, and no later row is tried.
            return itemDone(row.item) == row.whenDone ? row.guide : RestGuide{};
        }
    }
    return RestGuide{};
}

}  // namespace town
