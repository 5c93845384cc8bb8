/*
 * Builds the scrolling battle scene, places the level's monsters wave by wave, and shows banners
 * and popups over it. The scene row names the map, the ground and the foreground, and each
 * scrolling layer gets a copy beside it so that the two can take turns. setMapSpeed shifts these
 * pairs and the role layer, whose position in turn decides where new monsters are put. Waves share
 * a counter, a count and the flags levelFound_, levelEnded_ and spawning_, and running past the
 * last wave settles the level through PlayForm. The steps of init depend on one another and must
 * keep their order.
 */
#include "GUI/Play/MapControl.h"

#include <algorithm>
#include <memory>

#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/ParticleSystem.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayout.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UILoadingBar.h"
#include "GUI/FormKit.h"
#include "GUI/Play/Monster/MonsterFactory.h"
#include "GUI/Play/Monster/MonsterGeneral.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Play/Rules/MissionProgress.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GUI/Play/Rules/MonsterWave.h"
#include "GUI/UIFactory.h"
#include "Logic/EntityMgr.h"
#include "Logic/Mission.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Logic/Battle.h"
#include "Logic/ServiceRandom.h"
#include "SDK/SDKTalkingData.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"

namespace {

// Draw order among the map's own children: the role layer lies over the ground but under the
// foreground, so foreground images can cover monsters. Scene particles, banners and popups share
// the top value. kZRoleChild counts inside the role layer only and is not compared with the
// others.
constexpr int kZMap = 0;
constexpr int kZGround = 3;
constexpr int kZRoleLayer = 10;
constexpr int kZForeground = 20;
constexpr int kZTop = 100;
constexpr int kZRoleChild = 1;
constexpr float kRoleLayerWidth = 3000.f;
constexpr float kForegroundLift = 150.f;
constexpr float kMonsterY = 450.f;
constexpr float kMonsterScale = 0.8f;
constexpr float kBannerFade = 0.5f;
constexpr float kPopupShown = 2.0f;
constexpr float kPopupFade = 0.5f;
// Row ids in the one scene table that serves both kModelXZ and the modes without a case of their
// own in initMapScene.
constexpr int kXZScene = 3;
constexpr int kOtherScene = 4;
constexpr int kMaxTipLevel = 99;
constexpr int kMaxUnlockTips = 3;
const char* const kMissionLayout = "uimissionfinish.csb";

// Scroll factors of the far, far 1, middle and near layers, the ground and the foreground.
constexpr float kFarFactor = 0.04f;
constexpr float kFar1Factor = 0.28f;
constexpr float kMiddleFactor = 0.4f;
constexpr float kNearFactor = 0.8f;
constexpr float kGroundFactor = 1.0f;
constexpr float kForegroundFactor = 1.2f;

ConfigDataCenter& tables() { return *ConfigDataCenter::instance(); }


const engine::Size& winSize() { return engine::Director::getInstance()->getWinSize(); }

// Table cells mark "nothing here" either by being empty or by the text "NA", so both must be
// tested before a cell is used as a file name.
bool isNone(const std::string& text) { return text.empty() || text == "NA"; }

// An image of the ground or the foreground; null (logged) when it cannot be shown.
engine::ui::ImageView* strip(const std::string& file) {
    engine::ui::ImageView* const image = engine::ui::ImageView::create(file);
    if (image == nullptr) {
        QEL_LOGE("battle map: image %s cannot be loaded", file.c_str());
    }
    return image;
}

// A null node measures 0, which lets the layout sums be written without a test at each term.
float widthOf(const engine::Node* node) { return node != nullptr ? node->getContentSize().width : 0.f; }
float heightOf(const engine::Node* node) { return node != nullptr ? node->getContentSize().height : 0.f; }

// A layout of the node's content size and scale holding a deep copy of its widget children.
engine::ui::Layout* copyOf(const engine::Node* node) {
    engine::ui::Layout* const copy = engine::ui::Layout::create();
    copy->setContentSize(node->getContentSize());
    copy->setScale(node->getScaleX(), node->getScaleY());
    // copyNode brings over children only. The position is left for the caller to set, since a copy
    // belongs one width to the right of its original.
    MapControl::copyNode(copy, node);
    return copy;
}

// Fades the node out and removes it; run once.
void fadeAndRemove(engine::Node* node, float delay) {
    // Without cascading, only the node itself would fade and its children would stay opaque until
    // the removal. The delay also picks the fade length: a popup waits 2.0 s and fades for 0.5 s,
    // so it is gone after 2.5 s, while a delay of 0 starts the banner fade at once.
    node->setCascadeOpacityEnabled(true);
    if (delay > 0.f) {
        node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                 engine::FadeOut::create(kPopupFade), engine::RemoveSelf::create()));
        return;
    }
    node->runAction(engine::Sequence::create(engine::FadeOut::create(kBannerFade), engine::RemoveSelf::create()));
}

}  // namespace

