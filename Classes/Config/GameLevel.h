// The level list of every chapter, built once from the level table: for each chapter (the level's
// "MapID") the levels in the order of the table, which is the play order. `GameLevel` keeps the
// three numbers of one level row that the scene manager, the battle and the town hub look up.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <rapidjson/document.h>

#include "Engine/Ref.h"

class GameLevel {
public:
    explicit GameLevel(const rapidjson::Value& row);
    virtual ~GameLevel() = default;

    int mapId() const { return mapId_; }      // the chapter
    int levelId() const { return levelId_; }  // the level number inside the chapter
    int id() const { return id_; }            // the row's own id

private:
    int mapId_;
    int levelId_;
    int id_;
};

class GameLevelList : public engine::Ref {
public:
    using Levels = std::vector<std::unique_ptr<GameLevel>>;

    GameLevelList() = default;
    ~GameLevelList() override;

    // Fills the list from the level table (after emptying it).
    void initGameLevelList();
    // Fills the list from any level table of the same layout.
    void initGameLevelList(const rapidjson::Value& levelTable);

    // The chapter's levels in table order, or null when the chapter has none.
    const Levels* getGameLevels(int chapter) const;
    // The first level of the chapter with this level number, or null.
    const GameLevel* getGameLevel(int chapter, int levelId) const;

    void releaseGameLevelList();

    const std::map<int, Levels>& chapters() const { return chapters_; }

private:
    std::map<int, Levels> chapters_;
};
