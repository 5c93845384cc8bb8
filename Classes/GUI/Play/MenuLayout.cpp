// The screen side of the HUD: binding "menu.csb", the layout of each hosting scene, the fold-out
// menu, the buttons that open other screens or leave a scene, the attention marks, the hero level,
// the level texts, the chest and gold of a cleared level and the tooltips of the bars and icons.
#include <algorithm>

#include "Common/QelActions.h"
#include "Common/QelLayout.h"
#include "Common/QelNumberText.h"
#include "Common/QelString.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/GameLevel.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/Scene.h"
#include "Engine/Log.h"
#include "Engine/ProgressTimer.h"
#include "Engine/Sprite.h"
#include "Engine/UIHelper.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UILoadingBar.h"
#include "Engine/UIText.h"
#include "Engine/UITimeline.h"
#include "GUI/FormKit.h"
#include "GUI/GameText.h"
#include "GUI/MessageBox.h"
#include "GUI/Play/GoldBarForm.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Play/Rules/ContinueQuestion.h"
#include "GUI/Play/Rules/RunExit.h"
#include "GUI/SceneBase.h"
#include "GUI/SceneHost.h"
#include "GUI/SmallForms.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Logic/Achieve.h"
#include "Logic/Battle.h"
#include "Logic/Bag.h"
#include "Logic/EntityMgr.h"
#include "Logic/Mail.h"
#include "Logic/Player.h"
#include "Logic/Rest.h"
#include "Logic/Role.h"
#include "SDK/SDKTalkingData.h"
#include "SceneManager.h"

namespace {

constexpr float kMarkPulseUp = 0.1f;
constexpr float kMarkPulseDown = 0.2f;
constexpr float kMarkPulseWait = 0.5f;
constexpr float kLevelNameDelay = 4.0f;
constexpr float kSceneSwitchDelay = 0.8f;
constexpr int kGoldAchievement = 4;
constexpr int kGoldAchievementTopLevel = 4;
// Spent points are clamped to this before they pick a price row, so an attribute with 95 points
// spent is priced by row 80.
constexpr int kAttrPointsCap = 80;
// The `locktype` of a head whose `price` column holds a hero level instead of a cost;
// `setGantanhaoImgVisible` unlocks these by comparing that column with the player's level.
constexpr int kHeadUnlockByLevel = 3;
constexpr const char* kCommonChestImage = "res/select/zhujiemian_diaoluo_baoxiang_2.png";
constexpr const char* kGoodChestImage = "res/select/zhujiemian_diaoluo_baoxiang_1.png";

// Tooltip kinds of the small tip.
enum TooltipKind : int {
    // These values go to `showSmallTipForm`. `MenuControl::kTipAutoBattle` continues the same
    // numbering with 5, so a new kind must not reuse that number.
    kTipBlood = 0,
    kTipRage = 1,
    kTipLantern = 2,
    kTipUp = 3,
    kTipDown = 4,
};

// Without a player the result is 0, which is also a real chapter number. Callers that must tell
// the two apart check the player themselves, as `setRestFormStatus` does.
int currentChapter() {
    Player* const player = EntityMgr::currentPlayer();
    return player != nullptr ? player->getBattle()->getCurrGameChapter() : 0;
}

// Forever: up to 1.2 in 0.1 s, back to 1.0 in 0.2 s, a 0.5 s rest.
void pulseForever(engine::Node* mark) {
    if (mark == nullptr) {
        return;
    }
    mark->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kMarkPulseUp, 1.2f), engine::ScaleTo::create(kMarkPulseDown, 1.0f),
        engine::DelayTime::create(kMarkPulseWait))));
}

// The row of the level being played: the main story's level row, or the copy row of the
// player's copy level in the other game models.
const rapidjson::Value* currentLevelRow(const Player& player, bool& copy) {
    // `copy` tells the caller which columns fit the returned row: `TblGameJYCopy` when it is true,
    // `TblGameLevelTable` when it is false. Reading the row with the other set would address the
    // wrong columns.
    copy = player.gameModel != 0;
    if (copy) {
        return ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblGameCopyLevel(player.gameModel), player.copyLevelId);
    }
    return play::levelRowById(SceneManager::instance()->getGameLevelTabelIndex());
}

const rapidjson::Value* partRow(int partId) {
    return ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblPart(), partId);
}

// Declared early because `refreshTanhao` calls it; the body stands in the second unnamed namespace
// further down, which is the same namespace within this source file.
void reachGoldAchievement(Player& player, const rapidjson::Value& row);

// A widget that shows a tooltip of `kind` with `text()` while it is held.
void bindTooltip(engine::Node* node, int kind, std::function<std::string()> text) {
    // Takes a plain node because most callers hold the result of `findNode`. A null node and a
    // node that is no widget both fail the cast, and then no tooltip is bound.
    auto* const widget = dynamic_cast<engine::ui::Widget*>(node);
    if (widget == nullptr) {
        return;
    }
    widget->setTouchEnabled(true);
    // `text` runs at the moment the touch begins, not when the tooltip is bound, so the numbers
    // shown are current. An empty function, as the lantern and the arrows pass, gives an empty
    // string. A moving finger leaves the tip open; lifting it or losing the touch closes it.
    widget->addTouchEventListener([kind, text = std::move(text)](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::Began) {
            UIFactory::instance()->showSmallTipForm(kind, text ? text() : std::string());
        } else if (type == engine::ui::TouchEventType::Ended || type == engine::ui::TouchEventType::Canceled) {
            MenuControl::closeTooltip();
        }
    });
}

