// How a battle run is left. Giving up (from the pause, revive and HUD screens or a death with
// every revive used) drops the soul-stone bonuses and the saved level of the chapter run, ends a
// running rest-stop event at once and reports the give-up: one rule, so every way out does the
// same. The scenes that follow: a give-up returns to the martial-trial lobby from the martial
// trial and to the town from every other mode; an opened victory chest leads to the rest stop in
// the main chapters, the lobby after the martial trial and the town after the other dungeons. A
// main-chapter run with no rest level to stop at or no next level to play goes back to the town,
// where the next part is chosen, rather than into a scene with nothing to show.
#pragma once

class Player;

namespace play {

constexpr int kSceneTown = 3;
constexpr int kSceneBattle = 4;
constexpr int kSceneLobby = 7;

// Soul stones and the saved level cleared, the rest-stop event ended, `req_battle_giveup` sent.
void giveUpRun(Player& player);

// `ESceneID` after giving up a level of the game model.
int sceneAfterGiveUp(int gameModel);
// `ESceneID` after the chest of a won level of the game model; `restLevelId` is the player's.
int sceneAfterVictoryChest(int gameModel, int restLevelId);
// `ESceneID` the hero walks off to from the rest stop: the battle of the player's next level, or
// the town when a main-chapter run has none (logged).
int sceneAfterRestStop(const Player& player);

}  // namespace play
