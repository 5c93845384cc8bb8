/*
 * Switches between the game's scenes and keeps the state of the current one: its pointer, its id
 * and the count of open forms that sets the stacking of the next screen. onStatusChanged builds a
 * scene through its factory, hands it to the director, covers it with the entering transition
 * where needed, then records the id and tells the observer. Forms and tips are added to whichever
 * scene is current, and the battle, town and rest screens are found through their own instances.
 * The code also loads or removes the animations that a scene needs.
 */
#include "SceneManager.h"

#include <algorithm>
#include <vector>

#include "Common/QelLayout.h"
#include "Common/QelString.h"
#include "Config/ConfigDataCenter.h"
#include "Config/GameLevel.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/FileUtils.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Scheduler.h"
#include "Engine/System.h"
#include "Engine/Texture.h"
#include "Engine/UIHelper.h"
#include "Engine/UILayout.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UIText.h"
#include "GameSingletons.h"
#include "GUI/Form.h"
#include "GUI/GameText.h"
#include "GUI/Town/HeroOutfit.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Town/SelectForm.h"
#include "GUI/Town/RestForm.h"
#include "GUI/SceneBase.h"
#include "GUI/Town/WushenjieForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "GUI/Windows.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "Net/SocketProxy.h"
#include "SDK/SDKMgr.h"
#include "Scenes/GameScenes.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"

namespace {

constexpr const char* kClearKey = "SCHEDULE_CLEAR";

// The returned scene still carries its creation reference, which onStatusChanged gives up with
// autorelease after the director has taken the scene. When init fails, that reference is released
// here and the caller gets null.
template <class SceneT>
SceneBase* makeScene() {
    SceneT* const scene = new SceneT();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    return scene;
}

// A black layout of the window's size that takes (and swallows) touches.
engine::ui::Layout* makeCurtain(uint8_t opacity) {
    engine::ui::Layout* const curtain = engine::ui::Layout::create();
    if (curtain == nullptr) {
        return nullptr;
    }
    curtain->setContentSize(engine::Director::getInstance()->getWinSize());
    curtain->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    curtain->setBackGroundColor(engine::Color3B(0, 0, 0));
    // The background itself is fully opaque, so the node's opacity alone decides how dark the
    // curtain is: 0 starts clear for a FadeIn, 255 starts black for a FadeOut.
    curtain->setBackGroundColorOpacity(255);
    curtain->setTouchEnabled(true);
    curtain->setOpacity(opacity);
    curtain->setName("transition_curtain");
    return curtain;
}

mySpine* makeTransitionSkeleton() {
    mySpine* const skeleton =
        SpineCache::instance()->AddSpineAni(SceneManager::kTransitionJson, SceneManager::kTransitionAtlas);
    if (skeleton == nullptr) {
        return nullptr;
    }
    skeleton->setName("transition_skeleton");
    skeleton->setPosition(engine::Director::getInstance()->getWinSize().width / 2.f, 0.f);
    skeleton->setScale(QEL_SCALE_X, QEL_SCALE_Y);
    return skeleton;
}

// The preload list's member of a scene, or null for scenes that preload nothing.
const char* preloadMemberOf(int sceneId) {
    switch (sceneId) {
        case SCENE_SELECT:
            return "select";
        case SCENE_PLAY:
            return "play";
        case SCENE_REST:
            return "rest";
        case SCENE_WUSHENJIE:
            return "wushenjie";
        default:
            return nullptr;
    }
}

void loadOrRemoveStem(const std::string& stem, bool load) {
    if (stem.empty()) {
        return;
    }
    if (load) {
        SpineCache::instance()->AddDataByStem(stem);
    } else {
        // Loading goes by the bare stem, but removal is keyed by the JSON file name, so "hero" is
        // removed as "hero.json".
        SpineCache::instance()->RemoveData(stem + ".json");
    }
}

}  // namespace

SceneHost& sceneHost() { return *SceneManager::instance(); }

// The factories are in place before any switch can be asked for; registerSceneFactory can replace
// single ones later.
SceneManager::SceneManager() { registerGameScenes(); }