// Opens the screen of a HUD button. Screens outside this build are logged.
void openScreen(int windowId) {
    // The button handlers capture just a window id and come here, so connecting another screen
    // means adding a case and leaves the bindings as they are.
    UIFactory* const factory = UIFactory::instance();
    switch (windowId) {
        case WINDOW_PAUSE:
            factory->showPauseForm();
            return;
        case WINDOW_SETTING:
            factory->showSettingForm();
            return;
        default:
            QEL_LOGE("HUD: the screen of window %d is not part of this build", windowId);
            return;
    }
}

}  // namespace

// `dynamic_cast` gives null both for a missing role and for one of another type, so either case
// returns the default view with `present` false and callers need no pointer check.
HudHeroView MenuControl::heroViewOfBattle() {
    const auto* const hero = dynamic_cast<const RoleControl*>(SceneManager::instance()->getGameRole());
    if (hero == nullptr) {
        return {};
    }
    return {true, hero->isPlaySkill(), hero->getRoleState()};
}

// --- Creation -----------------------------------------------------------------------------------

bool MenuControl::loadLayout() {
    // Runs before the other binding steps, since they search below `root_` and `jinengPanel_`. On
    // failure it returns before anything is attached, leaving `root_` null.
    root_ = engine::ui::LayoutLoader::createNode(kLayout);
    if (root_ == nullptr) {
        QEL_LOGE("HUD: %s could not be loaded", kLayout);
        return false;
    }
    addChild(root_, kLayoutZ);
    jinengPanel_ = formkit::findNode(root_, "Panel_jineng", kLayout);
    return true;
}

