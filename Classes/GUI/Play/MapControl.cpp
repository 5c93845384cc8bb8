#include "GUI/Play/MapControl.h"

#include "Engine/UILayout.h"

MapControl* MapControl::create() {
    MapControl* const map = new MapControl();
    return finishCreate(map, map->init());
}

MapControl::MapControl() = default;

bool MapControl::init() { return BaseControl::init(); }

MapControl::~MapControl() = default;

void MapControl::addChildforRole(engine::Node*) {}
void MapControl::setMapSpeed(bool forward, float dx) { updateBgLayer(forward, dx); }
void MapControl::addMonstersToLayer() {}
void MapControl::refreshMonsterWave() {
    waveCounter_ = 1;
    addMonstersToLayer();
}
void MapControl::initMapScene() {}
void MapControl::setMapScene(const rapidjson::Value*) {}
void MapControl::initUI() {}
void MapControl::copyNode(engine::Node*, const engine::Node*) {}
void MapControl::initRoleLayer() {}
void MapControl::updateBgLayer(bool, float) {}
void MapControl::addMonsterData() {}
void MapControl::removeMonsterData() {}
void MapControl::qiangdilaixi() {}
void MapControl::edilaixi() {}
void MapControl::showMissionFinishForm(int) {}
void MapControl::showUpLevelTipsForm() {}
std::vector<MapControl::ScrollPair> MapControl::scrollPairs() const { return {}; }
const rapidjson::Value* MapControl::levelRow() const { return nullptr; }
const rapidjson::Value* MapControl::monsterRow(int) const { return nullptr; }
int MapControl::spawnWave(int) { return 0; }
void MapControl::endLevel() {}
void MapControl::showBanner(const std::string&) {}
void MapControl::initGroundAndForeground(const std::string&) {}
std::vector<std::string> MapControl::monsterSkeletonStems() const { return {}; }
