/*
 * Runs one battle level from set-up to the change of scene. init() builds the map and HUD and
 * picks the stories; the hero arrives at once or after the opening story, when NOTIFY_CONTINUEGAME
 * makes continueGame() take the step named by storyPhase_. killAllMonster() ends a won level
 * through one of two settlements, and applySettlement() turns the outcome into animations and a
 * timed move to the result screen or another scene. The flags levelEnded_, endWaiting_, givenUp_
 * and settled_ are shared by winning, reviving and giving up, so that a level is settled at most
 * once. update() drives the hero's regeneration and rage.
 */
#include "GUI/Play/PlayForm.h"

#include <vector>

#include "Common/PeriodReached.h"
#include "Common/QelString.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "Engine/System.h"
#include "GUI/Play/MapControl.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Play/Rules/DamageModel.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GUI/Play/Rules/RunExit.h"
#include "GUI/Play/VictoryScreens.h"
#include "GUI/Dialogs.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Logic/Battle.h"
#include "Logic/BattleResultInfo.h"
#include "Logic/EntityMgr.h"
#include "Logic/HeroProperties.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"

namespace {

// The form that getInstance() returns: set in init() and null when no battle form has got that
// far.
PlayForm* liveForm = nullptr;

constexpr int kRegenerationChanceProperty = 35;
constexpr const char* kExpOrbImage = "res/zhandou/zhandou_jingyanqiu.png";
constexpr float kExpOrbY = 420.0f;
constexpr float kExpOrbMove = 0.5f;
constexpr float kExpOrbAboveHero = 70.0f;
constexpr int kExpOrbZ = 100;

ConfigDataCenter& tables() { return *ConfigDataCenter::instance(); }

// The open log-out question, or null.
DialogBase* logoutQuestion() { return dynamic_cast<DialogBase*>(UIManager::instance()->findForm(WINDOW_EXIT_DIALOG)); }

// An index outside the vector reads as 0, so a missing chance or blood property counts as zero
// instead of reading past the end.
float propertyOf(const std::vector<float>& vector, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < vector.size() ? vector[static_cast<std::size_t>(index)] : 0.0f;
}

// The story of `candidates` that is shown: the first, replaced by every later one whose status is set.
int pickStory(const std::vector<int>& candidates, const Player& p) {
    if (candidates.empty()) {
        return -1;
    }
    int chosen = candidates.front();
    // For candidates 11, 12, 13 with the status set for 12 and 13, the result is 13; with none set
    // it stays 11. The first candidate's own status is not asked.
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (p.getNextStoryIDStatus(candidates[i])) {
            chosen = candidates[i];
        }
    }
    return chosen;
}

}  // namespace

PlayForm* UIFactory::showPlayForm() { return show<PlayForm>(); }

PlayForm* PlayForm::getInstance() { return liveForm; }

PlayForm::PlayForm() : Form(kWindowId) {
    SceneManager::instance()->preLoadSpineAni(SCENE_PLAY, true);
    // This notice is what moves the battle on after a story, so it is observed before init() can
    // start one.
    observers_.observe(NOTIFY_CONTINUEGAME, [this] { continueGame(); });
    observers_.observe(NOTIFY_NETWORK_OK, [this] { resumeGame(kNetworkPause); });
    observers_.observe(NOTIFY_NETWORK_FAIL, [this] { pauseGame(kNetworkPause); });
    // The back-key notices and the network notices pass different owners, so each pair takes and
    // releases its own hold.
    observers_.observe(Not_Pause_Game, [this] { pauseGame(kBackKeyPause); });
    observers_.observe(Not_Resume_Game, [this] { resumeGame(kBackKeyPause); });
    SceneManager::instance()->removeUnusedTextures();
    SoundManage::instance()->stopAllSound();
}

PlayForm::~PlayForm() {
    // onExit() passes the same battle_ as well; this call also covers a form destroyed without
    // having been entered, such as one whose init() failed.
    BattlePauseHold::endBattle(battle_);
    observers_.stopObserving();
    // Cleared only if it still points here, so a form destroyed late does not wipe out the entry
    // of a newer one.
    if (liveForm == this) {
        liveForm = nullptr;
    }
    unscheduleUpdate();
    ObjectMgr::instance()->clearObjectList();
}