// Needs a loaded `root_`, which is dereferenced without a check when the timeline starts. Parents
// are looked up before their children, because several widget names occur more than once in the
// layout and the parent decides which one is found.
void MenuControl::bindLayoutWidgets() {
    // The portrait frame, the head and the level.
    frame_ = formkit::findNode(root_, "Image_bg", kLayout);
    if (frame_ != nullptr) {
        const engine::Vec2 at = frame_->getPosition();
        // Both axes use the horizontal scale, for the position as well as the size, so the frame
        // and the bars inside it keep their proportions. With a scale of 1.5 a frame at (100, 600)
        // moves to (150, 900) and grows by half in both directions.
        frame_->setPosition(engine::Vec2(at.x * QEL_SCALE_X, at.y * QEL_SCALE_X));
        frame_->setScale(QEL_SCALE_X);
    }
    headIcon_ = formkit::find<engine::ui::ImageView>(frame_, "Image_icon", kLayout);
    // The name "Image_gantanhao" is shared by four marks: this one under the frame, one on the
    // menu panel and one each on the achievement and mail buttons. Searching from `root_` instead
    // of the direct parent could return the wrong one.
    headMark_ = formkit::findNode(frame_, "Image_gantanhao", kLayout);
    heroLevelText_ = formkit::find<engine::ui::Text>(frame_, "Text_Level", kLayout);
    formkit::bindButton(headIcon_, [] { QEL_LOGE("HUD: the hero screen is not part of this build"); });
    formkit::bindButton(headMark_, [] { QEL_LOGE("HUD: the hero screen is not part of this build"); });
    pulseForever(headMark_);

    // The town's function buttons.
    selectPanel_ = formkit::findNode(root_, "Panel_select", kLayout);
    static constexpr int kFunctionWindows[4] = {WINDOW_BAG, WINDOW_SKILL, WINDOW_XINGZHOU, WINDOW_SHOP};
    for (int n = 1; n <= 4; ++n) {
        engine::Node* const button = formkit::findNode(selectPanel_, "Button_" + std::to_string(n), kLayout);
        if (button != nullptr) {
            // The tag is what `getNodeWorldPosition` and `getNodeSize` search for. "Button_1" gets
            // 10000 and opens the bag, "Button_4" gets 10003 and opens the shop; changing the base
            // or the order moves the guide's targets.
            button->setTag(kFunctionButtonTagBase + n);
            const int window = kFunctionWindows[n - 1];
            formkit::bindButton(button, [window] { openScreen(window); });
        }
    }
    skillMark_ = formkit::findNode(selectPanel_, "Image_gantanhao_jineng", kLayout);
    pulseForever(skillMark_);

    // The lantern and the status arrows.
    engine::Node* const lantern = formkit::findNode(jinengPanel_, "Image_lantern", kLayout);
    if (engine::Node* const light = formkit::findNode(lantern, "Image_light", kLayout)) {
        light->setLocalZOrder(-1);
        // The starting scale equals the one the loop ends on, so the first pass has no jump: from
        // 0.3 up to 1.2 in one second, then back to 0.3 in the next.
        light->setScale(0.3f);
        light->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(1.0f, 1.2f), engine::ScaleTo::create(1.0f, 0.3f))));
    }
    upArrow_ = formkit::findNode(jinengPanel_, "Image_up", kLayout);
    downArrow_ = formkit::findNode(jinengPanel_, "Image_down", kLayout);
    bindTooltip(lantern, kTipLantern, nullptr);
    bindTooltip(upArrow_, kTipUp, nullptr);
    bindTooltip(downArrow_, kTipDown, nullptr);

    // The pause button and the menu.
    pauseButton_ = formkit::findNode(root_, "Button_pause", kLayout);
    formkit::scalePosition(pauseButton_);
    formkit::bindButton(pauseButton_, [] { openScreen(WINDOW_PAUSE); });
    menuPanel_ = formkit::findNode(root_, "Panel_menu", kLayout);
    formkit::scalePosition(menuPanel_);
    menuBg_ = formkit::findNode(menuPanel_, "Image_menu_bg", kLayout);
    openButton_ = formkit::findNode(menuPanel_, "Button_open", kLayout);
    closeButton_ = formkit::findNode(menuPanel_, "Button_close", kLayout);
    menuMark_ = formkit::findNode(menuPanel_, "Image_gantanhao", kLayout);
    static constexpr const char* kMenuButtons[5] = {"Button_setting", "Button_chengjiu", "Button_paihangbang",
                                                    "Button_shizhuang", "Button_mail"};
    // Runs parallel to `kMenuButtons`: the same index names the button and its window. The order
    // is also fixed by the mark lookups below, which use indices 1 and 4, by `settingButton_`,
    // which is index 0, and by the target positions in `MenuOpen`.
    static constexpr int kMenuWindows[5] = {WINDOW_SETTING, WINDOW_CHENGJIU, WINDOW_RANK, WINDOW_SHIZHUANG, WINDOW_MAIL};
    for (std::size_t i = 0; i < menuButtons_.size(); ++i) {
        engine::Node* const button = formkit::findNode(menuPanel_, kMenuButtons[i], kLayout);
        menuButtons_[i] = button;
        if (button != nullptr) {
            // The buttons start transparent and stacked on the open button, the same state
            // `MenuClose` brings them back to, so the first unfolding looks like later ones.
            button->setOpacity(0);
            if (openButton_ != nullptr) {
                button->setPosition(openButton_->getPosition());
            }
            const int window = kMenuWindows[i];
            formkit::bindButton(button, [window] { openScreen(window); });
        }
    }
    settingButton_ = menuButtons_[0];
    achieveMark_ = formkit::findNode(menuButtons_[1], "Image_gantanhao", kLayout);
    mailMark_ = formkit::findNode(menuButtons_[4], "Image_gantanhao", kLayout);
    pulseForever(menuMark_);
    pulseForever(achieveMark_);
    pulseForever(mailMark_);
    // Together with `menuReady_` starting as true, this makes the folded menu the initial state:
    // the open button is in place and the close button and background are hidden.
    formkit::showNode(menuBg_, false);
    formkit::showNode(closeButton_, false);
    formkit::bindButton(openButton_, [this] { MenuOpen(); });
    formkit::bindButton(closeButton_, [this] { MenuClose(kMenuCloseSeconds); });

    // The leave buttons.
    goButton_ = formkit::findNode(root_, "Button_go", kLayout);
    backButton_ = formkit::findNode(root_, "Button_back", kLayout);
    huichengButton_ = formkit::findNode(root_, "Button_huicheng", kLayout);
    // The three leave buttons stay hidden until a scene's layout call picks the ones it needs, so
    // a HUD that has not been given a layout offers no way out of the scene.
    for (engine::Node* const button : {goButton_, backButton_, huichengButton_}) {
        formkit::scalePosition(button);
        formkit::showNode(button, false);
    }
    formkit::bindButton(goButton_, [this] { onGoButtonClicked(); });
    formkit::bindButton(backButton_, [this] { onBackButtonClicked(); });
    formkit::bindButton(huichengButton_, [this] {
        showMessageBoxID(textid::Dialog27, AlertHandler(this, &MenuControl::onGiveupBtnCallBack), MT_YESNO);
    });

    // The bars and the ultimate.
    bloodBar_ = formkit::find<engine::ui::LoadingBar>(frame_, "LoadingBar_xue", kLayout);
    angryBar_ = formkit::find<engine::ui::LoadingBar>(frame_, "LoadingBar_angry", kLayout);
    levelBar_ = formkit::find<engine::ui::LoadingBar>(formkit::findNode(frame_, "Image_Levelbg", kLayout),
                                                      "LoadingBar_level", kLayout);
    // Has to follow the lookup of `bloodBar_` above, as it fills that bar with the blood the
    // player brings into this scene.
    if (Player* const player = EntityMgr::currentPlayer()) {
        setBloodStatus(player->curBlood);
    }
    bindTooltip(bloodBar_, kTipBlood, [] {
        Player* const player = EntityMgr::currentPlayer();
        if (player == nullptr) {
            return std::string();
        }
        // Entry 0 of the total properties is the maximum HP; an empty list counts as 0. The casts
        // cut off fractions, so 87.6 of 120 reads "87/120".
        const float maximum = player->totalProperty.empty() ? 0.f : player->totalProperty[0];
        return std::to_string(static_cast<int>(player->curBlood)) + "/" + std::to_string(static_cast<int>(maximum));
    });
    // Captures `this` so that `totalNuqi_` is read at the touch; a maximum recalculated after the
    // binding is shown without binding again.
    bindTooltip(angryBar_, kTipRage, [this] {
        Player* const player = EntityMgr::currentPlayer();
        return player != nullptr ? qel::QelString::float2String(player->rage) + "/" + qel::QelString::float2String(totalNuqi_)
                                 : std::string();
    });
    aoyiButton_ = formkit::find<engine::ui::Widget>(frame_, "Button_aoyi", kLayout);
    formkit::showNode(aoyiButton_, false);
    formkit::bindButton(aoyiButton_, [this] { onAoyiButtonClicked(); });

    // The level texts and the left panel.
    levelText_ = formkit::find<engine::ui::Text>(root_, "Text_level", kLayout);
    if (levelText_ != nullptr) {
        // Only the height is scaled here. The horizontal position depends on the width of the text
        // and is set by `refreshGameLevelText` once the string is known.
        levelText_->setPositionY(levelText_->getPositionY() * QEL_SCALE_Y);
    }
    leftPanel_ = formkit::findNode(root_, "Panel_left", kLayout);
    levelNameText_ = formkit::find<engine::ui::Text>(formkit::findNode(leftPanel_, "Image_levelname", kLayout), "Text_name", kLayout);
    engine::Node* const chest = formkit::findNode(leftPanel_, "Image_baoxiang", kLayout);
    chestIcons_[0] = formkit::find<engine::ui::ImageView>(chest, "Image_icon", kLayout);
    chestSumText_ = formkit::find<engine::ui::Text>(chest, "Text_sum", kLayout);
    engine::Node* const gold = formkit::findNode(leftPanel_, "Image_gold", kLayout);
    goldText_ = formkit::find<engine::ui::Text>(gold, "Text_gold", kLayout);
    goldPlusText_ = formkit::find<engine::ui::Text>(gold, "Text_gold_plus", kLayout);
    // The second chest picture sits in its own panel, apart from the counter.
    // `showBaoxiangAndGoldAni` gives both the same texture so they cannot show different kinds.
    chestIcons_[1] = formkit::find<engine::ui::ImageView>(formkit::findNode(leftPanel_, "Panel_baoxiang", kLayout),
                                                          "Image_icon", kLayout);

    // The masks over the whole screen.
    zhezhaoPanel_ = formkit::findNode(root_, "Panel_zhezhao", kLayout);
    aoyiOverlay_ = formkit::findNode(root_, "Panel_aoyizhezhao", kLayout);
    for (engine::Node* const panel : {zhezhaoPanel_, aoyiOverlay_}) {
        QelLayout::setRelativePos(panel, 0.f, 0.f, QEL_ALIGN_LEFT_BOTTOM, QEL_SCALE_BOTH);
        formkit::showNode(panel, false);
    }
    for (const char* const unused : {"Button_dengmi", "Button_jiushen", "Button_laojinyu"}) {
        formkit::showNode(formkit::findNode(root_, unused, kLayout), false);
    }

    // The layout's timeline.
    timeline_ = engine::ui::LayoutLoader::createTimeline(kLayout);
    if (timeline_ != nullptr) {
        root_->runAction(timeline_);
        // The animation started by `showBaoxiangAndGoldAni` raises "changecount" at the frame
        // where the totals should jump. With three chests owned, `chestCountShown_` is 2, so the
        // text goes from "X2" to "X3". The stored count is not changed, so a repeated event writes
        // the same number again. Gold is read from the player anew.
        timeline_->setFrameEventCallFunc([this](const std::string& event) {
            if (event == "changecount") {
                formkit::setText(chestSumText_, "X" + std::to_string(chestCountShown_ + 1));
                if (Player* const player = EntityMgr::currentPlayer()) {
                    formkit::setText(goldText_, std::to_string(player->gold));
                }
            }
        });
    }
}

