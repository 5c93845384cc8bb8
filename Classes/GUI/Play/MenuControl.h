// The heads-up display of every scene with a hero (the battle, the town hub, the rest stop and the
// martial-trial lobby), built from "menu.csb". In a fight it shows the blood, rage and level bars,
// deals the three skill cards from the equipped skills (their cooldowns, the one-second lock after
// each release and the rage a card pays), fires the ultimate behind its portrait animation with the
// map paused, offers the carried dish and runs auto-battle. Around the fight it holds the hero's
// portrait frame and head icon, the fold-out menu, the town function buttons, the leave buttons of
// the rest stop and the town, the attention marks, the level name and the chest and gold of a
// cleared level. Each hosting screen creates it and then calls its layout operation
// (`setPlayFormStatus`, `setSelectFormStatus`, `setRestFormStatus`, `setWushenjieFormStatus`).
//
// A card only posts "NOTIFY_SKILLLOGIC"; the ultimate "NOTIFY_AOYILOGIC" and the dish
// "NOTIFY_HUIFULOGIC"; the hero does the rest. Main thread only: touches, the per-frame update,
// notifications, actions and skeletal completions.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "GUI/AlertHandler.h"
#include "GUI/BaseControl.h"
#include "GUI/BattlePauseHold.h"
#include "GUI/Notifications.h"
#include "Engine/Ref.h"

namespace engine {
class ProgressTimer;
class Sprite;
namespace ui {
class ImageView;
class LoadingBar;
class Text;
class Timeline;
class Widget;
enum class TouchEventType;
}  // namespace ui
}  // namespace engine
class mySpine;
class Player;

// The kind of chest a cleared level gives (the level row's "BaoxiangType").
enum EBaoxiangType : int {
    EBAOXIANG_COMMON = 0,
    EBAOXIANG_GOOD = 1,
};

// What the HUD asks of the hero of the running battle.
struct HudHeroView {
    bool present = false;       // a hero exists
    bool canPlaySkill = false;  // alive and not busy with a skill or the ultimate
    int state = 0;              // its `ERoleState`
};

class MenuControl : public BaseControl {
public:
    static constexpr const char* kLayout = "menu.csb";
    static constexpr int kSlotCount = 3;
    static constexpr int kLayoutZ = 1;
    static constexpr float kReleaseLock = 1.0f;        // seconds every card waits after a release
    static constexpr float kEmptySlotCooldown = 0.5f;  // an empty slot's, and a missing dish's, cooldown
    static constexpr float kAutoAttackInterval = 1.5f;
    static constexpr float kCardTurnHalf = 0.1f;
    static constexpr int kFunctionButtonTagBase = 9999;  // "Button_" + n carries 9999 + n
    static constexpr int kCountTextZ = 11;
    static constexpr int kGoldBarZ = 100;
    static constexpr const char* kMaskImage = "res/zhandou/zhandou_jineng_zhezhao.png";
    static constexpr const char* kCardBackImage = "res/uiskill/jineng_beimian.png";
    static constexpr const char* kRageFrameJson = "res/spine/jinengkuang.json";
    static constexpr const char* kRageFrameAtlas = "res/spine/jinengkuang.atlas";
    static constexpr const char* kAutoAttackLocked = "res/zhandou/zhandou_zidongzhandou_3.png";
    static constexpr const char* kAutoAttackOff = "res/zhandou/zhandou_zidongzhandou_2.png";
    static constexpr const char* kAutoAttackOnImage = "res/zhandou/zhandou_zidongzhandou_1.png";
    static constexpr int kPortraitZ = 50;
    static constexpr int kTipAutoBattle = 5;
    static constexpr int kRestGuideItem = 3;
    static constexpr float kMenuCloseSeconds = 0.8f;

    static MenuControl* create();
    ~MenuControl() override;
    bool init() override;

    // --- Bars and rage ---
    // HP bar = hp / maximum HP x 100 percent.
    void setBloodStatus(float hp);
    // rage = min(maximum, rage + n + n x property 19 / 100); then the bar, rage frames and ultimate.
    void addAngryValue(float n);
    void refreshAngryValue();
    // The rage maximum: the hero's base rage plus the deployed formation's "AddNuqiValue".
    float calcTotalNuqiValue() const;
    void refreshTotalNuqiValue();
    void updateLevelLoadingBar();

    // --- Food ---
    // Sets the food running flag, but only while uses are left or the level has no limit.
    void setCookStatus(bool on);
    void onCookLogic();

    // --- Hero level and skills ---
    void refreshSkillStatus();
    void refreshHeroLevel();

    // --- Flags the hero and the skills set ---
    void setSkillsEnabled(bool enabled) { skillsEnabled_ = enabled; }
    bool isSkillsEnabled() const { return skillsEnabled_; }
    void setAoyiAvailable(bool available) { aoyiAvailable_ = available; }
    bool isAoyiAvailable() const { return aoyiAvailable_; }