SceneManager::~SceneManager() { game::destroyServiceSingletons(); }

void SceneManager::registerGameScenes() {
    factories_[SCENE_LOGO] = makeScene<LogoScene>;
    factories_[SCENE_HOME] = makeScene<HomeScene>;
    factories_[SCENE_SELECT] = makeScene<SelectScene>;
    factories_[SCENE_PLAY] = makeScene<PlayScene>;
    factories_[SCENE_REST] = makeScene<RestScene>;
    factories_[SCENE_LOADING] = makeScene<LoadingScene>;
    factories_[SCENE_WUSHENJIE] = makeScene<WushenjieScene>;
}

// --- Start-up -------------------------------------------------------------------------------

void SceneManager::onGameInit() {
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    for (const char* path : {"res", "Config", "Sound"}) {
        files->addSearchPath(path);
    }
    // The search paths and the encryption data must be set before onStartGame, which builds the
    // first scene at once.
    files->setTheEncryptData(cipher_.key, cipher_.signature);
    onStartGame();
}

void SceneManager::onStartGame() { onStatusChanged(SCENE_LOGO); }

// --- Scenes ---------------------------------------------------------------------------------

void SceneManager::registerSceneFactory(ESceneID id, SceneFactory factory) {
    // The id is used as an index into factories_, so the range is checked before the slot is
    // written. A factory already in the slot is replaced.
    if (id < SCENE_LOGO || id > SCENE_WUSHENJIE) {
        QEL_LOGE("SceneManager: no scene slot for id %d", static_cast<int>(id));
        return;
    }
    factories_[id] = std::move(factory);
}

bool SceneManager::isCoveredByTransition(int id) {
    // The logo, home and loading scenes appear without the entering transition. These four are
    // also the scenes for which preloadMemberOf has a preload list.
    return id == SCENE_SELECT || id == SCENE_PLAY || id == SCENE_REST || id == SCENE_WUSHENJIE;
}

void SceneManager::onStatusChanged(int id) {
    // Asking for the scene that is already current does nothing, so a scene cannot be rebuilt by
    // switching to its own id.
    if (id == currentSceneId_) {
        return;
    }
    const int countBefore = openFormCount_;
    SceneBase* const sceneBefore = currentScene_;
    // The count is cleared before the factory runs, so forms opened while the new scene
    // initialises are counted from 0 and not on top of the old scene's. The two saved values bring
    // the old state back if the build fails.
    openFormCount_ = 0;
    // An id that makes no scene is still recorded and reported to the observer below, and the
    // scene pointer stays as it was. An id in range without a factory ends the same way, after a
    // warning.
    const bool makesScene = id >= SCENE_LOGO && id <= SCENE_WUSHENJIE && id != SCENE_NONE;
    if (makesScene && factories_[id]) {
        SceneBase* const scene = factories_[id]();
        if (scene == nullptr) {
            // The failed scene made itself current in its initialisation and went with its
            // release; the running one takes over again, and the id stays unrecorded.
            QEL_LOGE("SceneManager: scene %d could not be built; scene %d stays", id, currentSceneId_);
            currentScene_ = sceneBefore;
            openFormCount_ = countBefore;
            return;
        }
        engine::Director* const director = engine::Director::getInstance();
        // replaceScene needs a running scene to replace, so the first scene has to be started with
        // runWithScene.
        if (id == SCENE_LOGO || director->getRunningScene() == nullptr) {
            director->runWithScene(scene);
        } else {
            director->replaceScene(scene);
        }
        // Gives up the creation reference only after the director has taken the scene, whose hold
        // then keeps it alive.
        scene->autorelease();
        currentScene_ = scene;
        // The game's own hub and battle scenes are covered; a stand-in scene (tests) is not.
        if (isCoveredByTransition(id) && dynamic_cast<GameScene*>(scene) != nullptr) {
            exChangeSceneAnimation_in();
        }
    } else if (makesScene) {
        QEL_LOGW("SceneManager: no factory for scene %d", id);
    }
    // While the scene was being built, currentSceneId_ still named the one being left. The
    // observer is called after the change, so the id it reads matches the id it is given.
    currentSceneId_ = id;
    if (sceneObserver_) {
        sceneObserver_(id);
    }
}