void MenuControl::initMasksAndPortrait() {
    cookMask_ = makeMask(cookSlot_);
    if (cookMask_ != nullptr) {
        // The mask covers what is still missing: a progress of 30 leaves 70 percent covered, and
        // 100 uncovers the dish. The food slot and its progress must therefore be set before this
        // step.
        cookMask_->setPercentage(100.f - cookProgress_);
    }
    portraitHolder_ = engine::Node::create();
    if (portraitHolder_ != nullptr) {
        // The holder is a sibling of the layout with order 50 against the layout's 1, so a
        // portrait is drawn above the HUD. It stays hidden until a portrait needs it.
        portraitHolder_->setPosition(QelLayout::QelGetCenterXY());
        portraitHolder_->setScale(QelLayout::QelGegMinScale());
        portraitHolder_->setVisible(false);
        addChild(portraitHolder_, kPortraitZ);
    }
}

void MenuControl::createGoldBar() {
    GoldBarForm* const bar = GoldBarForm::create();
    // The scene this HUD is built for: it is current from its initialisation on, while the scene
    // it replaces still runs until the switch.
    engine::Scene* const scene = sceneHost().getCurrentScene();
    if (bar == nullptr || scene == nullptr) {
        return;
    }
    // The bar hangs on the scene and not on the HUD, so hiding or moving the HUD does not affect
    // it and `setGoldPanelVisual` has to switch it separately. `goldBar_` holds a counted
    // reference, which keeps the pointer valid even if the scene drops its child first.
    scene->addChild(bar, kGoldBarZ);
    goldBar_ = bar;
}

void MenuControl::requestMailOnce() {
    Player* const player = EntityMgr::currentPlayer();
    Mail* const mail = player != nullptr ? player->getMail() : nullptr;
    // Once the list is loaded, building another HUD for the next scene sends no further request.
    // `openWhenLoaded` is cleared first because this request serves the mail mark, not a player
    // who asked for the mail screen.
    if (mail != nullptr && !mail->listLoaded) {
        mail->openWhenLoaded = false;
        mail->reqMail();
    }
}

// --- Layouts per scene --------------------------------------------------------------------------

// In the order the scenes' calls list them.
struct MenuControl::SceneLayout {
    // The scene calls fill this struct by position with ten plain bools. Moving or inserting a
    // field would still compile and silently switch the wrong widgets, so the calls must be
    // changed together with the field order.
    bool selectPanel;
    bool skillPanel;
    bool pauseButton;
    bool menuPanel;
    bool goButton;
    bool backButton;
    bool homeButton;
    bool levelText;
    bool leftPanel;
    bool goldPanel;
};