bool PlayForm::init() {
    if (!Form::init()) {
        return false;
    }
    Player* const p = EntityMgr::currentPlayer();
    // initData(), setCookUseCount(), calcStory(), initRole() and autoHuifuFunc() dereference the
    // current player without a check and rely on this one.
    if (p == nullptr) {
        QEL_LOGE("PlayForm: no player; the battle cannot start");
        return false;
    }
    p->getBattle()->expGainedInBattle = 0;
    battle_ = BattlePauseHold::startBattle();
    ObjectMgr::instance()->createObjectList();
    initData();
    // Reachable before the map spawns wave 1: an empty wave or level ends the battle from there.
    liveForm = this;
    // The level can end inside this call, before the HUD and the hero exist. That is why the code
    // that ends a level checks menu_ and hero_ for null.
    if (!initMap()) {
        return false;
    }
    setCookUseCount();
    // Only the main story has stories; the other game models skip the lookup.
    if (p->gameModel == play::kModelMain) {
        calcStory(play::playedLevelRow(*p));
    }
    initMenu();
    beginStory();
    scheduleUpdate();
    return true;
}

void PlayForm::onExit() {
    BattlePauseHold::endBattle(battle_);
    Form::onExit();
}

// --- start of a level -------------------------------------------------------------------------

void PlayForm::initData() {
    Player& p = *EntityMgr::currentPlayer();
    Battle& battle = *p.getBattle();
    if (p.gameModel == play::kModelMain) {
        battle.setInChapterSaveLevelId(battle.getCurrGameChapter(), p.nextLevelId);
        battle.reqBattleMainStart();
    }
    // Kept for showJiesuanLogic_Copy(), which hands it to the settlement.
    battleStartTime_ = static_cast<long long>(engine::sys::time());
    p.getBattleResultInfo()->initBattleResultInfo();
}

bool PlayForm::initMap() {
    map_ = MapControl::create();
    if (map_ == nullptr) {
        QEL_LOGE("PlayForm: the battle map could not be built");
        return false;
    }
    addChild(map_);
    return true;
}

void PlayForm::setCookUseCount() {
    Player& p = *EntityMgr::currentPlayer();
    const rapidjson::Value* const row = play::playedLevelRow(p);
    if (row == nullptr) {
        QEL_LOGE("PlayForm: no row for the level being played; no food uses");
    }
    // Both row kinds name the column alike.
    p.getBattle()->dishesUsable = config::readInt(row, cols::TblGameLevelTable::CookUseCount);
}

// Sorts the level's story ids by the Position column of their rows. Ids without a row are logged
// and skipped, and a position outside the three known ones is ignored.
void PlayForm::calcStory(const rapidjson::Value* levelRow) {
    // -1 means no story in that place; beginStory(), storySystem() and killAllMonster() test for a
    // negative id.
    openingStoryId_ = -1;
    strongEnemyStoryId_ = -1;
    closingStoryId_ = -1;
    const std::string text = config::readStr(levelRow, cols::TblGameLevelTable::StoryID, "NA");
    if (text == "NA") {
        return;
    }
    const Player& p = *EntityMgr::currentPlayer();
    std::vector<int> strongEnemy;
    std::vector<int> closing;
    for (const int id : logic::intList(text)) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().tblGameStorySystem(), id);
        if (row == nullptr) {
            QEL_LOGE("TblGameStorySystem: no row %d; that story is not shown", id);
            continue;
        }
        switch (config::readInt(row, cols::TblGameStorySystem::Position)) {
            case kOpeningStory:
                // If several opening stories are listed the last one wins, without a look at their
                // status; the other two places collect candidates for pickStory().
                openingStoryId_ = id;
                break;
            case kStrongEnemyStory:
                strongEnemy.push_back(id);
                break;
            case kClosingStory:
                closing.push_back(id);
                break;
            default:
                break;
        }
    }
    strongEnemyStoryId_ = pickStory(strongEnemy, p);
    closingStoryId_ = pickStory(closing, p);
}