void SceneManager::addOpenFormCount(int delta) {
    openFormCount_ += delta;
    if (delta < 0) {
        // A close cannot take the count below the number of forms still in the scene. With a count
        // of 3, a delta of -2 gives 1, but if two forms remain the count becomes 2. addForm uses
        // the count as a z-order, so too low a value could put a new form beneath an open one.
        openFormCount_ = std::max(openFormCount_, screensInCurrentScene());
    }
}

int SceneManager::screensInCurrentScene() const {
    if (currentScene_ == nullptr) {
        return 0;
    }
    int count = 0;
    // Only direct children of the scene are looked at; a form nested inside another node is not
    // counted.
    for (engine::Node* const child : currentScene_->getChildren()) {
        count += dynamic_cast<const Form*>(child) != nullptr ? 1 : 0;
    }
    return count;
}

void SceneManager::forgetScene(SceneBase* scene) {
    // The comparison matters when an old scene goes away after its successor has taken over: the
    // pointer to the new scene must then stay.
    if (currentScene_ == scene) {
        currentScene_ = nullptr;
    }
}

// --- Transition -----------------------------------------------------------------------------

void SceneManager::exChangeSceneAnimation_out() {
    if (currentScene_ == nullptr) {
        QEL_LOGE("SceneManager: no scene for the transition");
        return;
    }
    mySpine* const skeleton = makeTransitionSkeleton();
    if (skeleton == nullptr) {
        return;
    }
    currentScene_->addChild(skeleton, kTransitionSkeletonOutZ);
    skeleton->setAnimation(0, "loading", false);
    // The curtain and the tips wait for the animation's "black" event. That event comes after this
    // method has returned, so the current scene is checked again before anything is added to it.
    skeleton->setEventListener([this](const engine::skel::TrackEntry&, const engine::skel::Event& event) {
        if (event.name() != "black" || currentScene_ == nullptr) {
            return;
        }
        engine::ui::Layout* const curtain = makeCurtain(0);
        if (curtain == nullptr) {
            return;
        }
        currentScene_->addChild(curtain, kTransitionCurtainOutZ);
        showGameTips(curtain, true);
        curtain->runAction(engine::FadeIn::create(kOutCurtainFade));
    });
}

void SceneManager::exChangeSceneAnimation_in() {
    if (currentScene_ == nullptr) {
        return;
    }
    mySpine* const skeleton = makeTransitionSkeleton();
    engine::ui::Layout* const curtain = makeCurtain(255);
    // Both parts are made before either is added, so when one cannot be built the other is not
    // left alone in the scene.
    if (skeleton == nullptr || curtain == nullptr) {
        return;
    }
    currentScene_->addChild(skeleton, kTransitionSkeletonInZ);
    currentScene_->addChild(curtain, kTransitionCurtainInZ);
    // The callbacks below share this reference, so the skeleton stays alive for them even if it
    // has left the scene before they run.
    engine::RefPtr<mySpine> held(skeleton);
    // The curtain runs the whole sequence: it fades out while "loading2" starts, waits for
    // kInHold, removes the skeleton and finally removes itself. RemoveSelf has to stay last,
    // because the step that removes the skeleton depends on the curtain still running its actions.
    curtain->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.f),
        engine::Spawn::create(engine::FadeOut::create(kInCurtainFade),
                              engine::CallFunc::create([held] { held->setAnimation(0, "loading2", false); })),
        engine::DelayTime::create(kInHold),
        engine::CallFunc::create([held] { held->removeFromParentAndCleanup(true); }), engine::RemoveSelf::create()));
}

int SceneManager::tipIndex(int rows, double fraction) {
    if (rows <= 0) {
        return -1;
    }
    // The product is cut to a whole number and then held within the table: with 10 rows, 0.57
    // gives 5, while 1.0 gives 10 and is lowered to 9. A negative fraction ends at 0.
    const int index = static_cast<int>(rows * fraction);
    return index < 0 ? 0 : (index > rows - 1 ? rows - 1 : index);
}