void MenuControl::showSceneLayout(const SceneLayout& layout) {
    setSelectPanelVisual(layout.selectPanel);
    setJinengPanelVisual(layout.skillPanel);
    setPauseBtnVisual(layout.pauseButton);
    formkit::showNode(menuPanel_, layout.menuPanel);
    // The ultimate has no field in the layout: the fight's layout hides it too, and whatever shows
    // it must run after this call.
    formkit::showNode(aoyiButton_, false);
    formkit::showNode(goButton_, layout.goButton);
    formkit::showNode(backButton_, layout.backButton);
    formkit::showNode(huichengButton_, layout.homeButton);
    setGameLevelTextVisual(layout.levelText);
    setLeftPanelVisual(layout.leftPanel);
    setGoldPanelVisual(layout.goldPanel);
}

void MenuControl::setPlayFormStatus() {
    // Position by position: skill panel, level text and left panel are shown, the pause button
    // just outside chapter 0, and the rest is hidden. In chapter 0 the player therefore gets no
    // pause button.
    showSceneLayout({false, true, currentChapter() != 0, false, false, false, false, true, true, false});
    formkit::showNode(zhezhaoPanel_, true);
    initAutoAttack();
}

void MenuControl::setSelectFormStatus() {
    showSceneLayout({true, false, false, true, true, false, false, false, false, true});
}

void MenuControl::setRestFormStatus() {
    Player* const player = EntityMgr::currentPlayer();
    // The chest choice swaps the leave buttons. Before it, the back button alone is visible; after
    // it, the go and home buttons take its place, so the two ways out are not offered together.
    const bool chestChosen = player != nullptr && player->getBattle()->chestChosen;
    showSceneLayout({true, false, false, true, chestChosen, !chestChosen, chestChosen, false, false, true});
    // The full-screen mask covers the first rest of chapter 0 until guide item 3 is done. The
    // player test stands first because the later terms dereference it. In other rests the result
    // is false and the mask is hidden explicitly, whatever an earlier layout left.
    const bool firstRest = player != nullptr && currentChapter() == 0 && player->restLevelId == 0 &&
                           !player->getGameGuideItemStatus(kRestGuideItem);
    formkit::showNode(zhezhaoPanel_, firstRest);
}

void MenuControl::setWushenjieFormStatus() {
    showSceneLayout({true, false, false, true, false, false, false, false, false, false});
    formkit::showNode(zhezhaoPanel_, false);
}

void MenuControl::setSelectPanelVisual(bool visible) { formkit::showNode(selectPanel_, visible); }
void MenuControl::setJinengPanelVisual(bool visible) { formkit::showNode(jinengPanel_, visible); }
void MenuControl::setPauseBtnVisual(bool visible) { formkit::showNode(pauseButton_, visible); }
void MenuControl::setSettingBtnVisual(bool visible) { formkit::showNode(settingButton_, visible); }
void MenuControl::setGameLevelTextVisual(bool visible) { formkit::showNode(levelText_, visible); }
void MenuControl::setGoldPanelVisual(bool visible) { formkit::showNode(goldBar_.get(), visible); }
void MenuControl::setLeftPanelVisual(bool visible) { formkit::showNode(leftPanel_, visible); }

// --- Guide targets ------------------------------------------------------------------------------

engine::Vec2 MenuControl::getNodeWorldPosition(int tag) const {
    const engine::Node* const node = root_ != nullptr ? root_->findChildByTagRecursive(tag) : nullptr;
    if (node == nullptr || node->getParent() == nullptr) {
        return engine::Vec2();
    }
    // A node's position is relative to its parent, so the parent does the conversion; converting
    // with the node itself would add its own offset a second time.
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

engine::Size MenuControl::getNodeSize(int tag) const {
    const engine::Node* const node = root_ != nullptr ? root_->findChildByTagRecursive(tag) : nullptr;
    // This is the content size before scaling. For a widget inside the portrait frame the size on
    // screen also depends on the frame's `QEL_SCALE_X`, which is not included.
    return node != nullptr ? node->getContentSize() : engine::Size();
}

// --- The menu -----------------------------------------------------------------------------------

void MenuControl::MenuOpen() {
    // `menuReady_` is false while the menu is folding or unfolding, so a tap during the motion is
    // ignored instead of starting a second set of actions on the same buttons.
    if (!menuReady_ || openButton_ == nullptr) {
        return;
    }
    menuReady_ = false;
    const float h = openButton_->getContentSize().height + 10.f;
    const engine::Vec2 at = openButton_->getPosition();
    const float x = at.x + 4.f;
    // The buttons line up below the open button, 4 units to its right. With a button height of 70,
    // `h` is 80 and the drops are 80, 160, 244, 324 and 404: even steps of 80, except for 84
    // between the second and third.
    const engine::Vec2 targets[5] = {{x, at.y - h}, {x, at.y - 2.f * h}, {x, at.y - (2.8f * h + 20.f)},
                                     {x, at.y - (3.8f * h + 20.f)}, {x, at.y - (4.8f * h + 20.f)}};
    static constexpr float kDelays[5] = {0.3f, 0.25f, 0.2f, 0.15f, 0.1f};
    for (std::size_t i = 0; i < menuButtons_.size(); ++i) {
        engine::Node* const button = menuButtons_[i];
        if (button == nullptr) {
            continue;
        }
        qel::QelActions::MoveTo2(button, targets[i], kDelays[i]);
        // One button is enough to report the end of the motion, so the setting button alone
        // carries the callback. It fires after 0.25 + 0.6 = 0.85 seconds, before the short swell,
        // and from then on the menu can be closed.
        engine::FiniteTimeAction* const readyAgain =
            i == 0 ? engine::CallFunc::create([this] { menuReady_ = true; }) : nullptr;
        button->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f), engine::FadeIn::create(0.6f), readyAgain,
                                                   engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 1.0f)));
    }
    formkit::showNode(openButton_, false);
    // While the menu is unfolded, the marks on the achievement and mail buttons are visible
    // themselves, so the summary mark is put away. `MenuClose` brings it back through
    // `refreshTanhao`.
    formkit::showNode(menuMark_, false);
    formkit::showNode(closeButton_, true);
    formkit::showNode(menuBg_, true);
}

