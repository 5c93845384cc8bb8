// The title screen (window 1) of the home scene: the animated cover, the blinking start button,
// the story replay and the announcement button. Entering it starts the platform login unless the
// web login has already answered. The start button follows the login service's state: no web
// answer yet starts the platform login again; a version that must update shows "Dialog50"; a
// frozen account shows its message; otherwise the waiting form opens and the game server is
// connected, and the button stops taking touches while the road goes on. When the player model
// has been filled (`startGame`) the first half of the scene transition plays and, 0.8 s later,
// the game enters the town hub (chapter progress above 0), the rest stop (the rest-stop tutorial
// flag) or the battle at the saved level. A refused game-server login (`onLoginRefused`) hides the
// waiting form, shows a message and gives the start button back; a lost connection given up on
// while the title screen is open gives the start button back (`giveStartBack`).
#pragma once

#include <string>

#include "Config/TextIds.h"
#include "GUI/Form.h"
#include "GUI/Notifications.h"
#include "GUI/Start/StoryAni.h"
#include "SceneManager.h"

class Player;

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

class HomeForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_HOME;
    static constexpr float kStartDelay = 0.8f;
    static constexpr int kButtonZ = 254;
    static constexpr const char* kLayout = "home.csb";
    static constexpr const char* kCoverJson = "res/spine/fengmian.json";
    static constexpr const char* kCoverAtlas = "res/spine/fengmian.atlas";
    static constexpr const char* kHeroJson = "res/spine/chuxinzhe.json";
    static constexpr const char* kHeroAtlas = "res/spine/chuxinzhe.atlas";
    // The message shown when the game server refuses the login or its player data.
    static constexpr const char* kLoginRefusedText = textid::Dialog22;

    HomeForm();
    bool init() override;
    void onEnter() override;

    // The open title screen, or null.
    static HomeForm* getOpen();

    // --- login road ---
    // Starts the platform account login.
    void LoginGame();
    // "ID:" + the user id into "Text_id" (kept hidden).
    void showPlayerId(const std::string& text);
    // The announcement screen on a tab with the three notices joined by "|". The announcement
    // screen comes with the announcements; until then the text is kept and logged by length.
    void showAnnouncement(int noticeType, const std::string& text);
    const std::string& getAnnouncement() const { return announcement_; }
    // The player model is filled: the transition's first half, then the first scene.
    void startGame();
    // The first scene after login for the player's progress; writes the entry values it needs
    // (the town-entry flag, the rest-stop level, the level index).
    static ESceneID firstSceneFor(Player& player);
    // The game server refused the login or the player data.
    void onLoginRefused();
    // The login road stopped here: the waiting form goes and the start button takes touches.
    void giveStartBack();

    // --- touch handlers ---
    void onStartButtonClicked();
    void onReplayButtonClicked();
    void onAnnouncementButtonClicked();
    void onSkillButtonClicked();
    void onNextButtonClicked();

    // --- story replay ---
    void showStoryAni();
    void playStoryAni();
    void showTipAni(bool show) { hint_.show(this, show); }
    void AnimationMovementEventListener();

    engine::ui::Button* getStartButton() const { return startButton_; }
    engine::Node* getPlayerIdText() const { return playerIdText_; }
    engine::Node* getCurtain() const { return curtain_; }
    const StorySegments& getStory() const { return story_; }

private:
    void setStoryShown(bool shown);

    StorySegments story_;
    TapHint hint_;
    engine::Node* curtain_ = nullptr;
    engine::Node* playerIdText_ = nullptr;
    engine::ui::Button* startButton_ = nullptr;
    engine::ui::Layout* tapSurface_ = nullptr;
    std::string announcement_;
    NotificationObservers observers_;
};
