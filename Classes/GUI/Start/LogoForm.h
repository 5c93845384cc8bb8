// The logo screen (`WINDOW_LOGO`) of the logo scene: the maker's logo fades in and out (2 s, 1.8 s,
// 1.5 s), the player model is created, and then either the home scene follows at once (the
// opening story was seen before: "ShowedFirstStoryStatus") or the opening story plays, one
// segment per tap, until its eighth segment ends or it is skipped; both set the flag and go on
// to the home scene.
#pragma once

#include "GUI/Form.h"
#include "GUI/Start/StoryAni.h"

namespace engine {
class Sprite;
}

class LogoForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_LOGO;
    static constexpr float kFadeIn = 2.f;
    static constexpr float kStay = 1.8f;
    static constexpr float kFadeOut = 1.5f;
    static constexpr const char* kLogoImage = "Logo/Logo_logo_img.png";

    LogoForm() : Form(kWindowId) {}
    bool init() override;

    void showStoryAni();
    void playStoryAni();
    void showTipAni(bool show) { hint_.show(this, show); }
    // The end of a story segment.
    void AnimationMovementEventListener();
    // A tap on the backdrop between segments.
    void onNextButtonClicked();
    // "Button_skill" of the story: skips the rest.
    void onSkillButtonClicked();

    engine::Sprite* getLogo() const { return logo_; }
    const StorySegments& getStory() const { return story_; }
    engine::ui::Layout* getTapSurface() const { return tapSurface_; }

private:
    void finishStory();

    engine::Sprite* logo_ = nullptr;
    StorySegments story_;
    TapHint hint_;
    engine::ui::Layout* tapSurface_ = nullptr;
};