void PlayForm::initMenu() {
    menu_ = MenuControl::create();
    if (menu_ == nullptr) {
        // A missing HUD does not stop the battle, unlike a missing map, so each later use of menu_
        // needs its null check.
        QEL_LOGE("PlayForm: the HUD could not be built; the battle runs without it");
        return;
    }
    addChild(menu_, kMenuZ);
    menu_->setPlayFormStatus();
    menu_->showLevelNameAni();
}

// Without an opening story the hero is built inside init(); with one, only when continueGame()
// runs.
void PlayForm::beginStory() {
    if (openingStoryId_ < 0) {
        initRole();
        return;
    }
    // The phase is set before the story starts because continueGame() reads it to choose the next
    // step.
    storyPhase_ = kOpeningStory;
    storySystem(openingStoryId_);
}

void PlayForm::initRole() {
    // storyPhase_ stays at the opening story until another story replaces it, so a repeated
    // continue notice can come back here; this check prevents a second hero.
    if (hero_ != nullptr) {
        return;
    }
    hero_ = RoleControl::createPlayerWithMap(map_);
    if (hero_ == nullptr) {
        QEL_LOGE("PlayForm: the hero could not be built");
        return;
    }
    map_->addChildforRole(hero_);
    hero_->setScale(kHeroScale);
    // applySettlement() could not stop the scrolling for a hero who did not exist yet, so a hero
    // built after the end gets it here.
    if (levelEnded_) {
        hero_->setMapScrollStop(true);
    }
    const Player& p = *EntityMgr::currentPlayer();
    for (const int skill : p.equippedSkills) {
        // -1 marks a skill slot with nothing equipped.
        if (skill == -1) {
            continue;
        }
        const rapidjson::Value* const row = ConfigDataCenter::rowAt(tables().skillItems(), skill);
        if (row == nullptr) {
            QEL_LOGE("TblSkill: no row %d; its skeletons are not preloaded", skill);
            continue;
        }
        const std::string files = config::readStr(row, cols::TblSkill::EffectAniFile, "NA");
        if (files == "NA") {
            continue;
        }
        std::vector<std::string> stems;
        // One cell may name several skeletons, one per line: "a\nb" loads a and then b. Empty
        // pieces are skipped below.
        qel::QelString::split(stems, files, "\n", true);
        for (const std::string& stem : stems) {
            if (!stem.empty()) {
                SpineCache::instance()->AddDataByStem(stem);
            }
        }
    }
}

// --- per frame ----------------------------------------------------------------------------------

void PlayForm::update(float dt) {
    autoHuifuFunc(dt);
    rageTick(dt);
}

// Each full period makes one random draw against the chance property; a hit heals a fixed share of
// the maximum blood. The timer stands still until the hero exists.
void PlayForm::autoHuifuFunc(float dt) {
    if (hero_ == nullptr) {
        return;
    }
    regenerationTimer_ += dt;
    if (!qel::periodReached(regenerationTimer_, kRegenerationPeriod)) {
        return;
    }
    // The timer restarts from zero, so the time by which a frame overshot the period is dropped
    // and a long frame gives one draw, not several.
    regenerationTimer_ = 0.0f;
    const std::vector<float>& property = EntityMgr::currentPlayer()->totalProperty;
    if (play::chanceBelow(play::drawUniform(), propertyOf(property, kRegenerationChanceProperty))) {
        hero_->addBloodCallFunc(kRegenerationShare * propertyOf(property, logic::kPropMaxBlood), 1);
    }
}

void PlayForm::rageTick(float dt) {
    // While ticking is off the timer keeps its value, so a part-filled period carries on when
    // ticking returns.
    if (!rageTicking_) {
        return;
    }
    rageTimer_ += dt;
    if (!qel::periodReached(rageTimer_, ragePeriod_)) {
        return;
    }
    rageTimer_ = 0.0f;
    // Without a HUD the tick is lost, because the rage value is raised through the menu.
    if (menu_ != nullptr) {
        menu_->addAngryValue(kRageTick);
    }
}

