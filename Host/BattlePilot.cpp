/*
 * Taps the battle HUD like a player, at most once a frame. While auto-battle is permitted but off,
 * the switch is all it deals with; otherwise it tries the ultimate button.
 */
#include "BattlePilot.h"

#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/Node.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Play/PlayForm.h"
#include "GameView.h"
#include "SceneManager.h"

bool BattlePilot::tapHud(MenuControl& hud, const char* name) {
    engine::Node* const node = game_view::shownNode(&hud, name);
    if (node == nullptr || !game_view::takesTouches(*node)) {
        return false;
    }
    return engine::Director::getInstance()->getEventDispatcher()->tap(game_view::centreOf(*node));
}

BattlePilot::Tap BattlePilot::afterFrame() {
    if (PlayForm::getInstance() == nullptr || !SceneManager::hasInstance()) {
        return Tap::None;
    }
    MenuControl* const hud = SceneManager::instance()->getMenuCtrl();
    if (hud == nullptr || !hud->isRunning()) {
        return Tap::None;
    }
    if (!hud->isAutoAttackOn() && hud->isAutoAttackPermitted()) {
        // After a tap sets the wait to 30, the next 30 frames with auto-battle still off only
        // count down, and the 31st may tap again. Tapping sooner could switch it back off.
        if (switchWait_ > 0) {
            --switchWait_;
            return Tap::None;
        }
        if (!tapHud(*hud, kAutoBattleSwitch)) {
            return Tap::None;
        }
        switchWait_ = kSwitchRetryFrames;
        return Tap::AutoBattle;
    }
    // Counted only when the dispatcher reports the tap as taken.
    if (tapHud(*hud, kUltimateButton)) {
        ++ultimates_;
        return Tap::Ultimate;
    }
    return Tap::None;
}