    // --- Cards ---
    void initSkillSlot();
    void onJinengButtonClicked(int slot);
    void releaseSkill(int slot);
    void refreshSkillSlot(int slot);
    void showNewSkillSlot(int slot);
    // The hero is stunned (state 7) and the slot's skill is not the one usable while stunned.
    bool isHeroXuanhun(int slot) const;
    void refreshSkillKuangAni();

    // --- Ultimate ---
    void onAoyiButtonClicked();

    // --- Auto-battle ---
    void onAutoAttackButtonClicked();
    void initAutoAttack();
    void autoReleaseSkill(float dt);
    bool isAutoAttackPermitted() const;
    bool isAutoAttackOn() const { return autoAttackOn_; }

    // --- Per frame ---
    void update(float dt) override;
    void autoHuifuFunc(float dt);
    void stopupdate();
    void startupdate();

    // --- Layouts per scene ---
    void setPlayFormStatus();
    void setSelectFormStatus();
    void setRestFormStatus();
    void setWushenjieFormStatus();
    void setSelectPanelVisual(bool visible);
    void setJinengPanelVisual(bool visible);
    void setPauseBtnVisual(bool visible);
    void setSettingBtnVisual(bool visible);
    void setGameLevelTextVisual(bool visible);
    void setGoldPanelVisual(bool visible);
    void setLeftPanelVisual(bool visible);

    // --- Guide targets: a widget under the root by tag; zero when there is none ---
    engine::Vec2 getNodeWorldPosition(int tag) const;
    engine::Size getNodeSize(int tag) const;

    // --- Menu and buttons ---
    void MenuOpen();
    void MenuClose(float duration);
    void onGoButtonClicked();
    void onContinueGameCallBack(MBCLICK_TYPE click, void* data);
    void onBackButtonClicked();
    void onGiveupBtnCallBack(MBCLICK_TYPE click, void* data);
    void showZhezhaoLayout();
    void hideZhezhaoLayout();
    void changeHeadIcon();

    // --- Marks ---
    void refreshTanhao();
    void refreshMailTanHao();
    void setGantanhaoImgVisible();

    // --- Level texts, chest and gold ---
    void refreshGameLevelText();
    void showLevelNameAni();
    void showBaoxiangAndGoldAni(int baoxiangType, int gold, int bonus);

    // --- What the HUD holds now ---
    engine::Node* getRootNode() const { return root_; }
    int getSlotSkill(int slot) const;
    float getSlotProgress(int slot) const;
    float getSlotCooldown(int slot) const;
    const std::vector<int>& getCandidateSkills() const { return candidates_; }
    bool isReleaseLockOpen() const;
    bool isStopped() const { return stopped_; }
    float getTotalNuqi() const { return totalNuqi_; }
    float getCookProgress() const { return cookProgress_; }
    bool isCookRunning() const { return cookRunning_; }
    int getCookUsesLeft() const { return cookUsesLeft_; }
    bool isMenuReady() const { return menuReady_; }
    bool hasMark() const { return markFlag_; }
    engine::ui::ImageView* getCardImage(int slot) const;
    engine::ui::ImageView* getCookImage() const { return cookImage_; }
    engine::ui::Text* getCookCountText() const { return cookCountText_; }
    float getAutoAttackTimer() const { return autoAttackTimer_; }

    // The position of a level in its part's level list, 1-based; the list length + 1 when absent.
    static int levelPositionInPart(const std::vector<int>& levels, int level);
    // "+" gold, with "(" bonus text "+" bonus ")" when the bonus is above 0.
    static std::string goldPlusText(int gold, int bonus);

    // Closes the small tip a held bar or icon opened, if it is open.
    static void closeTooltip();

protected:
    MenuControl();
    // The hero of the running battle (none outside a battle).
    virtual HudHeroView heroView() const;
    static HudHeroView heroViewOfBattle();

private:
    // Creation steps.
    bool loadLayout();
    void bindCards();
    void initCookSlot();
    void bindLayoutWidgets();
    void initMasksAndPortrait();
    void createGoldBar();
    void requestMailOnce();
    engine::ProgressTimer* makeMask(engine::Node* holder) const;

    // Table values of a card's skill at the player's level of it.
    float cooldownOf(int skill) const;
    int rageCostOf(int skill) const;
    std::string skillImage(int skill, bool ready) const;
    void showCardImage(int slot, bool ready);

