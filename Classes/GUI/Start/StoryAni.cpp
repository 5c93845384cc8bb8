/*
 * Creates the story's hint, tap surface and animation under nodes the caller supplies, and drives
 * the segments through delayed actions on a runner node. A successful load must come before
 * playNext, which does nothing without a timeline. When a segment ends, its callback hands control
 * back to the screen, which can use setWaitingForTap to switch hint and touches together. The
 * pointers kept here are plain and aren't cleared when the parent goes.
 */
#include "GUI/Start/StoryAni.h"

#include "Common/QelLayout.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/UIHelper.h"
#include "Engine/UILayout.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UIText.h"
#include "Engine/UITimeline.h"
#include "GUI/FormKit.h"
#include "GUI/GameText.h"

namespace {
constexpr const char* kHintTextId = textid::item38;
}  // namespace

void TapHint::show(engine::Node* parent, bool visible) {
    // The text is made on the first call that has a parent, even if that call hides it. Later
    // calls ignore parent and only switch visibility.
    if (text_ == nullptr && parent != nullptr) {
        text_ = engine::ui::Text::create(getTabText(kHintTextId), kGameFont, kFontSize);
        if (text_ == nullptr) {
            return;
        }
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        text_->setName("Text_taphint");
        text_->setPosition(window.width / 2.f, window.height / 10.f);
        text_->setTextColor(engine::Color4B(255, 255, 255, 255));
        text_->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        // Opacity starts at 0 because the loop opens with a fade in; one round lasts 0.5 + 1 + 0.5
        // = 2 seconds.
        text_->setOpacity(0);
        parent->addChild(text_, kZOrder);
        text_->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeIn::create(0.5f), engine::DelayTime::create(1.f), engine::FadeOut::create(0.5f))));
    }
    if (text_ != nullptr) {
        text_->setVisible(visible);
    }
}

engine::ui::Layout* makeTapSurface(engine::Node* parent, int zOrder, std::function<void()> onTap) {
    engine::ui::Layout* const surface = engine::ui::Layout::create();
    if (surface == nullptr || parent == nullptr) {
        return nullptr;
    }
    surface->setName("Panel_tap");
    surface->setContentSize(engine::Director::getInstance()->getWinSize());
    parent->addChild(surface, zOrder);
    formkit::bindButton(surface, std::move(onTap));
    surface->setTouchEnabled(false);
    return surface;
}

void setWaitingForTap(TapHint& hint, engine::Node* screen, engine::ui::Layout* surface, bool waiting) {
    hint.show(screen, waiting);
    if (surface != nullptr) {
        surface->setTouchEnabled(waiting);
    }
}

bool StorySegments::load(engine::Node* parent, int zOrder, std::function<void()> onSkip) {
    // A repeated call keeps the first story together with its first onSkip; the new arguments are
    // dropped.
    if (story_ != nullptr) {
        return true;
    }
    engine::Node* const story = engine::ui::LayoutLoader::createNode(kLayout);
    engine::ui::Timeline* const timeline = engine::ui::LayoutLoader::createTimeline(kLayout);
    // Both halves are checked before anything is attached, so a failed load leaves the members
    // null and can be tried again.
    if (story == nullptr || timeline == nullptr || parent == nullptr) {
        QEL_LOGE("opening story: %s could not be loaded", kLayout);
        return false;
    }
    story->setScale(QEL_SCALE_X, QEL_SCALE_Y);
    parent->addChild(story, zOrder);
    story->runAction(timeline);
    formkit::bindButton(engine::ui::seekNodeByName(story, "Button_skill"), std::move(onSkip));
    story_ = story;
    timeline_ = timeline;
    return true;
}

std::string StorySegments::segmentName(int index) { return "ani" + std::to_string(index + 1); }

void StorySegments::playNext(engine::Node* runner, std::function<void()> onEnd) {
    if (runner == nullptr || timeline_ == nullptr) {
        return;
    }
    // Copied because the lambda runs after index_ has been raised: with index_ at 0 it must play
    // "ani1", although the member is already 1 by then.
    const int segment = index_;
    engine::ui::Timeline* const timeline = timeline_;
    engine::Action* const delayed = engine::Sequence::create(
        engine::DelayTime::create(kSegmentDelay), engine::CallFunc::create([timeline, segment, onEnd] {
            timeline->setLastFrameCallFunc(onEnd);
            if (!timeline->play(segmentName(segment), false)) {
                // A missing segment counts as played, so the story never stalls.
                QEL_LOGE("opening story: no segment %s", segmentName(segment).c_str());
                if (onEnd) {
                    onEnd();
                }
            }
        }));
    delayed->setTag(kDelayActionTag);
    runner->runAction(delayed);
    // Counted on request, not at the end, so isLastSegmentDone is already true while the eighth
    // segment is still pending or playing.
    ++index_;
}

// Pass the node given to playNext, since the pending delay lives there under its tag. index_ is
// not taken back, so a later playNext goes on with the following segment.
void StorySegments::stop(engine::Node* runner) {
    if (runner != nullptr) {
        runner->stopActionByTag(kDelayActionTag);
    }
    if (timeline_ != nullptr) {
        timeline_->clearLastFrameCallFunc();
        timeline_->stopPlaying();
    }
}
