/*
 * Wires the pause screen's buttons to sound switches, resuming and giving up. Giving up runs in
 * stages: the tap opens a yes/no question, its callback asks PlayForm::giveUpLevel() to end the
 * run, and only if that agrees does a scene transition start. givenUp_ marks a run already given
 * up, so later answers do nothing.
 */
#include "GUI/Play/PauseForm.h"

#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "GUI/MessageBox.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GUI/Play/Rules/RunExit.h"
#include "GUI/UIFactory.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "SceneManager.h"

namespace {


}  // namespace

PauseForm* UIFactory::showPauseForm() { return show<PauseForm>(); }

PauseForm::PauseForm() : BattleOverlayForm(kWindowId, kLayout) {}

void PauseForm::initData() {
    engine::Node* const frame = this->frame();
    switches_.bind(frame, kLayout, [this] { onMusicOffButtonClicked(); }, [this] { onMusicOnButtonClicked(); },
                   [this] { onSoundOffButtonClicked(); }, [this] { onSoundOnButtonClicked(); });
    resumeButton_ = formkit::find<engine::ui::Widget>(frame, "Button_resume", kLayout);
    formkit::bindTap(resumeButton_, [this] { onResumeButtonClicked(); });
    formkit::bindTap(formkit::find<engine::ui::Widget>(frame, "Button_select", kLayout),
                     [this] { onSelectButtonClicked(); });
}

// The button names and the values are opposites: an Off button passes true to its switch, an On
// button passes false.
void PauseForm::onMusicOffButtonClicked() { switches_.turn(SoundSwitches::Kind::Music, true); }
void PauseForm::onMusicOnButtonClicked() { switches_.turn(SoundSwitches::Kind::Music, false); }
void PauseForm::onSoundOffButtonClicked() { switches_.turn(SoundSwitches::Kind::Sound, true); }
void PauseForm::onSoundOnButtonClicked() { switches_.turn(SoundSwitches::Kind::Sound, false); }

void PauseForm::onResumeButtonClicked() {
    // Touch goes off before the close starts, so a second tap on this button cannot ask for
    // another close.
    if (resumeButton_ != nullptr) {
        resumeButton_->setTouchEnabled(false);
    }
    closeOverBattle();
}

const char* PauseForm::giveUpTextId(int gameModel) {
    return gameModel == play::kModelMain ? textid::Dialog12 : textid::Dialog36;
}

void PauseForm::onSelectButtonClicked() {
    const Player* const player = EntityMgr::currentPlayer();
    // Without a player the main-story question is shown; a Yes then stops at the callback's own
    // player check.
    const int model = player != nullptr ? player->gameModel : play::kModelMain;
    showMessageBoxID(giveUpTextId(model), AlertHandler(this, &PauseForm::onGiveupBtnCallBack), MT_YESNO);
}

void PauseForm::onGiveupBtnCallBack(MBCLICK_TYPE click, void*) {
    if (click != MBCLICK_YES || givenUp_) {
        return;
    }
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        QEL_LOGE("PauseForm: no player model to give the level up for");
        return;
    }
    if (!PlayForm::giveUpLevel(*player)) {
        return;  // the level was won under the question: its settlement goes on
    }
    // Set only after the give-up went through, so a refused one leaves the question usable.
    givenUp_ = true;
    const int scene = play::sceneAfterGiveUp(player->gameModel);
    SceneManager::instance()->exChangeSceneAnimation_out();
    // The scene id is captured by value, so the delayed step needs neither the player nor this
    // form's fields.
    runAction(engine::Sequence::create(engine::DelayTime::create(kSceneSwitchDelay), engine::CallFunc::create([scene] {
        SceneManager::instance()->onStatusChanged(scene);
    })));
}
