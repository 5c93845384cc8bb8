/*
 * Ends a battle by showing one of three panels and leading on from it. init loads the layout and
 * calls initData, which picks the panel from win_ and the game model, and the matching set-up
 * method fills it and records it in shown_ for the opening and closing animations. A chest tap and
 * a backdrop tap both go through closing_, so whichever comes first is the one exit taken. What
 * follows, the chest screen or the hero's return, is handed to closeScreen as a callback.
 */
#include "GUI/Play/GameOverForm.h"

#include <string>

#include "Common/QelActions.h"
#include "Common/QelLayout.h"
#include "Engine/Log.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "GUI/Notifications.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GUI/Play/VictoryScreens.h"
#include "GUI/UIFactory.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"

namespace {

const SkeletonAnimation kVictoryBanner{"res/spine/zhanyishengli.json", "res/spine/zhanyishengli.atlas", "zhanyishengli"};
const SkeletonAnimation kChest{"res/spine/baoxiang_min.json", "res/spine/baoxiang_min.atlas", "baoxiang_min"};
const SkeletonAnimation kDefeatBanner{"res/spine/zhanyishibai.json", "res/spine/zhanyishibai.atlas", "zhanyishibai"};


engine::ui::Widget* findWidget(engine::Node* parent, const std::string& name) {
    return formkit::find<engine::ui::Widget>(parent, name, GameOverForm::kLayout);
}

// The skeleton playing its animation, added to `parent` at `at`; nothing (logged) when it cannot be made.
void addSkeleton(engine::Node* parent, const SkeletonAnimation& skeleton, const engine::Vec2& at, bool loop) {
    if (parent == nullptr) {
        return;
    }
    // The banners pass loop as false and play once, while the chests pass true and keep moving
    // until one is picked.
    mySpine* const node = SpineCache::instance()->AddSpineAni(skeleton, loop);
    if (node == nullptr) {
        return;
    }
    node->setPosition(at);
    parent->addChild(node);
}

}  // namespace

GameOverForm* UIFactory::showGameOverForm(bool win) { return show<GameOverForm>(win); }

GameOverForm::GameOverForm(bool win) : Form(kWindowId), win_(win) {}

bool GameOverForm::init() {
    if (initWithLayout(kLayout) == nullptr) {
        return false;
    }
    initData();
    // Has to follow initData, which sets shown_ to the panel being animated.
    qel::QelActions::BulgeNode(shown_, 0.f, 1.0f);
    return true;
}

void GameOverForm::initData() {
    const Player* const player = EntityMgr::currentPlayer();
    // Without a player the result is laid out as for the main chapters.
    gameModel_ = player != nullptr ? player->gameModel : play::kModelMain;
    engine::Node* const root = getRootNode();
    backdrop_ = findWidget(root, "Panel_geceng");
    if (backdrop_ != nullptr) {
        backdrop_->setScale(QEL_SCALE_X, QEL_SCALE_Y);
    }
    formkit::bindButton(backdrop_, [this] { onCloseButtonClicked(); });
    success_ = findWidget(root, "Panel_success");
    fail_ = findWidget(root, "Panel_fail");
    successCopy_ = findWidget(root, "Panel_success_copy");
    // All three panels are positioned and bound here, although just one of them becomes visible
    // below.
    for (engine::ui::Widget* const panel : {success_, fail_, successCopy_}) {
        formkit::scalePosition(panel);
        bindBattleInfo(panel);
    }
    // Exactly one panel is shown: a defeat gives fail_, a main chapter win success_, any other win
    // successCopy_. The backdrop goes with the defeat, so a victory can be left by a chest but not
    // by tapping beside it.
    const bool mainChapters = gameModel_ == play::kModelMain;
    formkit::showNode(backdrop_, !win_);
    formkit::showNode(fail_, !win_);
    formkit::showNode(success_, win_ && mainChapters);
    formkit::showNode(successCopy_, win_ && !mainChapters);
    if (!win_) {
        setUpDefeat();
    } else if (mainChapters) {
        setUpVictory(success_, kMainChapterChests);
    } else {
        setUpVictory(successCopy_, 1);
    }
}

void GameOverForm::bindBattleInfo(engine::ui::Widget* panel) {
    if (panel == nullptr) {
        return;
    }
    engine::ui::Widget* const button = findWidget(panel, "Button_battleInfo");
    formkit::bindTap(button, [this, button] { onBattleInfoButtonClicked(button); });
}

void GameOverForm::setUpVictory(engine::ui::Widget* panel, int chestCount) {
    // Recorded even when the panel is null, so shown_ then stays null as well.
    shown_ = panel;
    if (panel == nullptr) {
        return;
    }
    addSkeleton(findWidget(panel, "Panel_title"), kVictoryBanner, engine::Vec2(), false);
    // Chest panels are named from 1: a count of 3 looks up "Panel_1" to "Panel_3", and one the
    // layout lacks is skipped.
    for (int i = 1; i <= chestCount; ++i) {
        engine::ui::Widget* const chest = findWidget(panel, "Panel_" + std::to_string(i));
        if (chest == nullptr) {
            continue;
        }
        const engine::Size size = chest->getContentSize();
        // Half the panel's size puts the skeleton at its middle: a 200 x 100 panel gives (100,
        // 50).
        addSkeleton(chest, kChest, engine::Vec2(size.width / 2.f, size.height / 2.f), true);
        // A chest enters chests_ only if its tap was bound, so the list holds exactly the ones a
        // pick has to switch off.
        if (formkit::bindTap(chest, [this, chest] { onSelectButtonClicked(chest); })) {
            chests_.push_back(chest);
        }
    }
}

void GameOverForm::setUpDefeat() {
    shown_ = fail_;
    addSkeleton(findWidget(fail_, "Panel_title"), kDefeatBanner, engine::Vec2(), false);
}

void GameOverForm::onSelectButtonClicked(engine::ui::Widget* chest) {
    if (closing_) {
        return;
    }
    // Set before anything else, so a second tap handled while the screen closes returns above.
    closing_ = true;
    // Every chest stops taking touches, not just the tapped one: the screen closes once.
    for (engine::ui::Widget* const each : chests_) {
        each->setTouchEnabled(false);
    }
    if (chest != nullptr) {
        chest->setScale(1.0f);
    }
    // The pick is recorded in the battle only for the main chapters; other game models leave
    // chestChosen as it was.
    if (gameModel_ == play::kModelMain) {
        if (Player* const player = EntityMgr::currentPlayer()) {
            player->getBattle()->chestChosen = true;
        }
    }
    formkit::closeScreen(this, shown_, [] { play::showVictoryChest(); });
    SoundManage::instance()->playSound("sound_box1");
}

void GameOverForm::onBattleInfoButtonClicked(engine::ui::Widget* button) {
    // closing_ is neither read nor set here, because the statistics open above this screen without
    // ending it.
    qel::QelActions::ButtonDelayAction(button, kBattleInfoBlockSeconds);
    UIFactory::instance()->showBattleInfoForm(win_);
}

void GameOverForm::onCloseButtonClicked() {
    if (closing_) {
        return;
    }
    closing_ = true;
    if (backdrop_ != nullptr) {
        // Puts back the scale initData gave the backdrop, which follows the screen and is not 1
        // like a chest's.
        backdrop_->setScale(QEL_SCALE_X, QEL_SCALE_Y);
        backdrop_->setTouchEnabled(false);
    }
    formkit::closeScreen(this, fail_, [] { notify::post(NOTIFY_HERODEADRETURN); });
}