MapControl* MapControl::create() {
    MapControl* const map = new MapControl();
    return finishCreate(map, map->init());
}

// The handlers capture this, so they may run only while the map lives; the destructor stops them
// before it does anything else.
MapControl::MapControl() : scaleX_(QEL_SCALE_X) {
    observers_.observe(NOTIFY_QIANGDILAIXI, [this] { qiangdilaixi(); });
    observers_.observe(NOTIFY_EDILAIXI, [this] { edilaixi(); });
    observers_.observe(NOTIFY_SHOWMISSIONFINISHFORM, [this](const int& index) { showMissionFinishForm(index); });
    observers_.observe(NOTIFY_SHOWUPLEVELTIPSFORM, [this] { showUpLevelTipsForm(); });
}

bool MapControl::init() {
    if (!BaseControl::init()) {
        return false;
    }
    // initMapScene sets mapRoot_, which initUI searches for layers. initRoleLayer must come before
    // any monster is placed, and addMonsterData sets levelFound_ and waveCount_, which the first
    // wave reads. The object list learns of this map before refreshMonsterWave puts monsters into
    // that list.
    initMapScene();
    initUI();
    initRoleLayer();
    addMonsterData();
    if (ObjectMgr::hasInstance() && ObjectMgr::instance()->getObjectList() != nullptr) {
        ObjectMgr::instance()->getObjectList()->setWaveMap(this);
    }
    refreshMonsterWave();
    return true;
}

MapControl::~MapControl() {
    observers_.stopObserving();
    // The role layer's monsters, projectiles and effects go with the map: a list that outlives it
    // must not keep them.
    if (ObjectMgr::hasInstance()) {
        ObjectList* const list = ObjectMgr::instance()->getObjectList();
        // The list is cleared only while it still points at this map. If another map has
        // registered itself in the meantime, the monsters, bullets and skills in the list are no
        // longer this map's to remove.
        if (list != nullptr && list->getWaveMap() == this) {
            list->setWaveMap(nullptr);
            list->removeAllMonsters();
            list->removeAllBullets();
            list->removeAllSkills();
        }
    }
    removeMonsterData();
}

// Nodes added here become children of the role layer, so they scroll together with the monsters. A
// call made before initRoleLayer has no layer to use and is ignored.
void MapControl::addChildforRole(engine::Node* node) {
    if (node == nullptr || roleLayer_ == nullptr) {
        return;
    }
    roleLayer_->addChild(node, kZRoleChild);
}

void MapControl::setMapSpeed(bool forward, float dx) { updateBgLayer(forward, dx); }

// Starts counting again from wave 1. levelEnded_ is not reset, so on a level that has already
// ended this places nothing.
void MapControl::refreshMonsterWave() {
    waveCounter_ = 1;
    addMonstersToLayer();
}

// --- scene, map and layers ------------------------------------------------------------------

