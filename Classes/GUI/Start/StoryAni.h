// The pieces the logo screen and the title screen share: the blinking "tap to continue" hint,
// the surface through which the screen's backdrop hears a tap, and the opening story itself (the
// layout "storyAni.csb" whose timeline plays the segments "ani1" to "ani8" one at a time, each
// started half a second after it is asked for). The screens decide what a tap, a skip and the
// end of the last segment do; these pieces only show, hide and play.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
namespace ui {
class Layout;
class Text;
class Timeline;
}  // namespace ui
}  // namespace engine

// The tap hint: the "TextCN" of `TabText` "item38" in the game font at size 36, white with a black
// outline of 2, at (half the window width, a tenth of its height), blinking for ever (fade in
// 0.5 s, stay 1 s, fade out 0.5 s). Created hidden on first use.
class TapHint {
public:
    static constexpr int kZOrder = 11;
    static constexpr float kFontSize = 36.f;

    // Creates the hint under `parent` when there is none yet, then shows or hides it.
    void show(engine::Node* parent, bool visible);
    engine::ui::Text* getText() const { return text_; }

private:
    engine::ui::Text* text_ = nullptr;  // a child of the screen
};

// A transparent window-sized surface that calls `onTap` when a touch ends on it, while it takes
// touches. It plays the screen backdrop's part of hearing taps between story segments.
engine::ui::Layout* makeTapSurface(engine::Node* parent, int zOrder, std::function<void()> onTap);

// The one rule of the pause between story segments: the hint under `screen` shows and the tap
// surface (which may be null) takes touches while the story waits for a tap; both are off while
// a segment plays and when the story is over.
void setWaitingForTap(TapHint& hint, engine::Node* screen, engine::ui::Layout* surface, bool waiting);

class StorySegments {
public:
    static constexpr int kSegmentCount = 8;
    static constexpr float kSegmentDelay = 0.5f;
    static constexpr int kDelayActionTag = 0x5707;
    static constexpr const char* kLayout = "storyAni.csb";

    // Loads the story once, scaled by the design scales, under `parent` at `zOrder`, runs its
    // timeline on it and binds "Button_skill" to `onSkip`. False (logged) when it cannot load.
    bool load(engine::Node* parent, int zOrder, std::function<void()> onSkip);
    bool isLoaded() const { return story_ != nullptr; }
    engine::Node* getNode() const { return story_; }

    // After the segment delay, on `runner`, plays the next segment once and counts it; `onEnd`
    // runs when that segment reaches its last frame.
    void playNext(engine::Node* runner, std::function<void()> onEnd);
    // Cancels a segment that was asked for and stops the one playing.
    void stop(engine::Node* runner);

    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }
    bool isLastSegmentDone() const { return index_ >= kSegmentCount; }
    // The timeline's animation name of a segment index: "ani" + (index + 1).
    static std::string segmentName(int index);

private:
    engine::Node* story_ = nullptr;             // a child of the screen
    engine::ui::Timeline* timeline_ = nullptr;  // kept by the action manager while it runs
    int index_ = 0;
};
