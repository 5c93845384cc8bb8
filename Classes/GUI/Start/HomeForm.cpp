/*
 * Builds the title screen and takes the player from login to the first game scene. Login results
 * come in as notifications, which the constructor maps to methods; a start press has to pass the
 * checks in onStartButtonClicked before it connects, and the arrival of the player data leads
 * through startGame to firstSceneFor. The story replay is a separate path: it shows curtain,
 * backdrop and story node together, then alternates between playing a segment and waiting for a
 * tap until the last segment ends or the story is skipped.
 */
#include "GUI/Start/HomeForm.h"

#include <algorithm>

#include "Common/QelLayout.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/UIButton.h"
#include "Engine/UIHelper.h"
#include "Engine/UILayout.h"
#include "Engine/UIText.h"
#include "GUI/FormKit.h"
#include "GUI/MessageBox.h"
#include "GUI/ModalBackdrop.h"
#include "GUI/Notifications.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Login.h"
#include "Logic/Player.h"
#include "SDK/SDKMgr.h"
#include "SDK/SDKTalkingData.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"

namespace {

// The buttons get z 254 inside the layout and still lie below the curtain at 2, because local z
// order ranks siblings only and the layout as a whole sits at 1.
constexpr int kLayoutZ = 1;
constexpr int kCurtainZ = 2;
constexpr int kBackdropZ = 3;
constexpr int kTapSurfaceZ = 3;  // with the backdrop, above it
constexpr int kStoryZ = 4;

// Null when there is no player model as well as when the player has no login, so callers test one
// pointer for both.
Login* loginService() {
    Player* const player = EntityMgr::currentPlayer();
    return player != nullptr ? player->getLogin() : nullptr;
}

engine::Node* seek(engine::Node* root, const char* name) { return formkit::findNode(root, name, HomeForm::kLayout); }

// One cycle lasts in + stay + out, so 1, 1.5 and 1 give 3.5 s. It begins with the fade-in, which
// shows only on a node that is transparent at the start.
void blinkForever(engine::Node* node, float in, float stay, float out) {
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(in), engine::DelayTime::create(stay), engine::FadeOut::create(out))));
}

}  // namespace

HomeForm::HomeForm() : Form(kWindowId) {
    // Done before init loads the layout and the cover, so that unused textures can go before new
    // ones come in.
    SceneManager::instance()->removeUnusedTextures();
    observers_.observe(LOGIN_GIVEN_UP, [this] { giveStartBack(); });
    observers_.observe(LOGIN_REFUSED, [this] { onLoginRefused(); });
    observers_.observe(LOGIN_USER_ID_ARRIVED, [this](const std::string& userId) { showPlayerId(userId); });
    observers_.observe(LOGIN_NOTICES_ARRIVED, [this] {
        if (const Login* const login = loginService()) {
            showAnnouncement(login->getIsNotice(), login->getNoticeText());
        }
    });
    // The player data arrived: the game starts.
    observers_.observe(WINDOW_DATA_ARRIVED, [this](const WindowData& data) {
        // The notification carries the window it is meant for; data for another window must not
        // start the game.
        if (data.windowId == kWindowId) {
            startGame();
        }
    });
}

HomeForm* HomeForm::getOpen() {
    // Asked first, so that a call made while there is no UI manager ends in null without reaching
    // instance().
    if (!UIManager::hasInstance()) {
        return nullptr;
    }
    return dynamic_cast<HomeForm*>(UIManager::instance()->findForm(kWindowId));
}