void MapControl::initMapScene() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        QEL_LOGE("battle map: no player; the map has no scene");
        return;
    }
    // Each mode looks up its own table, yet the row found is read with the TblChapter columns in
    // every case. A table used here therefore has to carry the sound, map, effect and image
    // columns under those same keys.
    const rapidjson::Value* row = nullptr;
    switch (player->gameModel) {
        case play::kModelMain: {
            const int chapter = player->getBattle()->getCurrGameChapter();
            row = ConfigDataCenter::findRow(tables().tblChapter(), chapter);
            SDKTalkingData::instance()->onMissionBegin(
                SDKTalkingData::missionName(chapter, play::levelBeingPlayed(*player, chapter)));
            break;
        }
        case play::kModelJY:
            row = ConfigDataCenter::findRow(tables().tblChapterJY(), player->jyChapter);
            break;
        case play::kModelZY:
            row = ConfigDataCenter::findRow(tables().tblZYCopyType(), player->zyCopyType);
            break;
        case play::kModelXZ:
            row = ConfigDataCenter::findRow(tables().tblGameXZAndWDScene(), kXZScene);
            break;
        default:
            row = ConfigDataCenter::findRow(tables().tblGameXZAndWDScene(), kOtherScene);
            break;
    }
    if (row == nullptr) {
        QEL_LOGE("battle map: no scene row for game model %d; the map has no scene", player->gameModel);
        return;
    }
    setMapScene(row);
    // setMapScene has to run first, because it chooses mapIndex_, and the ground and foreground
    // line must belong to the same map.
    initGroundAndForeground(logic::pieceAt(config::readStr(row, cols::TblChapter::PreImg), "\n", mapIndex_));
}

void MapControl::setMapScene(const rapidjson::Value* sceneRow) {
    const std::string sound = config::readStr(sceneRow, cols::TblChapter::SoundId, "NA");
    if (!isNone(sound)) {
        SoundManage::instance()->playSound(sound);
    }
    const std::vector<std::string> files = logic::splitText(config::readStr(sceneRow, cols::TblChapter::MapFile), "\n");
    if (files.empty()) {
        QEL_LOGE("battle map: the scene row names no map file");
        return;
    }
    // One index serves three parallel lists: map files, scene effects and ground images, one line
    // per map. With three map files and index 1, the second map is loaded along with the second
    // effect and the second image line. Reordering one list in the table means reordering the
    // other two.
    mapIndex_ = logic::pickIndex(static_cast<int>(files.size()));
    engine::Node* const root = engine::ui::LayoutLoader::createNode(files[mapIndex_]);
    if (root == nullptr) {
        QEL_LOGE("battle map: map %s cannot be loaded; the backdrop stays still", files[mapIndex_].c_str());
    } else {
        mapRoot_ = root;
        addChild(root, kZMap);
    }
    const std::vector<std::string> effects =
        logic::splitText(config::readStr(sceneRow, cols::TblChapter::SceneEffect), "\n");
    // An effect list shorter than the map list is logged as a table error, while an "NA" entry is
    // a valid map without particles and passes silently.
    if (static_cast<std::size_t>(mapIndex_) >= effects.size()) {
        QEL_LOGE("battle map: no scene effect entry %d for map %s", mapIndex_, files[mapIndex_].c_str());
        return;
    }
    const std::string& effect = effects[mapIndex_];
    if (isNone(effect)) {
        return;
    }
    engine::ParticleSystem* const particles = engine::ParticleSystem::create(effect);
    if (particles == nullptr) {
        QEL_LOGE("battle map: scene effect %s cannot be loaded", effect.c_str());
        return;
    }
    particles->setPosition(winSize().width * 0.5f, winSize().height);
    addChild(particles, kZTop);
}

