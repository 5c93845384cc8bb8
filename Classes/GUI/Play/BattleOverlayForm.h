// A screen over the running battle (the pause and revive screens), opened and closed one way: its
// layout's frame "Image_bg" moved to the design scale, a hold on the battle's pause taken when it
// opens and given back when it closes, or when it goes without closing (the battle runs again once
// no other owner holds it, see BattlePauseHold), the frame popping in and out. The screen fills
// its own widgets in `initData`.
#pragma once

#include <functional>

#include "GUI/BattlePauseHold.h"
#include "GUI/Form.h"

namespace engine {
namespace ui {
class Widget;
}
}  // namespace engine

class BattleOverlayForm : public Form {
public:
    bool init() override;
    // Fills the screen under its frame (already found and scaled).
    virtual void initData() = 0;
    bool holdsBattlePause() const { return pause_.holds(); }

protected:
    BattleOverlayForm(int windowId, const char* layout) : Form(windowId), layout_(layout) {}

    // Gives the battle's pause back and closes the frame, then runs `then` and removes the screen.
    void closeOverBattle(std::function<void()> then = nullptr);
    engine::ui::Widget* frame() const { return frame_; }
    const char* layout() const { return layout_; }

private:
    const char* layout_;
    BattlePauseHold pause_;
    engine::ui::Widget* frame_ = nullptr;  // "Image_bg"
};
