// The rest stop (`WINDOW_REST`), the one screen of scene 5, which the battle enters after a level
// whose row names a rest level (`restLevelId`). Built from "xiuxiguan.csb", a scene three screens
// wide: the hero and his pet walk in, the player pages sideways (a drag of more than 200 while the
// hero stands), meets what the visit's plan placed (reward items, random events, at most one
// hidden event, the fixed NPCs and the NPCs drawn from the row's pool; RestEncounters), opens the
// chest of stored boxes, and leaves with the HUD's go or back button ("NOTIFY_PLAYWALKACTION"): the
// hero walks off to the right and the battle scene starts the next level, or, at the rest stop
// that ends a part (no next level), the hero walks back to the town. An event that takes the
// hero's blood to zero kills him here and the game returns to the town.
//
// At every entry it sets up the visit (RestVisit): the mini-game roll, the per-visit flags, the
// rest level's guide, the soul shop's offers emptied. Encounters open the encounter dialog or
// their NPC's screen through the factory; a used reward item or random event hides when the
// dialog posts "NOTIFY_SETCLICKNODEHIDE". Only one leaving (walk-off or death) ever starts: a
// second go, back or death during the transition is ignored. The screen cannot be closed; it
// ends with its scene. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GUI/Form.h"
#include "GUI/Notifications.h"
#include "GUI/Town/RestEncounters.h"
#include "GUI/Town/StreetPager.h"

class MenuControl;
class mySpine;

namespace engine {
namespace ui {
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

class RestForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_REST;
    static constexpr const char* kLayout = "xiuxiguan.csb";
    static constexpr const char* kPetJson = "res/spine/shiba.json";
    static constexpr const char* kPetAtlas = "res/spine/shiba.atlas";
    static constexpr const char* kChestJson = "res/spine/baohe.json";
    static constexpr const char* kChestAtlas = "res/spine/baohe.atlas";
    static constexpr const char* kDeathJson = "res/spine/effect_death.json";
    static constexpr const char* kDeathAtlas = "res/spine/effect_death.atlas";
    static constexpr const char* kBadgeImage = "res/tishi/warn_diban1.png";
    static constexpr const char* kMusic = "music_game_rest";

    static constexpr float kHeroY = 450.f;
    static constexpr float kHeroStartX = -100.f;
    static constexpr float kHolderScale = 0.8f;
    static constexpr float kEntranceDelay = 0.5f;
    static constexpr float kWalkSeconds = StreetPager::kWalkSeconds;
    static constexpr float kPageScrollSeconds = StreetPager::kPageScrollSeconds;
    static constexpr float kWalkOffSeconds = 0.5f;
    static constexpr float kSceneSwitchDelay = 0.8f;
    static constexpr float kDeathFadeSeconds = 0.5f;
    static constexpr float kDeathEffectSeconds = 0.5f;
    static constexpr int kDeathTrack = 6;
    static constexpr int kMenuZ = 100;
    static constexpr int kArrowZ = 10;
    static constexpr int kBadgeZ = 100;
    static constexpr int kNameZ = 100;
    static constexpr int kBoxCountZ = 10;
    static constexpr int kBadgeTagBase = 20000;
    static constexpr float kChestOffsetX = 240.f;
    static constexpr float kChestBelow = 73.f;

    RestForm();
    ~RestForm() override;
    bool init() override;

    // The live rest stop, or null.
    static RestForm* getInstance();

    // --- Set-up ---
    void initUI();
    void initRole();
    void initBoxPanel();
    // Places the visit's encounters (once per visit).
    void RefreshData();

    // --- Paging ---
    void TurnLeft() { pager_.turnForward(); }
    void TurnRight() { pager_.turnBack(); }

    // --- Leaving ---
    void playWalkAction();
    void checkHeroBloodStatus();
    void deadParticle();

    // --- Chest, encounters, hints ---
    void updateBoxStatus();
    void onBoxButtonClicked();
    void setClickNodeHide();
    void refreshHeroSkin();
    void refreshTishengTips();
    void onRewardItemBtnClick(engine::Node* node);
    void onRandomEventBtnClick(engine::Node* node);
    void onHideEventBtnClick(engine::Node* node);
    void onNPCBtnClick(int npcId);
    void onNPCTipSelectBtnClick(int tag);

    // --- What the screen holds now ---
    MenuControl* getMenuControl() const { return menu_; }
    int getPage() const { return pager_.page(); }
    bool isMoving() const { return pager_.isMoving(); }
    bool isLeaving() const { return leaving_; }
    const town::EncounterPlan& getPlan() const { return plan_; }
    const std::vector<int>& getPlacedNpcs() const { return placedNpcs_; }
    engine::Node* getTappedNode() const { return tappedNode_; }
    engine::Node* getHeroHolder() const { return holder_; }
    mySpine* getHero() const { return hero_; }
    mySpine* getPet() const { return pet_; }
    mySpine* getChest() const { return chest_; }
    engine::ui::Widget* getChestPanel() const { return chestPanel_; }
    engine::Node* getNextArrow() const { return pager_.nextArrow(); }
    engine::Node* getBackArrow() const { return pager_.backArrow(); }
    int boxCount() const;
    // The page position of the hero on page k (0..2).
    engine::Vec2 pagePosition(int page) const { return pager_.stop(page); }

private:
    void observeNotifications();
    void initMenu();
    void runGuide();
    void onPetEvent(const std::string& name);
    void figuresWalk(bool forward);
    void figuresStand();
    void showEncounters();
    void placeRewards();
    void placeRandomEvents();
    void placeHiddenEvent();
    void placeNpcs();
    // Binds the game's button rule to a node; once the hero is leaving (walk-off or death) its
    // taps do nothing.
    void bindStayTap(engine::Node* node, std::function<void()> action);
    // The same for an encounter place, which is handed to the action.
    void bindPlace(engine::Node* place, std::function<void(engine::Node*)> onTap);
    // Positions (times the design scales), shows and binds one encounter place.
    void showPlace(engine::Node* place, int tag, std::function<void(engine::Node*)> onTap);
    void addSkeleton(engine::Node* place, int itemId);
    void addNamePicture(engine::Node* place, int itemId);
    void addBadge(engine::Node* place, int hint, int tag);
    void leaveTo(int sceneId);
    engine::Node* rootChild(const std::string& name) const;
    engine::Node* child(engine::Node* parent, const std::string& name) const;

    MenuControl* menu_ = nullptr;       // a child of the screen
    bool leaving_ = false;
    float width_ = 0.f;
    engine::Node* holder_ = nullptr;    // "Panel_role"
    mySpine* hero_ = nullptr;
    mySpine* pet_ = nullptr;
    mySpine* chest_ = nullptr;
    engine::ui::Widget* chestPanel_ = nullptr;  // "Panel_box"
    engine::ui::Text* boxCountText_ = nullptr;  // "Text_boxcount"
    engine::Node* tappedNode_ = nullptr;
    town::RestRow row_;
    town::EncounterPlan plan_;
    std::vector<int> placedNpcs_;
    StreetPager pager_;
    NotificationObservers observers_;
};