void MapControl::initGroundAndForeground(const std::string& preImage) {
    const std::vector<std::string> names = logic::splitText(preImage, "|");
    // The line holds four names split by "|": two ground images, then two foreground images. A
    // missing entry reads as "NA", so a short line leaves out images instead of reading past the
    // end of the list.
    auto name = [&names](std::size_t i) { return i < names.size() ? names[i] : std::string("NA"); };
    if (names.size() != 4) {
        QEL_LOGE("battle map: ground and foreground \"%s\" is not four images", preImage.c_str());
    }
    const float sx = QEL_SCALE_X;
    const float sy = QEL_SCALE_Y;

    engine::ui::Layout* const ground = engine::ui::Layout::create();
    ground->setScale(sx, sy);
    engine::ui::ImageView* const g1 = isNone(name(0)) ? nullptr : strip(name(0));
    engine::ui::ImageView* const g2 = isNone(name(1)) ? nullptr : strip(name(1));
    if (g1 != nullptr && g2 != nullptr) {
        // The two images stand side by side, placed by their centres. Widths of 1000 and 800 put
        // them at x 500 and 1400 and make a strip of 1800. groundWidth_ is that strip times the
        // horizontal scale, 900 at a scale of 0.5, because the strips are moved in the map's
        // unscaled coordinates.
        g1->setPosition(widthOf(g1) / 2.f, heightOf(g1) / 2.f);
        g2->setPosition(widthOf(g1) + widthOf(g2) / 2.f, heightOf(g2) / 2.f);
        ground->addChild(g1);
        ground->addChild(g2);
        groundWidth_ = (widthOf(g1) + widthOf(g2)) * scaleX_;
        ground->setContentSize(engine::Size(widthOf(g1) + widthOf(g2), std::max(heightOf(g1), heightOf(g2))));
    } else {
        QEL_LOGE("battle map: the ground needs two images (\"%s\"); it stays empty", preImage.c_str());
    }
    addChild(ground, kZGround);
    ground_ = ground;

    engine::ui::Layout* const foreground = engine::ui::Layout::create();
    foreground->setScale(sx, sy);
    foregroundWidth_ = 0.f;
    if (!isNone(name(2)) && !isNone(name(3))) {
        engine::ui::ImageView* const f1 = strip(name(2));
        engine::ui::ImageView* const f2 = strip(name(3));
        if (f1 != nullptr && f2 != nullptr) {
            f1->setPosition(widthOf(f1) / 2.f, heightOf(f1) / 2.f + kForegroundLift);
            f2->setPosition(widthOf(f1) + widthOf(f2) / 2.f, heightOf(f2) / 2.f + kForegroundLift);
            foreground->addChild(f1);
            foreground->addChild(f2);
            foregroundWidth_ = widthOf(f1) + widthOf(f2);
            foreground->setContentSize(
                engine::Size(foregroundWidth_, std::max(heightOf(f1), heightOf(f2)) + kForegroundLift));
        }
    }
    addChild(foreground, kZForeground);
    foreground_ = foreground;

    // The copies are taken only after the images have been added, since copyOf duplicates the
    // children present at that moment. An earlier copy would be empty and leave a gap at every
    // second strip.
    groundCopy_ = copyOf(ground);
    groundCopy_->setPosition(ground->getPositionX() + groundWidth_, ground->getPositionY());
    addChild(groundCopy_, kZGround);
    foregroundCopy_ = copyOf(foreground);
    foregroundCopy_->setPosition(foreground->getPositionX() + groundWidth_, foreground->getPositionY());
    addChild(foregroundCopy_, kZForeground);
}

