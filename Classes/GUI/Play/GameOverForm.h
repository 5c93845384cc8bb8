// The result screen (`WINDOW_GAME_OVER`) that ends a battle. A victory shows its banner and the
// chests to pick from (three in the main chapters, one after a dungeon or the martial trial); a
// pick opens the chest screen in its success mode, once, however many chests are tapped while the
// screen closes. A defeat shows its banner over a backdrop whose tap tells the hero to leave the
// battle ("NOTIFY_HERODEADRETURN"). Either opens the battle statistics above itself.
#pragma once

#include <vector>

#include "GUI/Form.h"

namespace engine {
namespace ui {
class Widget;
}
}  // namespace engine

class GameOverForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_GAME_OVER;
    static constexpr const char* kLayout = "uigameover.csb";
    static constexpr int kMainChapterChests = 3;
    static constexpr float kBattleInfoBlockSeconds = 1.0f;

    explicit GameOverForm(bool win);
    bool init() override;
    void initData();

    // --- handlers (touch ended) ---
    void onSelectButtonClicked(engine::ui::Widget* chest);
    void onBattleInfoButtonClicked(engine::ui::Widget* button);
    void onCloseButtonClicked();

    bool isWin() const { return win_; }
    // The panel shown: "Panel_success", "Panel_success_copy" or "Panel_fail".
    engine::ui::Widget* shownPanel() const { return shown_; }
    const std::vector<engine::ui::Widget*>& chests() const { return chests_; }

private:
    void setUpVictory(engine::ui::Widget* panel, int chestCount);
    void setUpDefeat();
    void bindBattleInfo(engine::ui::Widget* panel);

    const bool win_;
    int gameModel_ = 0;
    engine::ui::Widget* backdrop_ = nullptr;      // "Panel_geceng"
    engine::ui::Widget* success_ = nullptr;       // "Panel_success"
    engine::ui::Widget* fail_ = nullptr;          // "Panel_fail"
    engine::ui::Widget* successCopy_ = nullptr;   // "Panel_success_copy"
    engine::ui::Widget* shown_ = nullptr;
    std::vector<engine::ui::Widget*> chests_;
    bool closing_ = false;
};
