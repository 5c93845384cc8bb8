// The two screens that end a won battle, the result screen and then the chest of the level, are
// opened here, together with the way out when one of them cannot be built (a missing or broken
// layout): the player is never left in a finished battle and what the level committed is never
// dropped. The rewards are granted and saved as the chest screen would have done
// (`req_battle_main_tongguan` in the main chapters; the dungeon and trial end requests granted
// theirs already), the pending lists are emptied so that no later settlement or chest grants them
// again, and the scene that follows an opened chest comes after the usual transition.
#pragma once

namespace play {

// The result screen of a won level; without it the battle is left as above.
void showVictoryResult();
// The chest screen of a won level in its success mode; without it the battle is left as above.
void showVictoryChest();

}  // namespace play