void MapControl::initUI() {
    if (mapRoot_ == nullptr) {
        return;
    }
    const float sx = QEL_SCALE_X;
    const float sy = QEL_SCALE_Y;
    if (engine::Node* const still = mapRoot_->getChildByName("staticLayer")) {
        still->setScale(sx, sy);
    }
    // Holds the addresses of the member fields, so one loop can fill the node, copy and width of
    // each layer. Adding a layer also needs an entry in scrollPairs, or it will be built but never
    // moved.
    struct LayerSlot {
        const char* name;
        engine::Node** layer;
        engine::ui::Layout** copy;
        float* width;
    };
    const LayerSlot slots[] = {
        {"farLayer", &farLayer_, &farCopy_, &farWidth_},
        {"farLayer_1", &farLayer1_, &farCopy1_, &farWidth1_},
        {"middleLayer", &middleLayer_, &middleCopy_, &middleWidth_},
        {"nearLayer", &nearLayer_, &nearCopy_, &nearWidth_},
    };
    int z = 0;
    for (const LayerSlot& slot : slots) {
        // The order advances even when a layer is missing, so the remaining layers keep their
        // depth. Without farLayer_1, middleLayer still gets 2.
        const int layerZ = z++;
        engine::Node* const layer = mapRoot_->getChildByName(slot.name);
        if (layer == nullptr) {
            QEL_LOGE("battle map: the map has no %s; it stays still", slot.name);
            continue;
        }
        layer->setScale(sx, sy);
        *slot.width = layer->getContentSize().width * scaleX_;
        // The copy starts one scaled width to the right: a layer 2000 wide at a scale of 0.5
        // sitting at x 0 gets its copy at x 1000.
        engine::ui::Layout* const copy = copyOf(layer);
        copy->setPosition(layer->getPositionX() + *slot.width, layer->getPositionY());
        mapRoot_->addChild(copy, layerZ);
        mapRoot_->reorderChild(layer, layerZ);
        *slot.layer = layer;
        *slot.copy = copy;
    }
}

// Copies children recursively. Layout is tested before Widget because a Layout is also a Widget
// and would otherwise take the clone branch. A layout is rebuilt by hand, so a property not set
// here does not carry over, and children that are not widgets are left out.
void MapControl::copyNode(engine::Node* target, const engine::Node* source) {
    if (target == nullptr || source == nullptr) {
        return;
    }
    for (engine::Node* const child : source->getChildren()) {
        if (const auto* layout = dynamic_cast<const engine::ui::Layout*>(child)) {
            engine::ui::Layout* const copy = engine::ui::Layout::create();
            copy->setName(layout->getName());
            copy->setContentSize(layout->getContentSize());
            copy->setAnchorPoint(layout->getAnchorPoint());
            copy->setPosition(layout->getPosition());
            copy->setScale(layout->getScaleX(), layout->getScaleY());
            copy->setVisible(layout->isVisible());
            copyNode(copy, layout);
            target->addChild(copy, layout->getLocalZOrder());
        } else if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(child)) {
            target->addChild(widget->clone(), widget->getLocalZOrder());
        }
    }
}

void MapControl::initRoleLayer() {
    roleLayer_ = engine::ui::Layout::create();
    roleLayer_->setContentSize(engine::Size(kRoleLayerWidth, winSize().height));
    addChild(roleLayer_, kZRoleLayer);
}

std::vector<MapControl::ScrollPair> MapControl::scrollPairs() const {
    return {
        {farLayer_, farCopy_, farWidth_, kFarFactor},
        {farLayer1_, farCopy1_, farWidth1_, kFar1Factor},
        {middleLayer_, middleCopy_, middleWidth_, kMiddleFactor},
        {nearLayer_, nearCopy_, nearWidth_, kNearFactor},
        {ground_, groundCopy_, groundWidth_, kGroundFactor},
        {foreground_, foregroundCopy_, foregroundWidth_, kForegroundFactor},
    };
}