void MenuControl::MenuClose(float duration) {
    if (!menuReady_ || openButton_ == nullptr) {
        return;
    }
    menuReady_ = false;
    const engine::Vec2 home = openButton_->getPosition();
    for (std::size_t i = 0; i < menuButtons_.size(); ++i) {
        engine::Node* const button = menuButtons_[i];
        if (button == nullptr) {
            continue;
        }
        qel::QelActions::MoveTo(button, home, duration);
        // The callback follows the 0.6 second fade, not `duration`, which governs just the
        // movement. The background stays until the buttons have faded. `refreshTanhao` shows the
        // summary mark only if the open button is visible; that holds because the button is shown
        // below, right after the actions are queued.
        engine::FiniteTimeAction* const after = i == 0 ? engine::CallFunc::create([this] {
            menuReady_ = true;
            formkit::showNode(menuBg_, false);
            refreshTanhao();
        })
                                                        : nullptr;
        button->runAction(engine::Sequence::create(engine::FadeOut::create(0.6f), after));
    }
    formkit::showNode(openButton_, true);
    formkit::showNode(closeButton_, false);
}

// --- Leaving a scene ----------------------------------------------------------------------------

void MenuControl::onGoButtonClicked() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    Battle* const battle = player->getBattle();
    const int chapter = battle->getCurrGameChapter();
    const int level = battle->getInChapterSaveLevelId(chapter);
    // -1 means the chapter has no saved run, so there is nothing to ask and the form opens
    // directly. Otherwise the player first decides whether to continue the saved level.
    if (level == -1) {
        UIFactory::instance()->showChuansongzhenForm();
        return;
    }
    const play::ContinueQuestion question = play::continueQuestion(*player, chapter, level);
    // Kept in a member because the answer arrives later in `onContinueGameCallBack`, whose
    // parameters do not carry the level. It must be set before the question is shown.
    continueLevel_ = level;
    showMessageBoxID(textid::Dialog26, question.chapterName, question.partName, question.position, AlertHandler(this, &MenuControl::onContinueGameCallBack), MT_YESNO);
}

int MenuControl::levelPositionInPart(const std::vector<int>& levels, int level) {
    return play::levelPositionInPart(levels, level);
}

void MenuControl::onContinueGameCallBack(MBCLICK_TYPE click, void*) {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    Battle* const battle = player->getBattle();
    const int chapter = battle->getCurrGameChapter();
    if (click == MBCLICK_YES) {
        // The run is restored first and the hero's walk and jump are announced afterwards, so
        // those who receive the notifications find the player already set up for the saved level.
        play::continueChapterRun(*player, chapter, continueLevel_);
        notify::post(NOTIFY_PLAYWALKACTION);
        notify::post(NOTIFY_PLAYJUMPACTION);
        return;
    }
    // An answer other than yes gives up the saved run: its level is reset to -1, so the next press
    // of the go button skips the question and opens the form at once.
    battle->saveCurrGameChapter(chapter);
    battle->setInChapterSaveLevelId(chapter, -1);
    UIFactory::instance()->showChuansongzhenForm();
}

void MenuControl::onBackButtonClicked() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    // A full bag keeps the player at the rest stop. The check comes before the button is disabled,
    // so the player can make room and press it again.
    if (player->getBag()->isCommonBagFull()) {
        showMessageBoxID(textid::Dialog41);
        return;
    }
    if (auto* const back = dynamic_cast<engine::ui::Widget*>(backButton_)) {
        // The hero walks off before the scene changes; without this a second tap in that time
        // would post the walk again.
        back->setTouchEnabled(false);
    }
    notify::post(NOTIFY_PLAYWALKACTION);
    // `setRestFormStatus` takes 0 here as a sign of the first rest, so writing -1 also keeps the
    // mask from being shown again at a later one.
    player->restLevelId = -1;
    player->saveIsInGameGuideXiuxi(false);
}

void MenuControl::onGiveupBtnCallBack(MBCLICK_TYPE click, void*) {
    Player* const player = EntityMgr::currentPlayer();
    if (click != MBCLICK_YES || player == nullptr) {
        return;
    }
    // The run is given up in the data at once, while the scene change waits 0.8 seconds for the
    // closing animation. The delayed callback captures nothing from the HUD and goes through the
    // scene manager.
    play::giveUpRun(*player);
    SceneManager::instance()->exChangeSceneAnimation_out();
    engine::Node* const self = this;
    self->runAction(engine::Sequence::create(engine::DelayTime::create(kSceneSwitchDelay),
                                             engine::CallFunc::create([] { SceneManager::instance()->onStatusChanged(play::kSceneTown); })));
}

void MenuControl::showZhezhaoLayout() { formkit::showNode(zhezhaoPanel_, true); }
void MenuControl::hideZhezhaoLayout() { formkit::showNode(zhezhaoPanel_, false); }