// Only a failing base class or a missing layout stops the screen. A widget missing from the layout
// just leaves its pointer null, which is why the later methods test theirs.
bool HomeForm::init() {
    if (!Form::init()) {
        return false;
    }
    engine::Node* const layout = loadLayout(kLayout);
    if (layout == nullptr) {
        return false;
    }
    layout->setLocalZOrder(kLayoutZ);
    const engine::Size window = getWindowSize();

    if (mySpine* const cover = SpineCache::instance()->AddSpineAni(kCoverJson, kCoverAtlas)) {
        cover->setName("cover");
        cover->setPosition(window.width / 2.f, window.height / 2.f);
        cover->setScale(QEL_SCALE_X, QEL_SCALE_Y);
        layout->addChild(cover);
        // Track 0 with looping on, so the cover keeps moving for as long as the screen is open.
        cover->setAnimation(0, "fengmian", true);
    }

    startButton_ = dynamic_cast<engine::ui::Button*>(seek(layout, "Button_start"));
    if (startButton_ != nullptr) {
        QelLayout::setRelativePos(startButton_, startButton_->getPosition(), QEL_ALIGN_LEFT_BOTTOM, QEL_SCALE_NONE);
        formkit::bindButton(startButton_, [this] { onStartButtonClicked(); });
        startButton_->setLocalZOrder(kButtonZ);
        // Transparent first, because blinkForever opens with a fade-in.
        startButton_->setOpacity(0);
        blinkForever(startButton_, 1.f, 1.5f, 1.f);
    }
    if (engine::Node* const replay = seek(layout, "Button_replay")) {
        formkit::bindButton(replay, [this] { onReplayButtonClicked(); });
        replay->setLocalZOrder(kButtonZ);
    }
    if (engine::Node* const announcement = seek(layout, "Button_announcement")) {
        formkit::bindButton(announcement, [this] { onAnnouncementButtonClicked(); });
        announcement->setLocalZOrder(kButtonZ);
    }
    if (engine::Node* const test = seek(layout, "Button_test")) {
        // The test button is never shown, so it is never pressed and has no action.
        formkit::scalePosition(test);
        test->setLocalZOrder(kButtonZ);
        test->setVisible(false);
    }

    if (getBackdrop() != nullptr) {
        getBackdrop()->setLocalZOrder(kBackdropZ);
        getBackdrop()->setVisible(false);
    }
    // After the backdrop's move, so that the surface lies above it.
    tapSurface_ = makeTapSurface(this, kTapSurfaceZ, [this] { onNextButtonClicked(); });
    showTipAni(false);

    playerIdText_ = seek(layout, "Text_id");
    if (playerIdText_ != nullptr) {
        playerIdText_->setLocalZOrder(kButtonZ);
        playerIdText_->setVisible(false);
    }

    if (engine::ui::Layout* const curtain = engine::ui::Layout::create()) {
        curtain->setName("Panel_curtain");
        curtain->setContentSize(window);
        curtain->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
        curtain->setBackGroundColor(engine::Color3B(0, 0, 0));
        curtain->setBackGroundColorOpacity(255);
        // Takes touches so that taps during the replay end at the curtain and do not reach the
        // layout's buttons behind it.
        curtain->setTouchEnabled(true);
        curtain->setVisible(false);
        addChild(curtain, kCurtainZ);
        curtain_ = curtain;
    }

    SpineCache::instance()->AddData(kHeroJson, kHeroAtlas);
    const Player* const player = EntityMgr::currentPlayer();
    // Without a player model, level 1 is reported.
    SDKTalkingData::instance()->initTD(player != nullptr ? player->level : 1);
    SoundManage::instance()->playSound("music_logo");
    return true;
}

void HomeForm::onEnter() {
    Form::onEnter();
    const Login* const login = loginService();
    if (login == nullptr || !login->hasWebLoginAnswer()) {
        LoginGame();
    }
}

// --- login road -----------------------------------------------------------------------------

void HomeForm::LoginGame() { SDKMgr::instance()->Login(); }

void HomeForm::showPlayerId(const std::string& text) {
    formkit::setText(playerIdText_, "ID:" + text);
}

void HomeForm::showAnnouncement(int noticeType, const std::string& text) {
    announcement_ = text;
    QEL_LOGI("HomeForm: announcement on tab %d (%zu bytes); the announcement screen is not part of this build",
             noticeType, text.size());
}

// The checks run from the earliest obstacle to the latest, and each one that fails ends the press,
// so onConnectServer runs only with a web login answer, version state 0 and an account that is not
// frozen.
void HomeForm::onStartButtonClicked() {
    Login* const login = loginService();
    if (login == nullptr || !login->hasWebLoginAnswer()) {
        LoginGame();
        return;
    }
    if (login->getVersion() != 0) {
        showMessageBoxID(textid::Dialog50);
        return;
    }
    if (login->isAccountFrozen()) {
        login->showFreezeAccountNumberPanel();
        return;
    }
    // Opened before the connection attempt. If the attempt starts, the waiting form stays up and
    // the button stays off until giveStartBack; if it fails at once, only the form has to be
    // closed, as the button was not yet switched off.
    UIFactory::instance()->showWaitingForm();
    if (login->onConnectServer()) {
        if (startButton_ != nullptr) {
            startButton_->setTouchEnabled(false);
        }
        return;
    }
    UIFactory::instance()->hideWaitingForm();
}