// The direction of movement comes from the sign of dx; forward only decides whether strips that
// have left on the left side are moved round to the right.
void MapControl::updateBgLayer(bool forward, float dx) {
    if (mapRoot_ == nullptr) {
        return;
    }
    for (const ScrollPair& pair : scrollPairs()) {
        if (pair.node == nullptr || pair.copy == nullptr) {
            continue;
        }
        // A smaller factor makes a layer look farther away. For a dx of 10 the far layer moves
        // 0.4, the ground 10 and the foreground 12.
        const float step = pair.factor * dx;
        pair.node->setPositionX(pair.node->getPositionX() - step);
        pair.copy->setPositionX(pair.copy->getPositionX() - step);
        // A pair without width (no foreground) has nothing to wrap.
        if (!forward || pair.width <= 0.f) {
            continue;
        }
        // A strip that is fully past the left edge goes behind its partner. With a width of 1000,
        // a node at -1003 and its copy at -3, the node lands at 997. Placing it relative to the
        // partner, not at a fixed x, keeps the overshoot of 3 and so leaves no seam. Both strips
        // must have moved before this test.
        if (pair.node->getPositionX() <= -pair.width) {
            pair.node->setPositionX(pair.copy->getPositionX() + pair.width);
        } else if (pair.copy->getPositionX() <= -pair.width) {
            pair.copy->setPositionX(pair.node->getPositionX() + pair.width);
        }
    }
    if (roleLayer_ != nullptr) {
        // The role layer takes the full dx, the same as the ground, so monsters stay fixed to the
        // ground as it scrolls. It has no copy and never wraps; its x keeps the whole distance
        // scrolled, which spawnWave relies on.
        roleLayer_->setPositionX(roleLayer_->getPositionX() - dx);
    }
}

// --- monster data and waves -----------------------------------------------------------------

const rapidjson::Value* MapControl::levelRow() const {
    Player* const player = EntityMgr::currentPlayer();
    return player != nullptr ? play::playedLevelRow(*player) : nullptr;
}

const rapidjson::Value* MapControl::monsterRow(int monsterId) const {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return nullptr;
    }
    // The main mode has a monster table of its own; the other modes select theirs by game model,
    // so the same monster id can mean different rows in different modes.
    const rapidjson::Document& table = player->gameModel == play::kModelMain
                                           ? tables().monsters()
                                           : tables().tblCopyMonsters(player->gameModel);
    return ConfigDataCenter::findRow(table, monsterId);
}

std::vector<std::string> MapControl::monsterSkeletonStems() const {
    std::vector<std::string> stems;
    const rapidjson::Value* const row = levelRow();
    for (const int id : logic::intList(config::readStr(row, cols::TblGameLevelTable::MonsterAniID))) {
        const rapidjson::Value* const animation = ConfigDataCenter::findRow(tables().animation(), id);
        const std::string stem = config::readStr(animation, cols::TblAnimation::AniFile, "NA");
        if (animation == nullptr || isNone(stem)) {
            QEL_LOGE("battle map: monster animation %d has no skeleton file; not preloaded", id);
            continue;
        }
        stems.push_back(stem);
    }
    return stems;
}

void MapControl::addMonsterData() {
    const rapidjson::Value* const row = levelRow();
    // Kept apart from waveCount_ because the two cases end differently. A level without a row is
    // left as given up and addMonstersToLayer does nothing, whereas a level found with 0 waves
    // goes straight to endLevel, as 0 is below the starting counter of 1.
    levelFound_ = row != nullptr;
    if (!levelFound_) {
        waveCount_ = 0;
        PlayForm* const form = PlayForm::getInstance();
        if (form == nullptr) {
            QEL_LOGE("battle map: no row for the level being played; no waves, and no battle screen to leave");
            return;
        }
        QEL_LOGE("battle map: no row for the level being played; no waves, and the battle is left as given up");
        form->leaveUnplayableLevel();
        return;
    }
    waveCount_ = config::readInt(row, cols::TblGameLevelTable::WaveSum);
    if (waveCount_ < 0) {
        QEL_LOGE("battle map: wave count %d below 0; the level has no waves", waveCount_);
        waveCount_ = 0;
    } else if (waveCount_ > play::kMaxLevelWaves) {
        QEL_LOGE("battle map: wave count %d cut to %d", waveCount_, play::kMaxLevelWaves);
        waveCount_ = play::kMaxLevelWaves;
    }
    for (const std::string& stem : monsterSkeletonStems()) {
        const std::string json = stem + ".json";
        // Only skeletons that really loaded are remembered, and each json once even when several
        // animation ids share a file, so removeMonsterData releases exactly what is listed here.
        if (SpineCache::instance()->AddData(json, stem + ".atlas") != nullptr &&
            std::find(preloaded_.begin(), preloaded_.end(), json) == preloaded_.end()) {
            preloaded_.push_back(json);
        }
    }
}

