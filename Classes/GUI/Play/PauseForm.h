// The battle's pause screen (`WINDOW_PAUSE`), opened from the HUD. It holds the battle paused
// while it is open, switches music and sound effects, resumes, or gives the level up (after a
// question) through the one give-up rule, returning to the town or the martial-trial lobby. It
// resumes only a pause it set itself: opened over a story or the ultimate's portrait, which
// paused the battle first, its resume leaves their pause in place.
#pragma once

#include "GUI/AlertHandler.h"
#include "GUI/Play/BattleOverlayForm.h"
#include "GUI/SoundSwitches.h"

namespace engine {
namespace ui {
class Widget;
}
}  // namespace engine

class PauseForm : public BattleOverlayForm {
public:
    static constexpr int kWindowId = WINDOW_PAUSE;
    static constexpr const char* kLayout = "uipause.csb";

    PauseForm();
    void initData() override;

    // --- handlers (touch ended) ---
    void onMusicOffButtonClicked();
    void onMusicOnButtonClicked();
    void onSoundOffButtonClicked();
    void onSoundOnButtonClicked();
    void onResumeButtonClicked();
    void onSelectButtonClicked();
    // Yes to the give-up question: the run is given up and the scene changes 0.8 s after the
    // transition starts.
    void onGiveupBtnCallBack(MBCLICK_TYPE click, void* data);

    // The give-up question's text id for a game model: "Dialog12" in the main story, else "Dialog36".
    static const char* giveUpTextId(int gameModel);

    const SoundSwitches& switches() const { return switches_; }
    static constexpr float kSceneSwitchDelay = 0.8f;

private:
    SoundSwitches switches_;
    engine::ui::Widget* resumeButton_ = nullptr;
    bool givenUp_ = false;
};
