// The revive screen (`WINDOW_FUHUO`), opened by the hero's death while a paid revive is left. It
// pauses the battle, shows the gouyu price of this revive, the revives left and the bonuses of the
// soul stones carried in this chapter run, and offers to revive (paid in gouyu, reported through
// the role service; the hero comes back on "NOTIFY_HEROFUHUO") or to give up (the run is left
// through the one give-up rule and the defeat screen opens). Without enough gouyu the player is
// offered the shop and the screen stays. Each button acts once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GUI/AlertHandler.h"
#include "GUI/Play/BattleOverlayForm.h"
#include "GUI/Play/Rules/RevivePrice.h"

namespace engine {
namespace ui {
class Widget;
}
}  // namespace engine

class Player;

class FuhuoForm : public BattleOverlayForm {
public:
    static constexpr int kWindowId = WINDOW_FUHUO;
    static constexpr const char* kLayout = "uifuhuo.csb";
    // The `TblCunzhang` row whose "GouyuSum" lists the revive prices.
    static constexpr int kPriceRow = 2;
    static constexpr int kSoulStoneTexts = 11;

    FuhuoForm();

    void initData() override;
    // "Text_1".."Text_11": each soul stone's name and bonus, and "item22" at its maximum.
    void refreshLaohunEffect();
    // The text of one soul stone's line.
    static std::string soulStoneLine(int stone, int value, int unitSize);

    // --- handlers (touch ended) ---
    void onHuifuButtonClicked();
    void onGiveupButtonClicked();
    // The answer to "Dialog10" (not enough gouyu): yes opens the shop.
    void onContinueGameCallBack(MBCLICK_TYPE click, void* data);

    const play::RevivePrice& price() const { return price_; }
    // The revive prices of the table ("GouyuSum" of row 2).
    static std::vector<int> revivePrices();

private:
    // Closes the frame, then runs `then` and removes the screen.
    void closeThen(std::function<void()> then);

    play::RevivePrice price_;
    engine::ui::Widget* reviveButton_ = nullptr;
    engine::ui::Widget* giveUpButton_ = nullptr;
    bool closing_ = false;
};
