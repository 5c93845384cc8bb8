/*
 * Opens a screen over the battle by loading the layout, letting the subclass fill it and then
 * taking the pause; a failed layout returns before any pause is taken.
 */
#include "GUI/Play/BattleOverlayForm.h"

#include <utility>

#include "Common/QelActions.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"

bool BattleOverlayForm::init() {
    engine::Node* const root = initWithLayout(layout_);
    if (root == nullptr) {
        return false;
    }
    frame_ = formkit::find<engine::ui::Widget>(root, "Image_bg", layout_);
    formkit::scalePosition(frame_);
    initData();
    pause_.take();
    qel::QelActions::BulgeNode(frame_, 0.f, 1.0f);
    return true;
}

void BattleOverlayForm::closeOverBattle(std::function<void()> then) {
    // Released before the frame's closing starts, not after it.
    pause_.release();
    formkit::closeScreen(this, frame_, std::move(then));
}