void SceneManager::showGameTips(engine::Node* layout, bool newTip) {
    (void)layout;
    // Without `newTip` the text of the last draw is shown again, so panels in two successive
    // scenes can carry the same tip. The draw comes before the scene check, so tipText_ can change
    // even when no panel is shown.
    if (newTip) {
        const rapidjson::Value& tips = ConfigDataCenter::instance()->tblTips();
        const int rows = tips.IsArray() ? static_cast<int>(tips.Size()) : 0;
        // lrand48 yields 0 to 2147483647, so dividing by 2147483648 gives a fraction from 0 up to,
        // but not including, 1.
        const double fraction = static_cast<double>(engine::sys::lrand48()) / 2147483648.0;
        const int index = tipIndex(rows, fraction);
        if (index < 0) {
            QEL_LOGE("SceneManager: the tips table has no rows");
        } else {
            tipText_ = config::readStr(ConfigDataCenter::rowAt(tips, index), cols::TblTips::TipsContent);
        }
    }
    if (currentScene_ == nullptr) {
        return;
    }
    engine::Node* const panel = engine::ui::LayoutLoader::createNode(kTipsLayout);
    if (panel == nullptr) {
        return;
    }
    currentScene_->addChild(panel, kTipsZ);
    // Only these two texts are moved, each by the horizontal and vertical screen scale; a name
    // that the layout lacks is skipped.
    for (const char* name : {"Text_title", "Text_content"}) {
        if (engine::Node* const text = engine::ui::seekNodeByName(panel, name)) {
            text->setPosition(text->getPositionX() * QEL_SCALE_X, text->getPositionY() * QEL_SCALE_Y);
        }
    }
    if (auto* const content =
            dynamic_cast<engine::ui::Text*>(engine::ui::seekNodeByName(panel, "Text_content"))) {
        content->setString(tipText_);
    }
}

// --- Screens --------------------------------------------------------------------------------

int SceneManager::zOrderForWindow(int windowId, int openFormCount) {
    const WindowRow* const row = findWindow(windowId);
    // A window without a row counts as ordinary. With 3 open forms, an ordinary window gets 3, a
    // raised one 103 and an overlay 203, while a topmost one gets 255 whatever the count.
    switch (row != nullptr ? row->layer : WindowLayer::Ordinary) {
        case WindowLayer::Raised: return openFormCount + 100;
        case WindowLayer::Overlay: return openFormCount + 200;
        case WindowLayer::Topmost: return 255;
        case WindowLayer::Ordinary: break;
    }
    return openFormCount;
}

void SceneManager::addForm(engine::Node* form, int windowId) {
    if (form == nullptr) {
        return;
    }
    if (currentScene_ == nullptr) {
        QEL_LOGE("SceneManager: no current scene for window %d", windowId);
        return;
    }
    // The count is only read here. It changes through addOpenFormCount and scene switches, so two
    // ordinary forms added with no change in between share one z-order.
    currentScene_->addChild(form, zOrderForWindow(windowId, openFormCount_));
}

// --- Resources ------------------------------------------------------------------------------

void SceneManager::preLoadSpineAni(int sceneId, bool load) {
    const char* const member = preloadMemberOf(sceneId);
    if (member == nullptr) {
        return;
    }
    const rapidjson::Value* const entry =
        ConfigDataCenter::findNamedRow(ConfigDataCenter::instance()->tblPreloadAni(), member);
    std::vector<std::string> stems;
    // The table cell holds one stem per line. Empty entries are dropped by loadOrRemoveStem, which
    // would otherwise try to remove a file named just ".json".
    qel::QelString::split(stems, config::readStr(entry, cols::TblPreloadAni::SpineAniFile), "\n", true);
    for (const std::string& stem : stems) {
        loadOrRemoveStem(stem, load);
    }
    // Only the play scene goes on to the animation that belongs to the player's first slot. An
    // empty slot list, or -1 in that slot, means there is nothing more to load or remove.
    if (sceneId != SCENE_PLAY) {
        return;
    }
    const Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr || player->shenqiSlots.empty() || player->shenqiSlots.front() == -1) {
        return;
    }
    const rapidjson::Value* const formation =
        ConfigDataCenter::rowAt(ConfigDataCenter::instance()->tblShenqiShangzhen(), player->shenqiSlots.front());
    if (formation == nullptr) {
        QEL_LOGE("SceneManager: no artifact formation row %d", player->shenqiSlots.front());
        return;
    }
    loadOrRemoveStem(config::readStr(formation, cols::TblShenqiShangzhen::LihuiAniFile), load);
}