void MenuControl::changeHeadIcon() {
    Player* const player = EntityMgr::currentPlayer();
    if (headIcon_ == nullptr || player == nullptr) {
        return;
    }
    // `headIcon` is used as a row index, unlike the lookups by id through `findRow`. An empty path
    // leaves the current picture in place.
    const std::string head =
        config::readStr(ConfigDataCenter::rowAt(ConfigDataCenter::instance()->heroIcons(), player->headIcon), cols::TblHeroIcon::head);
    if (!head.empty()) {
        headIcon_->loadTexture(head);
    }
}

// --- Marks ----------------------------------------------------------------------------------------

void MenuControl::refreshTanhao() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    // The order matters: the flag is cleared, set from the achievements, then possibly raised by
    // `refreshMailTanHao`, which does not lower it. The menu mark is decided after both, so it
    // stands for either cause.
    markFlag_ = false;
    Achieve* const achieve = player->getAchieve();
    const rapidjson::Document& table = ConfigDataCenter::instance()->tblChengjiu();
    bool claimable = false;
    const int rows = table.IsArray() ? static_cast<int>(table.Size()) : 0;
    for (int id = 0; id < rows; ++id) {
        // Done before the state of this row is read, so gold that has just reached its threshold
        // lights the mark in the same pass. The loop has no early exit, because an earlier
        // claimable row would otherwise keep this one from being updated.
        if (id == kGoldAchievement) {
            reachGoldAchievement(*player, table[static_cast<rapidjson::SizeType>(id)]);
        }
        claimable = claimable || achieve->getIsGetChengjiu(id) == 1;
    }
    markFlag_ = claimable;
    formkit::showNode(achieveMark_, claimable);
    refreshMailTanHao();
    formkit::showNode(menuMark_, markFlag_ && openButton_ != nullptr && openButton_->isVisible());
    setGantanhaoImgVisible();
}

namespace {

// The gold achievement becomes claimable once the player's gold reaches its next threshold.
void reachGoldAchievement(Player& player, const rapidjson::Value& row) {
    Achieve* const achieve = player.getAchieve();
    const int state = achieve->getIsGetChengjiu(kGoldAchievement);
    const int level = achieve->getAchieverLevel(kGoldAchievement);
    // State 1 is already claimable and needs no work; states 0 and 2 may advance. At level 4 the
    // achievement is finished.
    if ((state != 0 && state != 2) || level >= kGoldAchievementTopLevel) {
        return;
    }
    const std::vector<std::string> thresholds = formkit::splitList(config::readStr(&row, cols::TblChengjiuTable::infocount), "|");
    // Levels 0 and 1 share the first threshold. With "1000|5000|20000", levels 0 and 1 wait for
    // 1000, level 2 for 5000 and level 3 for 20000. A level beyond the end of the list changes
    // nothing.
    const std::size_t index = level > 0 ? static_cast<std::size_t>(level - 1) : 0;
    if (index >= thresholds.size()) {
        return;
    }
    long long threshold = 0;
    // The table holds text, so a damaged or out-of-range entry is logged and skipped; taking it as
    // 0 would make the reward claimable straight away.
    if (!qel::QelNumberText::readWhole(thresholds[index], 0, INT32_MAX, threshold)) {
        QEL_LOGE("HUD: the gold achievement's threshold \"%s\" is no number", thresholds[index].c_str());
        return;
    }
    if (static_cast<long long>(player.gold) >= threshold) {
        achieve->setIsGetChengjiu(kGoldAchievement, 1);
        // Level 0 means the achievement was not started. It moves to 1 together with the first
        // claim, which keeps both levels on the first threshold.
        if (level == 0) {
            achieve->setAchieverLevel(kGoldAchievement, 1);
        }
    }
}

}  // namespace

void MenuControl::refreshMailTanHao() {
    // Hidden first so that the early returns, for a missing player or mail object, also leave no
    // old mark behind. One entry with status 0 is enough to show it again.
    formkit::showNode(mailMark_, false);
    Player* const player = EntityMgr::currentPlayer();
    Mail* const mail = player != nullptr ? player->getMail() : nullptr;
    if (mail == nullptr) {
        return;
    }
    for (const auto& entry : mail->mails) {
        if (entry.second.status == 0) {
            formkit::showNode(mailMark_, true);
            markFlag_ = true;
            return;
        }
    }
}

void MenuControl::setGantanhaoImgVisible() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    Role* const role = player->getRole();
    const rapidjson::Document& heads = ConfigDataCenter::instance()->heroIcons();
    bool unlocked = false;
    const int rows = heads.IsArray() ? static_cast<int>(heads.Size()) : 0;
    for (int i = 0; i < rows; ++i) {
        const rapidjson::Value& row = heads[static_cast<rapidjson::SizeType>(i)];
        // Besides setting marks, this method unlocks heads. At level 15, heads priced 10 and 15
        // are unlocked and one priced 20 stays as it is.
        if (config::readInt(&row, cols::TblHeroIcon::locktype) == kHeadUnlockByLevel &&
            config::readInt(&row, cols::TblHeroIcon::price) <= player->level) {
            role->setIsLockedHead(i, 1);
            // The value 1 is what lights the head mark below. It is set just from 0, so a head
            // that has already moved on to another value is not announced as new again.
            if (role->getUpClickHead(i) == 0) {
                role->setUpClickHead(i, 1);
            }
            unlocked = true;
        }
    }
    if (unlocked) {
        role->reqRoleHeadStatus();
    }
    bool headMark = std::find(role->clickedHeads().begin(), role->clickedHeads().end(), 1) != role->clickedHeads().end();
    const rapidjson::Document& prices = ConfigDataCenter::instance()->tblAttrPoints();
    // The mark also lights when one of the first four attributes can be raised. With 12 points
    // spent, row 12 gives the price; if it is 3 and the player has 3 free points, the mark is
    // shown. The search stops at the first hit and is skipped if a new head has already lit it.
    for (std::size_t i = 0; i < 4 && !headMark && i < player->attrPoints.size(); ++i) {
        const int spent = std::min(player->attrPoints[i], kAttrPointsCap);
        const rapidjson::Value* const row = ConfigDataCenter::findRow(prices, spent);
        headMark = row != nullptr && config::readInt(row, cols::TblAttrPoints::NeedPoints) <= player->freePoints;
    }
    formkit::showNode(headMark_, headMark);
    formkit::showNode(skillMark_, !player->newSkills.empty());
}

