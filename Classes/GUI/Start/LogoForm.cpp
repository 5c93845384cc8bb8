/*
 * Plays the logo as one action sequence whose last step calls showStoryAni, which either leaves
 * for the home scene or starts the story. From there each segment's end arms the tap surface and
 * each tap plays the next segment. The last segment and the skip button both end in finishStory.
 */
#include "GUI/Start/LogoForm.h"

#include "Common/QelLayout.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "Engine/UILayout.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "SceneManager.h"
#include "GUI/UIFactory.h"

namespace {
constexpr int kLogoZ = 1;
constexpr int kStoryZ = 2;
constexpr int kTapSurfaceZ = -1;  // with the backdrop, above it
}  // namespace

bool LogoForm::init() {
    if (!Form::init()) {
        return false;
    }
    logo_ = engine::Sprite::create(kLogoImage);
    if (logo_ == nullptr) {
        QEL_LOGE("LogoForm: no logo image %s; the logo time passes without it", kLogoImage);
    } else {
        QelLayout::setRelativePos(logo_, 0.f, 0.f, QEL_ALIGN_CENTER, QEL_SCALE_BOTH);
        logo_->setOpacity(0);
        addChild(logo_, kLogoZ);
    }
    tapSurface_ = makeTapSurface(this, kTapSurfaceZ, [this] { onNextButtonClicked(); });
    showTipAni(false);

    engine::CallFunc* const next = engine::CallFunc::create([this] { showStoryAni(); });
    if (logo_ != nullptr) {
        logo_->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeIn), engine::DelayTime::create(kStay),
                                                  engine::FadeOut::create(kFadeOut), next));
    } else {
        // Without the image the form itself waits as long as the fades would take, 2 + 1.8 + 1.5 =
        // 5.3 s, so the flow keeps its timing.
        runAction(engine::Sequence::create(engine::DelayTime::create(kFadeIn + kStay + kFadeOut), next));
    }
    // Coming after the sequence is no problem: showStoryAni, which reads the player, runs only
    // when those seconds have passed.
    EntityMgr::instance()->createPlayer();
    return true;
}

void LogoForm::showStoryAni() {
    Player* const player = EntityMgr::currentPlayer();
    if (player != nullptr && player->getShowedFirstStoryStatus()) {
        SceneManager::instance()->onStatusChanged(SCENE_HOME);
        return;
    }
    if (!story_.load(this, kStoryZ, [this] { onSkillButtonClicked(); })) {
        // Without the story there is nothing to show: go on as after it (the flag stays unset).
        SceneManager::instance()->onStatusChanged(SCENE_HOME);
        return;
    }
    setWaitingForTap(hint_, this, tapSurface_, false);
    playStoryAni();
}

void LogoForm::playStoryAni() {
    story_.playNext(this, [this] { AnimationMovementEventListener(); });
}

void LogoForm::AnimationMovementEventListener() {
    if (!story_.isLastSegmentDone()) {
        setWaitingForTap(hint_, this, tapSurface_, true);
        return;
    }
    finishStory();
}

void LogoForm::onNextButtonClicked() {
    // Disarmed before playing, so one tap starts one segment.
    setWaitingForTap(hint_, this, tapSurface_, false);
    playStoryAni();
}

void LogoForm::onSkillButtonClicked() {
    // Stopped before the scene changes, so the segment does not play on.
    story_.stop(this);
    finishStory();
}

// The flag is saved before the switch, since showStoryAni reads it to decide whether to play the
// story. Without a player nothing is saved, but the home scene follows all the same.
void LogoForm::finishStory() {
    if (Player* const player = EntityMgr::currentPlayer()) {
        player->saveShowedFirstStoryStatus(true);
    }
    SceneManager::instance()->onStatusChanged(SCENE_HOME);
}

LogoForm* UIFactory::showLogoForm() { return show<LogoForm>(); }