// --- stories ------------------------------------------------------------------------------------

void PlayForm::beforeStory() {
    const Player* const p = EntityMgr::currentPlayer();
    if (p == nullptr || p->gameModel != play::kModelMain) {
        return;
    }
    // The phase changes even when the level has no such story; storySystem() then returns at once
    // and posts nothing. For this phase continueGame() has nothing to do, as the hero is already
    // past the opening step.
    storyPhase_ = kStrongEnemyStory;
    storySystem(strongEnemyStoryId_);
}

void PlayForm::storySystem(int id) {
    if (id < 0) {
        return;
    }
    // The story screen is not part of this build: the story counts as shown and closed at the
    // next frame, as the screen's close would report it.
    QEL_LOGI("PlayForm: story %d (no story screen; the battle goes on)", id);
    // Posting from a timer lets the caller, which may still be inside init() or killAllMonster(),
    // finish before continueGame() runs.
    scheduleOnce([](float) { notify::post(NOTIFY_CONTINUEGAME); }, 0.0f, "storyClosed");
}

// Repeated notices change nothing more: initRole() stops at an existing hero and
// showJiesuanLogic() at settled_.
void PlayForm::continueGame() {
    switch (storyPhase_) {
        case kOpeningStory:
            initRole();
            break;
        case kClosingStory:
            showJiesuanLogic();
            break;
        default:
            break;
    }
}

// --- end of the level ---------------------------------------------------------------------------

void PlayForm::killAllMonster() {
    if (levelEnded_) {
        QEL_LOGI("PlayForm: the level has already ended; a second end is ignored");
        return;
    }
    if (givenUp_) {
        QEL_LOGI("PlayForm: the last wave fell after the run was given up; no victory");
        return;
    }
    if (hero_ != nullptr && hero_->isDead()) {
        // Logged only the first time, as this branch can be reached again while the hero is still
        // down.
        if (!endWaiting_) {
            QEL_LOGI("PlayForm: the last wave fell while the hero is down; the end waits for a revive");
        }
        endWaiting_ = true;
        return;
    }
    endWaiting_ = false;
    // From here giveUpLevel() refuses, even while the closing story is still open and nothing has
    // been settled.
    levelEnded_ = true;
    const Player* const p = EntityMgr::currentPlayer();
    if (p == nullptr) {
        return;
    }
    if (p->gameModel != play::kModelMain) {
        showJiesuanLogic_Copy();
        return;
    }
    if (closingStoryId_ >= 0) {
        // The settlement waits for the story: continueGame() calls showJiesuanLogic() once it sees
        // this phase.
        storyPhase_ = kClosingStory;
        storySystem(closingStoryId_);
        return;
    }
    showJiesuanLogic();
}

// Goes through killAllMonster() again with all its checks, so a run given up while the hero was
// down does not turn into a victory.
void PlayForm::heroRevived() {
    if (endWaiting_) {
        killAllMonster();
    }
}

bool PlayForm::giveUpLevel(Player& player) {
    PlayForm* const form = getInstance();
    // A won level cannot be given up. This comes before giveUpRun(), so a refusal leaves the
    // player's run untouched.
    if (form != nullptr && form->levelEnded_) {
        QEL_LOGW("PlayForm: the level was won; it is not given up");
        return false;
    }
    play::giveUpRun(player);
    // With no live battle form there are no flags to set; the run itself is already given up.
    if (form == nullptr) {
        return true;
    }
    // Drops a victory that was waiting for a revive.
    form->endWaiting_ = false;
    form->givenUp_ = true;
    // A closing story still to close settles nothing either.
    form->settled_ = true;
    return true;
}

