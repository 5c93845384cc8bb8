// The martial-trial lobby (`WINDOW_WUSHENJIE`), the one screen of scene 7: a street three windows
// wide ("res/map/map_zhanshi.csb") where the hero walks in and pages sideways among 20 to 34
// ambient walkers (`RoleCtrl`) on five lanes, the three best players of the trial ranking stand
// dressed from their profiles and open their sheet when tapped, one NPC opens the martial trial
// and another goes back to the town. It owns the HUD in its lobby layout, cannot be closed, and
// ends with its scene; the live screen is `getInstance`, through which the scene manager reaches
// the HUD.
//
// Paging (StreetPager): a horizontal drag of more than 200 from the touch start turns the page
// while the hero stands; touches are refused while he walks (the entrance, a page change). The
// walkers live in the street and scroll with it. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "Engine/Ref.h"
#include "GUI/Form.h"
#include "GUI/Notifications.h"
#include "GUI/Town/StreetPager.h"
#include "Net/NetRecords.h"

class MenuControl;
class RoleCtrl;
class mySpine;

namespace engine {
namespace ui {
class ImageView;
}  // namespace ui
}  // namespace engine

class WushenjieForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_WUSHENJIE;
    static constexpr const char* kLayout = "res/map/map_zhanshi.csb";
    static constexpr const char* kHomeNpcJson = "res/spine/wudaoshilian.json";
    static constexpr const char* kHomeNpcAtlas = "res/spine/wudaoshilian.atlas";
    static constexpr const char* kTrialNpcJson = "res/spine/wuqi.json";
    static constexpr const char* kTrialNpcAtlas = "res/spine/wuqi.atlas";
    static constexpr const char* kMusic = "music_game_wushenjie";
    static constexpr const char* kHeroName = "hero";  // the hero skeleton, where a road swipes the street
    static constexpr int kTopPlayers = 3;
    static constexpr int kHudZ = 100;
    static constexpr int kArrowZ = 10;
    static constexpr int kHintZ = 10;
    static constexpr int kHeroZ = 2;
    static constexpr float kHeroY = 420.f;
    static constexpr float kHeroStartX = -100.f;
    static constexpr float kFigureScale = 0.8f;
    static constexpr float kEntranceDelay = 0.5f;
    static constexpr int kTrialHintSlot = 8;  // `hintFlags` entry: trial plays left
    static constexpr int kModelTrial = 4;     // `gameModel` after a trial battle
    static constexpr int kGuideDone = 36;
    static constexpr int kGuideNext = 37;
    static constexpr int kGuide = 11;
    static constexpr int kGuideStep = 2;

    WushenjieForm();
    ~WushenjieForm() override;
    bool init() override;
    static WushenjieForm* getInstance();

    void initUI();
    void initNPCs();
    void initRole();
    // The walkers: trunc(20 + 15 r) of them (held to 20..34), on distinct pool rows, each on a
    // drawn lane at a drawn x along the street, z-order its lane.
    void addPlayersToLayer();
    void addRoleWidget(RoleCtrl* walker);
    void removeAllRoles();

    // The top three: a place with a stored profile shows its figure dressed from it; a place
    // without one is hidden.
    void RefreshNPCData();
    void setHeroAvatar(mySpine* skeleton, const obj_rank_playerinfo& info);
    void refreshTishengTips();
    void refreshHeroSkin();

    void TurnLeft() { pager_.turnForward(); }   // to the next page
    void TurnRight() { pager_.turnBack(); }     // to the previous page

    void onWudaoshilianBtnClick();
    void onHuichengBtnClick();
    void onPlayerBtnClick(int tag);

    MenuControl* getMenuControl() const { return menu_; }
    int getPage() const { return pager_.page(); }
    bool isMoving() const { return pager_.isMoving(); }
    const std::vector<engine::RefPtr<RoleCtrl>>& getWalkers() const { return walkers_; }
    engine::Node* getWalkerLayer() const { return walkerLayer_; }
    engine::Node* getHeroHolder() const { return heroHolder_; }
    mySpine* getHero() const { return hero_; }
    engine::Node* getNextArrow() const { return pager_.nextArrow(); }
    engine::Node* getBackArrow() const { return pager_.backArrow(); }
    engine::Node* getTopPlace(int rank) const;
    mySpine* getTopFigure(int rank) const;
    engine::ui::ImageView* getTrialHint() const { return trialHint_; }
    engine::Vec2 getPagePosition(int page) const { return pager_.stop(page); }

private:
    void heroWalks(bool forward);
    void heroStands();

    MenuControl* menu_ = nullptr;  // a child at z-order 100
    bool leaving_ = false;  // the town was asked for; a second tap is ignored
    engine::Node* npcLayer_ = nullptr;
    engine::Node* walkerLayer_ = nullptr;
    engine::Node* heroHolder_ = nullptr;
    mySpine* hero_ = nullptr;
    engine::ui::ImageView* trialHint_ = nullptr;
    std::array<mySpine*, kTopPlayers> topFigures_{};
    std::vector<engine::RefPtr<RoleCtrl>> walkers_;
    StreetPager pager_;
    NotificationObservers observers_;
};
