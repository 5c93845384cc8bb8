// The action presets every screen uses, so that panels open and close, buttons pause and the
// battle screen shakes the same way everywhere: the pop-in and pop-out of a panel, the debounce
// of a button, the screen shake, the HUD menu moves, a pulse, and the tutorial finger's tap and
// swipe. Each preset runs engine actions on the node it is given and does nothing for null.
//
// The pop-in and pop-out play the interface sounds "sound_ui_show" and "sound_ui_close". This
// library sits below the sound manager, so it plays them through a hook that the sound manager
// installs (`setSoundHook`); until then they are silent.
#pragma once

#include "Engine/Types.h"

#include <functional>
#include <string>

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

namespace qel {

class QelActions {
public:
    using SoundHook = std::function<void(const std::string& soundName)>;
    // Where the presets' sounds go; an empty hook silences them.
    static void setSoundHook(SoundHook hook);

    static constexpr float kBulgeSeconds = 0.3f;
    static constexpr float kBulgeReverseSeconds = 0.4f;

    // Pop-in: sound "sound_ui_show"; scale set to `from`, then to `to` in 0.3 s with a back-out
    // ease; then `callback` (optional) runs.
    static void BulgeNode(engine::Node* node, float from, float to,
                          engine::FiniteTimeAction* callback = nullptr);
    // The same with separate x and y scales.
    static void BulgeNode(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to,
                          engine::FiniteTimeAction* callback = nullptr);
    // Pop-out: sound "sound_ui_close"; scale set to `from`, then to `to` in 0.4 s with a back-in
    // ease; then `callback` (typically the removal of the screen) runs.
    static void BulgeNodeReverse(engine::Node* node, float to, float from,
                                 engine::FiniteTimeAction* callback = nullptr);

    // Disables the button at once and enables it again after `delay` seconds. Works on any node
    // type with `setEnabled(bool)`; the re-enabling runs as an action on the button itself, so
    // it goes with the button.
    template <class Button>
    static void ButtonDelayAction(Button* button, float delay) {
        if (button == nullptr) {
            return;
        }
        button->setEnabled(false);
        runAfterDelay(button, delay, [button] { button->setEnabled(true); });
    }

    // Stops the node's actions and shakes it vertically from y = 0: by -20, +40, -35, +30, -20,
    // +10 and -5 over 0.02, 0.02, 0.035, 0.035, 0.045, 0.045 and 0.045 s (0.245 s in all), then
    // puts it back at y = 0.
    static void shakeScreenAction(engine::Node* node);

    // Moves to `point` over `duration` with a back-in ease (the HUD menu closing).
    static void MoveTo(engine::Node* node, const engine::Vec2& point, float duration);
    // After `delay`, moves to `point` over 0.5 s with a back-out ease (the HUD menu opening).
    static void MoveTo2(engine::Node* node, const engine::Vec2& point, float delay);

    // Scales to `scale1` over `duration` (exponential in), then to `scale2` over `duration`
    // (exponential out); forever with `repeat`. With `stopFirst` the node's actions stop first.
    static void PulseNode(engine::Node* node, float scale1, float scale2, float duration,
                          bool repeat, bool stopFirst);

    // The tutorial's tapping finger: scale set to (a, b); then forever: scale to b over 0.4 s and
    // back to a over 0.4 s.
    static void GuideTouchAction(engine::Node* node, float scaleA, float scaleB);
    // The tutorial's swiping finger: scale set to (a, b) and position to `start`; then forever:
    // scale to b over 0.2 s, move to `end` over 0.8 s, scale to a over 0.2 s, back to `start`.
    static void GuideMoveAction(engine::Node* node, float scaleA, float scaleB,
                                const engine::Vec2& start, const engine::Vec2& end);

private:
    static void runAfterDelay(engine::Node* node, float delay, std::function<void()> function);
    static void playSound(const char* soundName);
};

}  // namespace qel