void PlayForm::leaveUnplayableLevel() {
    Player* const p = EntityMgr::currentPlayer();
    // givenUp_ also keeps a second call from scheduling the way out again.
    if (p == nullptr || givenUp_) {
        return;
    }
    giveUpLevel(*p);
    // With a delay of 0 the transition starts at the next timer step, and the scene changes
    // kTransitionSeconds after that.
    leaveForScene(play::sceneAfterGiveUp(p->gameModel), 0.0f);
}

void PlayForm::showJiesuanLogic() {
    Player* const p = EntityMgr::currentPlayer();
    if (p == nullptr || settled_) {
        return;
    }
    // Raised before the settlement is worked out, so a call arriving during it or after it returns
    // early. Both settlement methods share this flag.
    settled_ = true;
    applySettlement(play::LevelSettlement(*p).showJiesuanLogic());
}

void PlayForm::showJiesuanLogic_Copy() {
    Player* const p = EntityMgr::currentPlayer();
    if (p == nullptr || settled_) {
        return;
    }
    settled_ = true;
    applySettlement(play::LevelSettlement(*p).showJiesuanLogic_Copy(battleStartTime_));
}

// Shows what the settlement decided. Unlock tips and the chest and gold animation belong to a
// settled main-story level, the flying experience orb to kModelJY; the next step is scheduled in
// every case, whether or not an animation played.
void PlayForm::applySettlement(const play::Settlement& settlement) {
    if (hero_ != nullptr) {
        hero_->setMapScrollStop(true);
    }
    if (settlement.model == play::kModelMain && settlement.settled) {
        if (!settlement.unlockTips.empty()) {
            UIFactory::instance()->showUnLockTipForm(false, settlement.unlockTips);
        }
        if (menu_ != nullptr) {
            menu_->showBaoxiangAndGoldAni(settlement.chestType, settlement.gold.total, settlement.gold.bonus);
        }
    }
    if (settlement.model == play::kModelJY) {
        // Stored first because getHeroEXPAni() takes the amount from the field.
        expShown_ = settlement.expShown;
        getHeroEXPAni();
    }
    const play::NextStep next = settlement.next;
    if (next.kind == play::NextKind::ResultScreen) {
        scheduleOnce([](float) { openResultScreen(); }, next.delay, "resultScreen");
        return;
    }
    leaveForScene(next.scene, next.delay);
}

// Two timers in a row: after the delay the transition begins, and kTransitionSeconds later the
// scene is switched. Both are scheduled on this form, so it has to stay alive until the second one
// fires.
void PlayForm::leaveForScene(int scene, float delay) {
    scheduleOnce(
        [this, scene](float) {
            SceneManager::instance()->exChangeSceneAnimation_out();
            scheduleOnce([scene](float) { SceneManager::instance()->onStatusChanged(scene); },
                         play::kTransitionSeconds, "nextScene");
        },
        delay, "transitionOut");
}

void PlayForm::openResultScreen() { play::showVictoryResult(); }

void PlayForm::getHeroEXPAni() {
    if (hero_ == nullptr) {
        return;
    }
    // The orb flies to a point fixed at the start, so the hero is stopped first to keep him under
    // it.
    hero_->pauseMove();
    engine::Sprite* const orb = engine::Sprite::create(kExpOrbImage);
    if (orb == nullptr) {
        // Without the orb image the experience is shown straight away, so the player still sees
        // the amount.
        hero_->showEXPAni(expShown_);
        return;
    }
    orb->setPosition(engine::Vec2(getWindowSize().width * 0.5f, kExpOrbY));
    addChild(orb, kExpOrbZ);
    // The hero's position is relative to his parent, while the orb is a child of this form, so it
    // is converted to world coordinates first. A hero at world (300, 200) gives the orb the target
    // (300, 270).
    const engine::Vec2 heroAt = hero_->getParent() != nullptr
                                    ? hero_->getParent()->convertToWorldSpace(hero_->getPosition())
                                    : hero_->getPosition();
    const int shown = expShown_;
    RoleControl* const hero = hero_;
    // The steps run in order: the experience appears when the orb arrives, and then the orb
    // removes itself.
    orb->runAction(engine::Sequence::create(
        engine::MoveTo::create(kExpOrbMove, heroAt + engine::Vec2(0.0f, kExpOrbAboveHero)),
        engine::CallFunc::create([hero, shown] { hero->showEXPAni(shown); }), engine::RemoveSelf::create()));
}

