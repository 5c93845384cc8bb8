/*
 * Builds each preset as a chain of engine actions and hands it to the node, which then owns the
 * timing. Presets that need a known starting scale or position set it directly before the action
 * starts. The two panel presets also send a sound name through one hook that is shared by the
 * whole program.
 */
#include "Common/QelActions.h"

#include "Engine/Actions.h"
#include "Engine/Node.h"

#include <utility>

namespace qel {

namespace {

// A static inside a function is built on first use, so the hook exists whenever it is first
// installed or played.
QelActions::SoundHook& soundHook() {
    static QelActions::SoundHook hook;
    return hook;
}

// One leg of the screen shake: a vertical move and its duration.
struct ShakeLeg {
    float dy;
    float seconds;
};
// The moves are relative and sum to 0: from y = 0 the node passes -20, 20, -15, 15, -5, 5 and ends
// at 0.
constexpr ShakeLeg kShakeLegs[] = {
    {-20.f, 0.02f}, {40.f, 0.02f}, {-35.f, 0.035f}, {30.f, 0.035f},
    {-20.f, 0.045f}, {10.f, 0.045f}, {-5.f, 0.045f},
};

}  // namespace

void QelActions::setSoundHook(SoundHook hook) { soundHook() = std::move(hook); }

void QelActions::playSound(const char* soundName) {
    const SoundHook& hook = soundHook();
    // Calling an empty std::function throws, so an unset hook has to be skipped here.
    if (hook) {
        hook(soundName);
    }
}

void QelActions::BulgeNode(engine::Node* node, float from, float to,
                           engine::FiniteTimeAction* callback) {
    BulgeNode(node, engine::Vec2(from, from), engine::Vec2(to, to), callback);
}

void QelActions::BulgeNode(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to,
                           engine::FiniteTimeAction* callback) {
    if (node == nullptr) {
        return;
    }
    playSound("sound_ui_show");
    node->setScale(from.x, from.y);
    // The callback is the second step, so it comes after the ease has ended. The back-out ease
    // overshoots `to` a little before settling on it.
    node->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::ScaleTo::create(kBulgeSeconds, to.x, to.y)), callback));
}

// The target scale comes before the starting one, the reverse of `BulgeNode`. Both are floats, so
// swapped arguments still compile: (node, 0, 1) shrinks from 1 to 0.
void QelActions::BulgeNodeReverse(engine::Node* node, float to, float from,
                                  engine::FiniteTimeAction* callback) {
    if (node == nullptr) {
        return;
    }
    playSound("sound_ui_close");
    node->setScale(from);
    node->runAction(engine::Sequence::create(
        engine::EaseBackIn::create(engine::ScaleTo::create(kBulgeReverseSeconds, to)), callback));
}

// Uses the node without a null check; `ButtonDelayAction` makes that check before calling.
void QelActions::runAfterDelay(engine::Node* node, float delay, std::function<void()> function) {
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::CallFunc::create(std::move(function))));
}

void QelActions::shakeScreenAction(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    // A shake still running would add its relative moves to the new ones. This ends the node's
    // other actions too.
    node->stopAllActions();
    node->setPositionY(0.f);
    std::vector<engine::FiniteTimeAction*> legs;
    for (const ShakeLeg& leg : kShakeLegs) {
        legs.push_back(engine::MoveBy::create(leg.seconds, engine::Vec2(0.f, leg.dy)));
    }
    // Back to y = 0 exactly, whatever the float sums of the moves left, keeping x as it is then.
    legs.push_back(engine::CallFuncN::create([](engine::Node* target) { target->setPositionY(0.f); }));
    node->runAction(engine::Sequence::createWithActions(legs));
}

void QelActions::MoveTo(engine::Node* node, const engine::Vec2& point, float duration) {
    if (node == nullptr) {
        return;
    }
    node->runAction(engine::EaseBackIn::create(engine::MoveTo::create(duration, point)));
}

void QelActions::MoveTo2(engine::Node* node, const engine::Vec2& point, float delay) {
    if (node == nullptr) {
        return;
    }
    // The 0.5 s start after the wait, so a delay of 0.2 s arrives at 0.7 s.
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseBackOut::create(engine::MoveTo::create(0.5f, point))));
}

void QelActions::PulseNode(engine::Node* node, float scale1, float scale2, float duration,
                           bool repeat, bool stopFirst) {
    if (node == nullptr) {
        return;
    }
    if (stopFirst) {
        node->stopAllActions();
    }
    // One pulse lasts twice `duration`, since each half takes the full time.
    engine::Sequence* const pulse = engine::Sequence::create(
        engine::EaseExponentialIn::create(engine::ScaleTo::create(duration, scale1)),
        engine::EaseExponentialOut::create(engine::ScaleTo::create(duration, scale2)));
    if (repeat) {
        node->runAction(engine::RepeatForever::create(pulse));
    } else {
        node->runAction(pulse);
    }
}

void QelActions::GuideTouchAction(engine::Node* node, float scaleA, float scaleB) {
    if (node == nullptr) {
        return;
    }
    // These are the x and y scales, so (1, 0.8) starts out stretched. The first step brings both
    // to 0.8, and from then on the two stay equal.
    node->setScale(scaleA, scaleB);
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.4f, scaleB), engine::ScaleTo::create(0.4f, scaleA))));
}

void QelActions::GuideMoveAction(engine::Node* node, float scaleA, float scaleB,
                                 const engine::Vec2& start, const engine::Vec2& end) {
    if (node == nullptr) {
        return;
    }
    node->setScale(scaleA, scaleB);
    node->setPosition(start);
    // A round takes 0.2 + 0.8 + 0.2 = 1.2 s. The return to `start` is a jump, so the finger is not
    // seen sliding backwards.
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, scaleB), engine::MoveTo::create(0.8f, end),
        engine::ScaleTo::create(0.2f, scaleA), engine::Place::create(start))));
}

}  // namespace qel
