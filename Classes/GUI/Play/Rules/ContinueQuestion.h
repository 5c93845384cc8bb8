// The question "Dialog26" that offers to go on with the saved level of a chapter run, asked by the
// HUD's go button and by the town when it opens on a run left unfinished: the chapter's name, the
// name of the level's part and the level's place in the part ("3/5"), read from the chapter, level
// and part tables. Missing rows give empty names and the part's place of an absent level (its list
// length + 1), so the question still shows. Its yes answer, the same from both, sets the player's
// entry fields for that level of the main chapters.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

class Player;

namespace play {

struct ContinueQuestion {
    std::string chapterName;
    std::string partName;
    std::string position;        // place in the part "/" the part's "LevelCount"
    std::vector<int> partLevels; // the part's "LevelList"
};

ContinueQuestion continueQuestion(const Player& player, int chapter, int level);

// Auto-battle may play a level of the part with these levels: the chapter's progress reached the
// part's last level before.
bool partClearedBefore(const Player& player, int chapter, const std::vector<int>& partLevels);

// The yes answer: chapter `chapter` becomes the current one and its level `level` the next level
// of the main chapters, whatever game model the last battle left behind.
void continueChapterRun(Player& player, int chapter, int level);

// The level-table row whose "ID" is `id`, or null.
const rapidjson::Value* levelRowById(int id);

// The 1-based place of a level in its part's level list; the list length + 1 when absent.
int levelPositionInPart(const std::vector<int>& levels, int level);

}  // namespace play