std::string PlayForm::convertBoxInfo(int type, int id, int count) { return Battle::rewardString(type, id, count); }

// --- a monster's skill caption ------------------------------------------------------------------

void PlayForm::showBossSkillName(const std::string& image, const std::vector<std::string>& effects) {
    engine::Sprite* const caption = engine::Sprite::create(image);
    if (caption == nullptr) {
        QEL_LOGE("PlayForm: no skill caption image %s", image.c_str());
        return;
    }
    caption->setPosition(engine::Vec2(getWindowSize().width * 0.5f, getWindowSize().height * 0.75f));
    addChild(caption, kBossCaptionZ);
    std::vector<engine::Sprite*> icons;
    float rowWidth = 0.0f;
    for (const std::string& entry : effects) {
        // Only the first number of an entry is used here, as the effect's row id; entries without
        // numbers are passed over.
        const std::vector<int> numbers = logic::intList(entry);
        if (numbers.empty()) {
            continue;
        }
        const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().tblBossSkill(), numbers.front());
        engine::Sprite* const icon =
            row != nullptr ? engine::Sprite::create(config::readStr(row, cols::TblBossSkill::NameImg)) : nullptr;
        // A missing row and a missing image are treated alike: the icon is left out before its
        // width is counted, so the row closes up without a hole.
        if (icon == nullptr) {
            QEL_LOGE("TblBossSkill: no icon for effect code %d", numbers.front());
            continue;
        }
        // The gap is added only between icons, so the first one adds just its width.
        rowWidth += (icons.empty() ? 0.0f : kBossIconGap) + icon->getContentSize().width;
        icons.push_back(icon);
    }
    // The left edge of the centred row. With a caption 200 wide, icons of 40 and 60 and, say, a
    // gap of 10, the row is 110 wide and x starts at 45; the icon centres fall at 65 and 125, and
    // the row ends at 155.
    float x = caption->getContentSize().width * 0.5f - rowWidth * 0.5f;
    for (engine::Sprite* const icon : icons) {
        const engine::Size size = icon->getContentSize();
        // Half the height is taken off, so the icons' top edges line up at kBossIconGap whatever
        // their sizes.
        icon->setPosition(engine::Vec2(x + size.width * 0.5f, kBossIconGap - size.height * 0.5f));
        caption->addChild(icon);
        x += size.width + kBossIconGap;
    }
    // The icons are children of the caption, so removing it takes them away too.
    caption->runAction(engine::Sequence::create(engine::DelayTime::create(kBossCaptionSeconds),
                                                engine::FadeOut::create(kBossCaptionFade),
                                                engine::RemoveSelf::create()));
}

// --- the hero -------------------------------------------------------------------------------------

void PlayForm::attackLogic() {
    if (hero_ != nullptr) {
        hero_->attackLogic();
    }
}

// --- pausing --------------------------------------------------------------------------------------

void PlayForm::pauseGame(const PauseOwner owner) {
    // The network has a hold of its own, so a connection coming back does not release a pause
    // taken by the back key, or the reverse.
    if (owner == kNetworkPause) {
        networkPause_.take();
        return;
    }
    // While the log-out question is open it takes the pause itself, and backKeyPause_ is left
    // alone.
    if (DialogBase* const question = logoutQuestion()) {
        question->holdBattlePause();
        return;
    }
    backKeyPause_.take();
}

void PlayForm::resumeGame(const PauseOwner owner) {
    if (owner == kNetworkPause) {
        networkPause_.release();
        return;
    }
    // The question may have opened or closed since the pause was taken, so which of the two holds
    // it is not known here; the open question's hold and backKeyPause_ are both released.
    if (DialogBase* const question = logoutQuestion()) {
        question->releaseBattlePause();
    }
    backKeyPause_.release();
}
