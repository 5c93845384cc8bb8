// The town hub (`WINDOW_SELECT`), the one screen of scene 3. The town's NPCs stand in seven groups;
// a three-card carousel shows the previous, current and next group, turned by drags (on the NPC
// panel once per touch beyond 200, on the group pictures beyond 100 whenever no turn runs) and by
// the guide's page notifications. Taps on the centre group's NPCs and on the hint icons open the
// NPCs' screens through their show operations (a locked one shows its lock text); a hint tap also
// moves the carousel to the NPC's group. Around the carousel: the parallax scenery (TownScenery),
// the hero on a dial that swings with each turn and walks back after it, the chest of stored
// boxes in group 0, the question whether to go on with a chapter run left unfinished, the jump
// into battle on "NOTIFY_PLAYJUMPACTION" and a timer that checks every 21 s whether the pet is
// back. The screen owns the town's HUD and is reachable through `getInstance` while it lives.
//
// Leaving: once the jump into battle or the way to the trial lobby has begun, further taps, turns
// and jumps are ignored, so a second tap during the scene transition starts nothing twice.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Types.h"
#include "GUI/AlertHandler.h"
#include "GUI/Form.h"
#include "GUI/Notifications.h"
#include "GUI/Town/TownRules.h"

namespace engine {
class Ref;
namespace ui {
class ImageView;
class Widget;
enum class TouchEventType;
}  // namespace ui
}  // namespace engine
class MenuControl;
class TownScenery;
class mySpine;

// One carousel slot: its image and where it stands when no turn runs.
class NPCWidget {
public:
    void setWidget(engine::ui::ImageView* widget, bool keepPosition);
    engine::ui::ImageView* widget() const { return widget_; }
    void setInitialPos(const engine::Vec2& position) { initialPos_ = position; }
    const engine::Vec2& getInitialPos() const { return initialPos_; }
    void GoInitialPos();

private:
    engine::ui::ImageView* widget_ = nullptr;  // owned by the layout
    engine::Vec2 initialPos_;
};

class SelectForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_SELECT;
    static constexpr const char* kLayout = "select.csb";
    static constexpr const char* kTipsLayout = "uiTishengTips.csb";
    static constexpr int kMenuZ = 100;
    static constexpr int kTipsZ = 2;
    static constexpr int kArrowPanelZ = 4;
    static constexpr int kPlaceCount = 3;
    static constexpr int kArrowIcons = 5;
    static constexpr int kNpcSkeletonZ = 10;
    static constexpr int kNameZ = 100;
    static constexpr int kBadgeZ = 100;
    static constexpr float kPetOffset = 70.f;
    static constexpr int kPetTag = 11;
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr float kTintSeconds = 0.1f;
    static constexpr float kSideScale = 0.5f;
    static constexpr uint8_t kSideGrey = 128;
    static constexpr float kDialDegrees = 45.f;
    static constexpr float kWalkBackSeconds = 1.f;
    static constexpr float kWalkTimeScale = 1.5f;
    static constexpr float kHeroScaleY = 1.43f;
    static constexpr int kChestTag = 40000;
    static constexpr int kBoxCountZ = 10;
    static constexpr int kBoxLimit = 10;
    static constexpr float kJumpToTransition = 0.5f;
    static constexpr float kTransitionToScene = 0.8f;
    static constexpr int kPetCheckSeconds = 21;
    static constexpr int kPetCheckBacklog = 1200;
    static constexpr const char* kBadgeImage = "res/tishi/warn_diban1.png";
    static constexpr float kBadgeIconX = 39.f;
    static constexpr float kBadgeIconY = 47.f;
    static constexpr const char* kChestJson = "res/spine/baohe.json";
    static constexpr const char* kChestAtlas = "res/spine/baohe.atlas";
    static constexpr const char* kArrowJson = "res/spine/jiantou.json";
    static constexpr const char* kArrowAtlas = "res/spine/jiantou.atlas";

    // The carousel slots.
    enum EUINPCIndexType : int { NPC_PREVIOUS = 0, NPC_CURRENT = 1, NPC_NEXT = 2 };

    SelectForm();
    ~SelectForm() override;
    bool init() override;
    void update(float dt) override;

    // The live town screen, or null.
    static SelectForm* getInstance();
    MenuControl* getMenuControl() const { return menu_; }

    // --- The carousel ---
    void RefreshNPCs();
    void RefreshData();
    void HandleArrowLeft();
    void HandleArrowRight();
    void TurnLeft(int group);
    void TurnRight(int group);
    static int getNextNPCType(int group) { return town::nextGroup(group); }
    static int getPreNPCType(int group) { return town::previousGroup(group); }
    void WidgetTurnEffect(int slot, bool leftTurn, bool centre);
    void showNPCAni(engine::ui::ImageView* image, int group);
    void onNPCAniShow(engine::ui::ImageView* image, int group);
    void preloadNPCAniData();

    // --- Hints ---
    void initTishengTips();
    void refreshTishengTips();
    void refreshTishengTips_LR();

    // --- The hero on the dial ---
    void TurnLeftWuyan();
    void TurnRightWuyan();
    void MoveInHero();
    void refreshHeroSkin();

    // --- The chest ---
    void initBoxPanel(engine::ui::ImageView* image);
    void updateBoxStatus();
    void onBoxButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);

    // --- Leaving ---
    void onContinueGameCallBack(MBCLICK_TYPE click, void* data);
    void playJumpAction();
    void onPetTipTimer(float dt);

    // --- Touch handlers of the layout's widgets ---
    void onNPCPanelBtnClick(engine::Ref* sender, engine::ui::TouchEventType type);
    void onNPCSelectBtnClick(engine::Ref* sender, engine::ui::TouchEventType type);
    void onNPCTipSelectBtnClick(engine::Ref* sender, engine::ui::TouchEventType type);
    void onBuildingSelectBtnClick(engine::Ref* sender, engine::ui::TouchEventType type);

    // --- What the screen holds now ---
    int getCurrentGroup() const { return currentGroup_; }
    bool isTurning() const { return turning_; }
    bool isLeaving() const { return leaving_; }
    engine::ui::ImageView* slotImage(int slot) const { return slots_[static_cast<std::size_t>(slot)].widget(); }
    engine::Node* getArrowPanel(bool left) const { return left ? tipsLeft_ : tipsRight_; }
    mySpine* getHero() const { return hero_; }
    engine::Node* getHeroHolder() const { return heroHolder_; }
    engine::Node* getDial() const { return dial_; }
    TownScenery* getScenery() const { return scenery_.get(); }
    const std::vector<std::string>& getNpcNames() const { return npcNames_; }

private:
    void initBgUI();
    void initUI();
    void initWuyan();
    void runGuideTriggers();
    void reopenDungeonScreen();
    void initArrowPanels();
    void createMenu();
    void greetChapterRun();
    void fullHeal();
    void giveUpRun();
    // Carries out a tap: opens the destination (logs the NPC for analytics first).
    void open(town::Destination destination);
    void openTrialLobby(bool throughHint);
    void turnBy(town::Turn turn);
    // A turn to the next group (`HandleArrowLeft`) or the previous one (`HandleArrowRight`).
    void turnCarousel(bool toNext);
    // The dial and the hero holder by `degrees`, the hero's place back by as much.
    void swingHero(float degrees);
    void addHintBadge(engine::Node* place, int hintId, float npcScale);
    void dressChest(engine::Node* boxPanel, bool withCount);
    int boxCount() const;
    void startLeaving();

    engine::Node* root_ = nullptr;  // the layout, a child of the form
    NPCWidget slots_[3];
    std::unique_ptr<TownScenery> scenery_;
    engine::Node* tipsLeft_ = nullptr;
    engine::Node* tipsRight_ = nullptr;
    engine::Node* dial_ = nullptr;
    engine::Node* heroHolder_ = nullptr;
    engine::Node* heroPos_ = nullptr;
    mySpine* hero_ = nullptr;  // a child of the hero position
    MenuControl* menu_ = nullptr;
    bool turning_ = false;
    bool heroSettled_ = false;
    bool leaving_ = false;
    int currentGroup_ = 0;
    town::CarouselSwipe panelSwipe_{town::kPanelSwipe, true};
    town::CarouselSwipe pictureSwipe_{town::kPictureSwipe, false};
    std::vector<std::string> npcNames_;
    long long lastPetCheck_ = 0;
    NotificationObservers observers_;
};
