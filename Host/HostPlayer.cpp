/*
 * Chooses at most one tap per frame from the current scene, and makes it only when the target
 * exists and takes touches. Both paths end in `tap`, which sends a position through the event
 * dispatcher. Until conditions are met a call does nothing, so it is simply repeated on the next
 * frame.
 */
#include "HostPlayer.h"

#include <string>

#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/UIButton.h"
#include "Engine/UILayout.h"
#include "GUI/Start/HomeForm.h"
#include "GUI/Start/LogoForm.h"
#include "GUI/UIManager.h"
#include "HostTrace.h"
#include "Logic/EntityMgr.h"
#include "Logic/Login.h"
#include "Logic/Player.h"
#include "SceneManager.h"

void HostPlayer::play() {
    const int scene = SceneManager::instance()->getCurrentSceneId();
    if (scene == SCENE_LOGO) {
        tapStoryWhenWaiting();
    } else if (scene == SCENE_HOME && !tappedStart_) {
        tapStartWhenReady();
    }
}

void HostPlayer::tapStoryWhenWaiting() {
    auto* const logo = dynamic_cast<LogoForm*>(UIManager::instance()->findForm(WINDOW_LOGO));
    engine::ui::Layout* const surface = logo != nullptr ? logo->getTapSurface() : nullptr;
    if (surface == nullptr || !surface->isTouchEnabled()) {
        return;
    }
    // The index counts from 0, so index 2 is written as segment 3.
    const std::string what = "the story for its segment " + std::to_string(logo->getStory().getIndex() + 1);
    tap(surface, what.c_str());
}

void HostPlayer::tapStartWhenReady() {
    HomeForm* const home = HomeForm::getOpen();
    const Player* const player = EntityMgr::hasInstance() ? EntityMgr::instance()->getPlayer() : nullptr;
    if (home == nullptr || player == nullptr || !player->getLogin()->isAnswered()) {
        return;
    }
    engine::ui::Button* const start = home->getStartButton();
    // An enabled button is not enough: while the wait window exists the tap is put off.
    if (start == nullptr || !start->isTouchEnabled() || UIManager::instance()->findForm(WINDOW_WAIT) != nullptr) {
        return;
    }
    // Set only by a tap that was taken; an untaken one leaves the flag false and is tried again
    // next frame.
    tappedStart_ = tap(start, "the start button");
}

bool HostPlayer::tap(engine::Node* node, const char* what) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    trace_.line("tap on %s at (%.0f, %.0f)", what, static_cast<double>(centre.x), static_cast<double>(centre.y));
    // The dispatcher gets only a point, so true means that something there took the touch, not
    // that it was `node`.
    const bool claimed = engine::Director::getInstance()->getEventDispatcher()->tap(centre);
    if (!claimed) {
        trace_.line("   the tap was not taken");
    }
    return claimed;
}