void MenuControl::refreshHeroLevel() {
    Player* const player = EntityMgr::currentPlayer();
    if (player != nullptr) {
        formkit::setText(heroLevelText_, std::to_string(player->level));
    }
    // A new level can unlock heads, so the marks are recalculated along with the number.
    setGantanhaoImgVisible();
}

// --- Level texts, chest and gold ------------------------------------------------------------

void MenuControl::refreshGameLevelText() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr || levelText_ == nullptr) {
        return;
    }
    bool copy = false;
    const rapidjson::Value* const row = currentLevelRow(*player, copy);
    levelText_->setString(copy ? config::readStr(row, cols::TblGameJYCopy::LevelDesc)
                               : config::readStr(row, cols::TblGameLevelTable::LevelDesc));
    // Measured after the new string is set, since the width depends on it. For a centred anchor
    // the text ends flush with the right edge: 200 units wide on a 960 wide screen puts its centre
    // at 860.
    const float width = levelText_->getContentSize().width * levelText_->getScaleX();
    levelText_->setPositionX(engine::Director::getInstance()->getVisibleSize().width - width / 2.f);
}

void MenuControl::showLevelNameAni() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    bool copy = false;
    const rapidjson::Value* const row = currentLevelRow(*player, copy);
    // A copy level carries its scene name in its own row. A story level shows the name of its
    // part, found through the row's `PartID`; a missing id becomes -1 for that lookup.
    formkit::setText(levelNameText_,
                     copy ? config::readStr(row, cols::TblGameJYCopy::SceneDesc)
                          : config::readStr(partRow(config::readInt(row, cols::TblGameLevelTable::PartID, -1)),
                                            cols::TblGamePart::PartName));
    engine::Node* const self = this;
    // The name is written now but its animation starts four seconds later. The timeline is tested
    // inside the callback because the layout may have none; the level text in the corner is
    // refreshed without waiting.
    self->runAction(engine::Sequence::create(engine::DelayTime::create(kLevelNameDelay), engine::CallFunc::create([this] {
                                                 if (timeline_ != nullptr) {
                                                     timeline_->play("levelname", false);
                                                 }
                                             })));
    refreshGameLevelText();
}

void MenuControl::showBaoxiangAndGoldAni(int baoxiangType, int gold, int bonus) {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    const bool common = baoxiangType == EBAOXIANG_COMMON;
    const std::vector<std::string>& boxes = common ? player->commonBoxInfo : player->goodBoxInfo;
    // Expects the new chest to be in the player's list already and shows the count from before it:
    // three entries give "X2", and the timeline's "changecount" event later turns that into "X3".
    chestCountShown_ = static_cast<int>(boxes.size()) - 1;
    for (engine::ui::ImageView* const icon : chestIcons_) {
        if (icon != nullptr) {
            icon->loadTexture(common ? kCommonChestImage : kGoodChestImage);
        }
    }
    formkit::setText(chestSumText_, "X" + std::to_string(chestCountShown_));
    formkit::setText(goldText_, std::to_string(player->gold));
    formkit::setText(goldPlusText_, goldPlusText(gold, bonus));
    // Just the base gold is reported to the statistics; the bonus appears on screen but is not
    // part of this event.
    SDKTalkingData::instance()->onEventGetGold(gold);
    // Started last, so the textures and texts are in place before the first frame and before the
    // event that changes the totals.
    if (timeline_ != nullptr) {
        timeline_->play("chuxian", false);
    }
}

std::string MenuControl::goldPlusText(int gold, int bonus) {
    // The bonus is listed beside the gold and not added to it: 50 with a bonus of 10 gives "+50(",
    // the bonus text and "+10)", while a bonus of 0 or less gives plain "+50".
    std::string text = "+" + std::to_string(gold);
    if (bonus > 0) {
        text += "(" + getTabText(textid::item88) + "+" + std::to_string(bonus) + ")";
    }
    return text;
}

// --- Status arrows ----------------------------------------------------------------------------

void MenuControl::refreshStatusArrows() {
    Player* const player = EntityMgr::currentPlayer();
    const std::vector<int>* const record = player != nullptr ? &player->getRest()->randomEventRecord : nullptr;
    // The second entry of the rest event's record is the signed change: 5 shows the up arrow, -5
    // the down arrow, and 0 neither. A missing player or a record with fewer than two entries
    // counts as 0, which hides both.
    const int amount = record != nullptr && record->size() > 1 ? (*record)[1] : 0;
    formkit::showNode(upArrow_, amount > 0);
    formkit::showNode(downArrow_, amount < 0);
}