    bool isCookUnlimited() const;
    std::string cookCountText() const;
    bool isAoyiAffordable() const;
    void endPortrait(int formation);
    void onAutoAttackTouch(engine::ui::TouchEventType type);
    void chargeCards(float dt);
    void refreshStatusArrows();
    // What one scene shows of the HUD (the ultimate's button never shows outside a fight).
    struct SceneLayout;
    void showSceneLayout(const SceneLayout& layout);

private:
    // 1.
    bool menuReady_ = true;
    // 2.
    engine::ui::LoadingBar* bloodBar_ = nullptr;
    engine::ui::LoadingBar* angryBar_ = nullptr;
    // 3.
    bool cookRunning_ = true;
    bool skillsEnabled_ = true;
    bool aoyiAvailable_ = false;
    // 4.
    std::array<float, kSlotCount> slotCooldowns_{};
    std::array<int, kSlotCount> slotCosts_{};  // "NeedNuqi" of each card's skill at its level
    // 5.
    float lockDuration_ = kReleaseLock;
    float cookCooldown_ = kEmptySlotCooldown;
    float lockElapsed_ = kReleaseLock;
    // 6.
    engine::Node* root_ = nullptr;
    // 7. Children of the layout, owned by the scene graph.
    std::array<engine::ui::ImageView*, kSlotCount> cardImages_{};
    std::array<engine::ProgressTimer*, kSlotCount> cardMasks_{};
    std::array<float, kSlotCount> slotProgress_{};
    std::array<mySpine*, kSlotCount> rageFrames_{};
    // 8.
    engine::ui::ImageView* cookImage_ = nullptr;
    engine::ProgressTimer* cookMask_ = nullptr;
    float cookProgress_ = 100.f;
    // 9. Widgets of the layout and the portrait holder.
    engine::ui::Widget* aoyiButton_ = nullptr;
    engine::Node* aoyiOverlay_ = nullptr;
    engine::Node* portraitHolder_ = nullptr;
    // 10.
    int candidateCount_ = 0;
    std::vector<int> candidates_;
    // 11.
    std::array<int, kSlotCount> slotSkills_{{-1, -1, -1}};
    // 12.
    float totalNuqi_ = 0.f;
    // 13.
    int cookUsesLeft_ = 0;
    engine::ui::Text* cookCountText_ = nullptr;
    // 14.
    bool stopped_ = false;
    // 15.
    engine::ui::ImageView* autoAttackImage_ = nullptr;
    bool autoAttackOn_ = false;
    float autoAttackTimer_ = 0.f;
    float autoAttackInterval_ = kAutoAttackInterval;
    // 16.
    engine::RefPtr<engine::Node> goldBar_;  // a child of the running scene
    bool markFlag_ = false;

    // The layout's widgets the HUD keeps (children of the root, owned by the scene graph).
    std::array<engine::ui::ImageView*, kSlotCount> cardSlots_{};  // "Image_" + 1..3
    engine::Node* cookSlot_ = nullptr;                            // "Image_4"
    engine::ui::LoadingBar* levelBar_ = nullptr;
    engine::ui::Text* heroLevelText_ = nullptr;
    engine::ui::ImageView* headIcon_ = nullptr;
    engine::Node* headMark_ = nullptr;
    engine::Node* frame_ = nullptr;           // "Image_bg"
    engine::Node* selectPanel_ = nullptr;     // "Panel_select"
    engine::Node* skillMark_ = nullptr;       // "Image_gantanhao_jineng"
    engine::Node* jinengPanel_ = nullptr;     // "Panel_jineng"
    engine::Node* pauseButton_ = nullptr;
    engine::Node* menuPanel_ = nullptr;       // "Panel_menu"
    engine::Node* menuBg_ = nullptr;
    engine::Node* openButton_ = nullptr;
    engine::Node* closeButton_ = nullptr;
    engine::Node* settingButton_ = nullptr;
    std::array<engine::Node*, 5> menuButtons_{};  // setting, achievements, rankings, costumes, mail
    engine::Node* menuMark_ = nullptr;
    engine::Node* achieveMark_ = nullptr;
    engine::Node* mailMark_ = nullptr;
    engine::Node* goButton_ = nullptr;
    engine::Node* backButton_ = nullptr;
    engine::Node* huichengButton_ = nullptr;
    engine::ui::Text* levelText_ = nullptr;   // "Text_level"
    engine::Node* leftPanel_ = nullptr;       // "Panel_left"
    engine::ui::Text* levelNameText_ = nullptr;
    std::array<engine::ui::ImageView*, 2> chestIcons_{};
    engine::ui::Text* chestSumText_ = nullptr;
    engine::ui::Text* goldText_ = nullptr;
    engine::ui::Text* goldPlusText_ = nullptr;
    engine::Node* zhezhaoPanel_ = nullptr;
    engine::Node* upArrow_ = nullptr;
    engine::Node* downArrow_ = nullptr;
    engine::ui::Timeline* timeline_ = nullptr;  // the layout's timeline, run by the root
    int chestCountShown_ = 0;
    int cookTotalUses_ = 0;       // the level's food uses, -1 no limit
    int carriedDish_ = -1;        // the dish the food card eats, -1 none
    int continueLevel_ = -1;      // the saved level the continue question offers
    bool portraitPlaying_ = false;
    BattlePauseHold portraitPause_;
    // What each card shows while charged: -1 not known, 0 its not-ready image, 1 its ready image.
    std::array<int, kSlotCount> cardShowsReady_{{-1, -1, -1}};

    NotificationObservers observers_;
};
