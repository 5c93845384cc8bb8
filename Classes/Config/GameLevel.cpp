/*
 * Groups the rows of the level table by chapter and answers lookups by chapter and level id.
 * Loading builds one owned record per usable row, in table order; lookups hand out pointers that
 * stay owned by the list.
 */
#include "Config/GameLevel.h"

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"

GameLevel::GameLevel(const rapidjson::Value& row)
    : mapId_(config::readInt(&row, cols::TblGameLevelTable::MapID, 0)),
      levelId_(config::readInt(&row, cols::TblGameLevelTable::LevelID, 0)),
      id_(config::readInt(&row, cols::TblGameLevelTable::ID, 0)) {}

GameLevelList::~GameLevelList() { releaseGameLevelList(); }

void GameLevelList::initGameLevelList() { initGameLevelList(ConfigDataCenter::instance()->tblGameLevel()); }

void GameLevelList::initGameLevelList(const rapidjson::Value& levelTable) {
    // Clearing first keeps a reload from adding every level twice. Pointers handed out earlier
    // become invalid, even if the new table is then refused.
    releaseGameLevelList();
    if (!levelTable.IsArray()) {
        QEL_LOGE("level table is not an array; no levels");
        return;
    }
    for (const rapidjson::Value& row : levelTable.GetArray()) {
        // Without this check, the constructor's default of 0 would file the row under chapter 0.
        if (config::column(&row, cols::TblGameLevelTable::MapID) == nullptr) {
            QEL_LOGE("level table: a row without \"MapID\" is skipped");
            continue;
        }
        auto level = std::make_unique<GameLevel>(row);
        chapters_[level->mapId()].push_back(std::move(level));
    }
}

const GameLevelList::Levels* GameLevelList::getGameLevels(int chapter) const {
    const auto found = chapters_.find(chapter);
    return found == chapters_.end() ? nullptr : &found->second;
}

const GameLevel* GameLevelList::getGameLevel(int chapter, int levelId) const {
    const Levels* levels = getGameLevels(chapter);
    if (levels == nullptr) {
        return nullptr;
    }
    // If a chapter repeats a level id, the earliest row wins.
    for (const auto& level : *levels) {
        if (level->levelId() == levelId) {
            return level.get();
        }
    }
    return nullptr;
}

void GameLevelList::releaseGameLevelList() { chapters_.clear(); }