void HomeForm::onLoginRefused() {
    // The waiting form is closed first, so that the message does not compete with it.
    giveStartBack();
    showMessageBoxID(kLoginRefusedText);
}

// Reverses both effects of a successful start press; the refusal and the given-up login share it.
void HomeForm::giveStartBack() {
    UIFactory::instance()->hideWaitingForm();
    if (startButton_ != nullptr) {
        startButton_->setTouchEnabled(true);
    }
}

void HomeForm::startGame() {
    SceneManager::instance()->exChangeSceneAnimation_out();
    // The delay runs as an action of this form. The player is looked up when the delay is over,
    // not captured before it, so a model that has gone in the meantime is noticed.
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay), engine::CallFunc::create([] {
        Player* const player = EntityMgr::currentPlayer();
        if (player == nullptr) {
            QEL_LOGE("HomeForm: no player model to start the game with");
            return;
        }
        SceneManager::instance()->onStatusChanged(firstSceneFor(*player));
    })));
}

// Needs a player with a battle model. Chapter progress is tested first and wins over the rest
// flag: chapter 3 gives SCENE_SELECT even with restGuideFlag set, and only chapter 0 or less looks
// at the flag.
ESceneID HomeForm::firstSceneFor(Player& player) {
    Battle* const battle = player.getBattle();
    const int chapter = battle->getCurrGameChapter();
    if (chapter > 0) {
        player.townEntryAfterLogin = true;
        return SCENE_SELECT;
    }
    if (player.restGuideFlag) {
        player.restLevelId = 0;
        player.nextLevelId = 2;
        return SCENE_REST;
    }
    // Level indexes start at 1 here: a saved level of 0 becomes 1, while a saved 4 stays 4.
    player.nextLevelId = std::max(1, battle->getInChapterSaveLevelId(chapter));
    return SCENE_PLAY;
}

// --- buttons and the story replay -----------------------------------------------------------

void HomeForm::onAnnouncementButtonClicked() {
    if (Login* const login = loginService()) {
        login->showAnnouncement();
    }
}

void HomeForm::onReplayButtonClicked() {
    // A skipped or finished replay leaves the index at a later segment, so each replay has to go
    // back to the first.
    story_.setIndex(0);
    if (getBackdrop() != nullptr) {
        getBackdrop()->setVisible(true);
    }
    if (curtain_ != nullptr) {
        curtain_->setVisible(true);
    }
    showStoryAni();
}

void HomeForm::showStoryAni() {
    if (!story_.load(this, kStoryZ, [this] { onSkillButtonClicked(); })) {
        // The replay button has already shown backdrop and curtain; without a story they must go
        // again, or the title screen would stay covered.
        setStoryShown(false);
        return;
    }
    // The end of a replay hides this node, so the next one has to show it again.
    story_.getNode()->setVisible(true);
    setWaitingForTap(hint_, this, tapSurface_, false);
    playStoryAni();
}

void HomeForm::playStoryAni() {
    story_.playNext(this, [this] { AnimationMovementEventListener(); });
}

// Runs at the end of each segment: it either arms the tap surface, whose tap plays the next
// segment, or closes the replay after the last one.
void HomeForm::AnimationMovementEventListener() {
    if (!story_.isLastSegmentDone()) {
        setWaitingForTap(hint_, this, tapSurface_, true);
        return;
    }
    setStoryShown(false);
}

void HomeForm::onSkillButtonClicked() {
    // The running segment is stopped first; the index then moves past the last segment, so the
    // story counts as over until the next replay sets it to 0.
    story_.stop(this);
    story_.setIndex(StorySegments::kSegmentCount);
    setStoryShown(false);
}

void HomeForm::onNextButtonClicked() {
    // Disarmed before the segment starts, so that a second tap cannot start another one on top of
    // it.
    setWaitingForTap(hint_, this, tapSurface_, false);
    playStoryAni();
}

// The tap surface and its hint are switched off for either value, since waiting for a tap begins
// only when a segment has ended.
void HomeForm::setStoryShown(bool shown) {
    setWaitingForTap(hint_, this, tapSurface_, false);
    if (story_.getNode() != nullptr) {
        story_.getNode()->setVisible(shown);
    }
    if (getBackdrop() != nullptr) {
        getBackdrop()->setVisible(shown);
    }
    if (curtain_ != nullptr) {
        curtain_->setVisible(shown);
    }
}

HomeForm* UIFactory::showHomeForm() { return show<HomeForm>(); }