void MapControl::removeMonsterData() {
    // When the cache is already gone there is nothing to release, and calling instance() could
    // bring it back, so only the list is emptied.
    if (!SpineCache::hasInstance()) {
        preloaded_.clear();
        return;
    }
    for (const std::string& json : preloaded_) {
        SpineCache::instance()->RemoveData(json);
    }
    preloaded_.clear();
}

void MapControl::addMonstersToLayer() {
    // Placing monsters or ending the level may lead back into this method. The flag drops such a
    // nested request, which would otherwise advance waveCounter_ in the middle of a wave.
    if (spawning_) {
        QEL_LOGW("battle map: a wave was asked for while wave %d is being placed; ignored", waveCounter_);
        return;
    }
    if (levelEnded_ || !levelFound_) {
        return;
    }
    ObjectList* const list = ObjectMgr::hasInstance() ? ObjectMgr::instance()->getObjectList() : nullptr;
    spawning_ = true;
    // A wave that places nothing (missing entries, monsters that cannot be built) is passed over,
    // so the level goes on to its next wave or its end.
    while (!levelEnded_) {
        // waveCounter_ names the next wave to place. With 3 waves it stands at 4 after the last
        // one, so the call after that ends the level.
        if (waveCount_ < waveCounter_) {
            endLevel();
            break;
        }
        const int wave = waveCounter_;
        spawnWave(wave);
        waveCounter_ += 1;
        // Monsters in the list mean the wave stands and the next one waits for another call.
        // Without a list there is nothing to count, so the loop stops after one wave instead of
        // running through all of them.
        if (list == nullptr || list->monsterCount() > 0) {
            break;
        }
        QEL_LOGE("battle map: wave %d placed no monster; the next wave follows", wave);
    }
    spawning_ = false;
}

int MapControl::spawnWave(int wave) {
    ObjectList* const list = ObjectMgr::hasInstance() ? ObjectMgr::instance()->getObjectList() : nullptr;
    if (list == nullptr) {
        QEL_LOGE("battle map: no object list; wave %d is not placed", wave);
        return 0;
    }
    const rapidjson::Value* const row = levelRow();
    const play::WavePlan plan =
        play::readWave(config::readStr(row, cols::TblGameLevelTable::MonsterID),
                       config::readStr(row, cols::TblGameLevelTable::MonsterSum),
                       config::readStr(row, cols::TblGameLevelTable::MonsterBornDIS), wave, winSize().width);
    if (!plan.problem.empty()) {
        QEL_LOGE("battle map: wave %d: %s", wave, plan.problem.c_str());
    }
    const std::vector<int> ids = play::drawWaveMonsters(plan);
    int placed = 0;
    for (const int id : ids) {
        const rapidjson::Value* const monsterRowOfId = monsterRow(id);
        if (monsterRowOfId == nullptr) {
            QEL_LOGE("battle map: wave %d names monster %d, which has no row", wave, id);
        }
        MonsterGeneral* const monster = MonsterFactory::instance()->Create(monsterRowOfId);
        if (monster == nullptr) {
            continue;
        }
        roleLayer_->addChild(monster);
        const float distance = play::drawSpawnDistance(plan);
        lastSpawnX_ = distance;
        // The drawn distance is measured on the screen, but the monster is a child of the scrolled
        // role layer. With the layer at x -500, a distance of 1200 becomes 1700 inside the layer
        // and shows at 1200. lastSpawnX_ keeps the screen value.
        monster->setPosition(distance - roleLayer_->getPositionX(), kMonsterY * QEL_SCALE_Y);
        monster->setVisible(true);
        monster->setScale(kMonsterScale);
        list->addMonsterWidget(monster);
        ++placed;
    }
    return placed;
}

