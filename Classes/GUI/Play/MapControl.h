// The battle stage. It draws a side-scrolling backdrop (a map layout chosen at random from the
// scene row of the chapter or copy, its four parallax layers each with a copy one width to the
// right, a ground and a foreground built from the map's images), holds the role layer in which
// the hero, the monsters, their projectiles and the skill effects live, and runs the monster waves
// of the level: it preloads the level's monster skeletons, spawns each wave into the role layer
// and the object list, and ends the level once the last wave is gone. The hero scrolls it; the
// battle screen creates it. It also shows the strong-enemy and boss banners, the mission-progress
// popup and the level-up unlock tips.
//
// Sound forms of the wave logic: the level ends exactly once; a wave request that arrives while a
// wave is being spawned is ignored; a wave whose entries are missing or whose monsters cannot be
// built is skipped (logged) so the level goes on to the next one; a level without its row places
// nothing and never settles (logged), so no progress is given for a level that is not there: the
// battle screen leaves it as a give-up. Main thread only.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GUI/BaseControl.h"
#include "GUI/Notifications.h"

namespace engine {
class Node;
namespace ui {
class Layout;
}
}  // namespace engine

class MapControl : public BaseControl {
public:
    static MapControl* create();  // autoreleased; null when the initialisation fails
    bool init() override;
    ~MapControl() override;

    // Adds a node (the hero) to the role layer at z 1.
    void addChildforRole(engine::Node* node);
    // The hero's step: scrolls the layers (dx negative scrolls back).
    void setMapSpeed(bool forward, float dx);
    // Spawns the next wave, or ends the level once the last wave is past.
    void addMonstersToLayer();
    // Wave counter back to 1, then `addMonstersToLayer`.
    void refreshMonsterWave();

    // Scene choice by the game mode, then the map, its ground and foreground.
    void initMapScene();
    void setMapScene(const rapidjson::Value* sceneRow);
    // The parallax layers and their copies.
    void initUI();
    // Deep copy of the UI widget children of `source` into `target` (layouts rebuilt, others cloned).
    static void copyNode(engine::Node* target, const engine::Node* source);
    void initRoleLayer();
    void updateBgLayer(bool forward, float dx);
    // The level's monster skeletons into the skeleton cache, and the wave count.
    void addMonsterData();
    void removeMonsterData();

    // Banners, popup and tips (observers).
    void qiangdilaixi();
    void edilaixi();
    void showMissionFinishForm(int missionIndex);
    void showUpLevelTipsForm();

    // --- what the battle and the tests read ---
    engine::Node* getMapRoot() const { return mapRoot_; }
    engine::ui::Layout* getRoleLayer() const { return roleLayer_; }
    int getWaveCounter() const { return waveCounter_; }
    int getWaveCount() const { return waveCount_; }
    float getLastSpawnX() const { return lastSpawnX_; }
    int getMapIndex() const { return mapIndex_; }
    bool isLevelEnded() const { return levelEnded_; }
    float getGroundWidth() const { return groundWidth_; }
    float getForegroundWidth() const { return foregroundWidth_; }

    // One scrolling pair: a node, its copy, the width after which it wraps and its scroll factor.
    struct ScrollPair {
        engine::Node* node = nullptr;
        engine::Node* copy = nullptr;
        float width = 0.f;
        float factor = 0.f;
    };
    // The far, far 1, middle and near layers, the ground and the foreground, in that order.
    std::vector<ScrollPair> scrollPairs() const;

protected:
    MapControl();

private:
    // The row holding the level's waves and preloads (the copy row or the main level row).
    const rapidjson::Value* levelRow() const;
    // The monster row of an id in the mode's monster table.
    const rapidjson::Value* monsterRow(int monsterId) const;
    // Builds the monsters of one wave; the number placed.
    int spawnWave(int wave);
    void endLevel();
    void showBanner(const std::string& name);
    void initGroundAndForeground(const std::string& preImage);
    // The skeleton stems of "MonsterAniID".
    std::vector<std::string> monsterSkeletonStems() const;

    NotificationObservers observers_;

    engine::Node* mapRoot_ = nullptr;
    engine::Node* farLayer_ = nullptr;
    engine::Node* farLayer1_ = nullptr;
    engine::Node* middleLayer_ = nullptr;
    engine::Node* nearLayer_ = nullptr;
    engine::ui::Layout* farCopy_ = nullptr;
    engine::ui::Layout* farCopy1_ = nullptr;
    engine::ui::Layout* middleCopy_ = nullptr;
    engine::ui::Layout* nearCopy_ = nullptr;
    float farWidth_ = 0.f;
    float farWidth1_ = 0.f;
    float middleWidth_ = 0.f;
    float nearWidth_ = 0.f;
    engine::Node* ground_ = nullptr;
    engine::Node* foreground_ = nullptr;
    engine::ui::Layout* groundCopy_ = nullptr;
    engine::ui::Layout* foregroundCopy_ = nullptr;
    float groundWidth_ = 0.f;
    float foregroundWidth_ = 0.f;
    engine::ui::Layout* roleLayer_ = nullptr;
    float scaleX_ = 1.f;
    int waveCounter_ = 1;
    int waveCount_ = 0;
    float lastSpawnX_ = 0.f;
    int mapIndex_ = 0;

    bool spawning_ = false;    // a wave is being spawned: a nested request is ignored
    bool levelEnded_ = false;  // the level end was called
    bool levelFound_ = false;  // the level's row exists: without it nothing is placed or settled
    std::vector<std::string> preloaded_;  // skeleton json paths put into the cache
};