void SceneManager::removeUnusedTextures() {
    // The sprite frames go first because a cached frame keeps its texture in use. The texture
    // sweep then runs once, kTextureSweepDelay seconds later.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::Director::getInstance()->getScheduler()->schedule(
        [](float) { engine::TextureCache::getInstance()->removeUnusedTextures(); }, this, 0.f, 0, kTextureSweepDelay,
        false, kClearKey);
}

void SceneManager::setHeroAvatar(mySpine* hero) {
    const Player* const player = EntityMgr::currentPlayer();
    dressHero(hero, outfitFromBag(player != nullptr ? player->getBag() : nullptr));
}

MenuControl* SceneManager::getMenuCtrl() const {
    // A main screen's HUD from that screen's own initialisation on, before the switch records the
    // scene's id; while the battle scene replaces a place, the battle's.
    if (const PlayForm* const battle = PlayForm::getInstance()) {
        return battle->getMenuControl();
    }
    if (const RestForm* const rest = RestForm::getInstance()) {
        return rest->getMenuControl();
    }
    if (const SelectForm* const town = SelectForm::getInstance()) {
        return town->getMenuControl();
    }
    if (const WushenjieForm* const lobby = WushenjieForm::getInstance()) {
        return lobby->getMenuControl();
    }
    return nullptr;
}

MapControl* SceneManager::getGameMap() const {
    const PlayForm* const battle = PlayForm::getInstance();
    // The map control belongs to the battle form, so callers get null whenever no battle form
    // exists; getGameRole follows the same rule.
    return battle != nullptr ? battle->getMapControl() : nullptr;
}

RoleControl* SceneManager::getGameRole() const {
    const PlayForm* const battle = PlayForm::getInstance();
    return battle != nullptr ? battle->getRoleControl() : nullptr;
}

int SceneManager::getGameLevelTabelIndex() const {
    const Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr || player->getGameLevelList() == nullptr) {
        return -1;
    }
    const int chapter = player->getBattle()->getCurrGameChapter();
    int level = player->nextLevelId;
    // With nextLevelId at -1, the level comes from the chapter's ChapterCount column, so a chapter
    // with 12 there looks up level 12. A chapter and level without a row give -1, as does a
    // missing player or level list.
    if (level == -1) {
        level = config::readInt(ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblChapter(), chapter),
                                cols::TblChapter::ChapterCount);
    }
    const GameLevel* const row = player->getGameLevelList()->getGameLevel(chapter, level);
    return row != nullptr ? row->id() : -1;
}

void SceneManager::showGameGuide(int guide, int step) {
    const Player* const player = EntityMgr::currentPlayer();
    // A guide already marked as done stops here, before its table row is read.
    if (player == nullptr || player->getGameGuideStatus(guide)) {
        return;
    }
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblGameGuide(), guide);
    if (row == nullptr) {
        QEL_LOGE("TblGameGuide: no row %d", guide);
        return;
    }
    const std::vector<int> items = readIntList(config::readStr(row, cols::TblGameGuide::GuideItem));
    // `step` is a zero-based position in the guide's item list: with items 7, 8 and 9, step 1
    // shows item 8 and step 3 is refused.
    if (step < 0 || step >= static_cast<int>(items.size())) {
        QEL_LOGE("TblGameGuide %d: no step %d among its %d items", guide, step, static_cast<int>(items.size()));
        return;
    }
    // Items have their own status besides the guide's, so one that is already marked is not shown
    // again while the guide as a whole is still open.
    if (!player->getGameGuideItemStatus(items[step])) {
        UIFactory::instance()->showGameGuideForm(items[step]);
    }
}
