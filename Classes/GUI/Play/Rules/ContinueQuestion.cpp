/*
 * Looks up what the question about a chapter run shows and applies its yes answer. The lookup is a
 * chain: the player's level list gives the entry for chapter and level, the entry's id finds the
 * level row, and that row's part id finds the part with its name, levels and count. A broken link
 * passes null down the chain instead of stopping it. Only the yes answer writes to the player.
 */
#include "GUI/Play/Rules/ContinueQuestion.h"

#include <algorithm>

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/GameLevel.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "Logic/Battle.h"
#include "Logic/Player.h"

namespace play {

// Scans the table row by row and returns the first match. A negative id or a table that isn't an
// array gives null.
const rapidjson::Value* levelRowById(int id) {
    const rapidjson::Document& table = ConfigDataCenter::instance()->tblGameLevel();
    if (!table.IsArray() || id < 0) {
        return nullptr;
    }
    for (const rapidjson::Value& row : table.GetArray()) {
        if (config::readInt(&row, cols::TblGameLevelTable::ID) == id) {
            return &row;
        }
    }
    return nullptr;
}

ContinueQuestion continueQuestion(const Player& player, int chapter, int level) {
    ConfigDataCenter& tables = *ConfigDataCenter::instance();
    ContinueQuestion question;
    question.chapterName = config::readStr(ConfigDataCenter::findRow(tables.tblChapter(), chapter), cols::TblChapter::ChapterName);
    const GameLevel* const entry = player.getGameLevelList() != nullptr ? player.getGameLevelList()->getGameLevel(chapter, level) : nullptr;
    const rapidjson::Value* const levelRow = entry != nullptr ? levelRowById(entry->id()) : nullptr;
    // -1 is the fallback part id.
    const rapidjson::Value* const part =
        ConfigDataCenter::findRow(tables.tblPart(), config::readInt(levelRow, cols::TblGameLevelTable::PartID, -1));
    question.partName = config::readStr(part, cols::TblGamePart::PartName);
    question.partLevels = qel::QelUtils::ReadIntList(config::readStr(part, cols::TblGamePart::LevelList));
    question.position = std::to_string(levelPositionInPart(question.partLevels, level)) + "/" +
                        std::to_string(config::readInt(part, cols::TblGamePart::LevelCount));
    return question;
}

// For levels {11, 12, 13}, level 12 is found at offset 1 and gives 2; level 20 stops at the end,
// offset 3, and gives 4. An empty list gives 1.
int levelPositionInPart(const std::vector<int>& levels, int level) {
    const auto found = std::find(levels.begin(), levels.end(), level);
    return static_cast<int>(found - levels.begin()) + 1;
}

bool partClearedBefore(const Player& player, int chapter, const std::vector<int>& partLevels) {
    // The empty test must come first, since back() on an empty vector is undefined. With a last
    // level of 15, progress 15 passes and 14 doesn't.
    return !partLevels.empty() && player.getBattle()->getGameChapterLevel(chapter) >= partLevels.back();
}

void continueChapterRun(Player& player, int chapter, int level) {
    player.getBattle()->saveCurrGameChapter(chapter);
    player.gameModel = kModelMain;
    player.nextLevelId = level;
}

}  // namespace play
