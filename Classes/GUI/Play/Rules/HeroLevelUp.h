// The hero's level-up rule: EXP gained is added to the current EXP and, while it covers the
// "NeedExperience" of the next level's `TblHeroLevel` row, the hero rises a level, pays that EXP
// and gains the row's "AddAttrPoints" as free attribute points. Level 99 is the cap: reaching
// row 100 pins the EXP to that row's need and keeps the level at 99. A missing row, or one whose
// need is not positive, ends the climb (logged). Each level-up plays "role_sound_grade"; after at
// least one, "NOTIFY_HEROUPLEVEL_EFFECT" is posted.
#pragma once

class Player;

namespace play {

constexpr int kHeroMaxLevel = 99;

// Applies `gain` EXP to the player's level, EXP and free points; returns the levels gained.
int calcHeroLevelAndEXP(Player& player, int gain);

}  // namespace play