void MapControl::endLevel() {
    if (levelEnded_) {
        return;
    }
    // Set before killAllMonster, so that a call coming back from there finds the level ended and
    // neither settles it twice nor places another wave.
    levelEnded_ = true;
    PlayForm* const form = PlayForm::getInstance();
    if (form == nullptr) {
        QEL_LOGE("battle map: the level ended with no battle screen to settle it");
        return;
    }
    form->killAllMonster();
}

// --- banners, popup and tips ------------------------------------------------------------------

void MapControl::qiangdilaixi() {
    if (PlayForm* const form = PlayForm::getInstance()) {
        form->beforeStory();
    }
    showBanner("qiangdilaixi");
}

void MapControl::edilaixi() {
    if (PlayForm* const form = PlayForm::getInstance()) {
        form->beforeStory();
    }
    showBanner("edilaixi");
}

void MapControl::showBanner(const std::string& name) {
    const std::string stem = "res/spine/" + name;
    mySpine* const banner = SpineCache::instance()->AddSpineByStem(stem);
    if (banner == nullptr) {
        QEL_LOGE("battle map: banner %s cannot be shown", name.c_str());
        return;
    }
    banner->setPosition(winSize().width * 0.5f, winSize().height * 0.6f);
    addChild(banner, kZTop);
    // The listener may be copied and may fire again during the fade. The shared flag gives all
    // copies one state, so the fade and the removal are started only once.
    auto fading = std::make_shared<bool>(false);
    banner->setCompleteListener([banner, fading](const engine::skel::TrackEntry&, int) {
        if (*fading) {
            return;
        }
        *fading = true;
        fadeAndRemove(banner, 0.f);
    });
    banner->setAnimation(0, name, false);
}

void MapControl::showMissionFinishForm(int missionIndex) {
    // missionIndex is a row position, not an id, and the same index fetches the player's value for
    // that mission. Without a player the popup shows progress for a value of 0.
    const rapidjson::Value* const row = ConfigDataCenter::rowAt(tables().missionItem(), missionIndex);
    if (row == nullptr) {
        QEL_LOGE("battle map: mission %d has no row; no progress popup", missionIndex);
        return;
    }
    engine::Node* const popup = engine::ui::LayoutLoader::createNode(kMissionLayout);
    if (popup == nullptr) {
        return;
    }
    addChild(popup, kZTop);
    formkit::scalePosition(formkit::findNode(popup, "Image_bg", kMissionLayout));
    formkit::setText(formkit::findNode(popup, "Text_name", kMissionLayout),
                     config::readStr(row, cols::TblMissionItem::Name));
    formkit::setText(formkit::findNode(popup, "Text_desc", kMissionLayout),
                     config::readStr(row, cols::TblMissionItem::MissionDesc));
    Player* const player = EntityMgr::currentPlayer();
    const int value = player != nullptr ? player->getMission()->getMissionItemValue(missionIndex) : 0;
    const play::MissionProgress progress = play::missionProgress(
        config::readInt(row, cols::TblMissionItem::MissionType),
        config::readStr(row, cols::TblMissionItem::MissionValue), value);
    if (!progress.problem.empty()) {
        QEL_LOGE("battle map: mission %d: %s", missionIndex, progress.problem.c_str());
    }
    formkit::setText(formkit::findNode(popup, "Text_value", kMissionLayout), progress.text);
    if (auto* const bar = formkit::find<engine::ui::LoadingBar>(popup, "LoadingBar_var", kMissionLayout)) {
        bar->setPercent(progress.percent);
    }
    fadeAndRemove(popup, kPopupShown);
}

void MapControl::showUpLevelTipsForm() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    const int level = player->level;
    const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().tblUPLevelTips(), level);
    const int count = config::readInt(row, cols::TblUPLevelTips::UnlockCount);
    // The tip appears only for 1 to 3 unlocks and up to level 99. A count of 0 or 4, or level 100,
    // shows nothing.
    if (count >= 1 && count <= kMaxUnlockTips && level <= kMaxTipLevel) {
        UIFactory::instance()->showUnLockTipForm(true, {});
    }
}
