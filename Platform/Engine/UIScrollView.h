// Scrolling containers. A `ScrollView` is a clipping panel (the view) over an inner container that
// holds what is added to the scroll view; the container is at least as large as the view and
// moves within it: its x within [view width - inner width, 0], its y within [view height - inner
// height, 0]. A new or resized container keeps its distance from the top (a fresh one starts at
// the top). Dragging moves it along the allowed directions, without bounce; a drag that starts on
// a widget inside the view (a cell's button) takes that touch over once it has moved more than
// kDragThreshold, so the button then ends with Canceled instead of a click.
//
// Percentages: vertical 0 is the top and 100 the bottom; horizontal 0 the left and 100 the right.
// `jumpTo...` moves at once; `scrollTo...` moves over the given time with the director's actions.
// Events: Scrolling after each move, and ScrollToTop / Bottom / Left / Right when a move reaches
// that edge.
//
// `addChild`, `removeChild` and `removeAllChildren` on a scroll view act on the inner container;
// its items are `getInnerContainer()->getChildren()`.
#pragma once

#include <functional>

#include "Engine/Ref.h"
#include "Engine/UILayout.h"

namespace engine {
namespace ui {

enum class ScrollDirection { None, Vertical, Horizontal, Both };
enum class ScrollEventType { Scrolling, ScrollToTop, ScrollToBottom, ScrollToLeft, ScrollToRight };

class ScrollView : public Layout {
public:
    static constexpr float kDragThreshold = 10.f;
    using EventCallback = std::function<void(Ref* sender, ScrollEventType type)>;

    static ScrollView* create();
    bool init() override;

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }
    Layout* getInnerContainer() const { return inner_; }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    const Vec2& getInnerContainerPosition() const;
    // Moves the container, kept within its bounds.
    void setInnerContainerPosition(const Vec2& position);

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void scrollToTop(float seconds, bool attenuated = true);
    void scrollToBottom(float seconds, bool attenuated = true);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated = true);
    void stopAutoScroll();
    bool isAutoScrolling() const;
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }
    // The bar is not drawn headless; the switch is kept.
    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }

    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    const char* getKindName() const override { return "ScrollView"; }

protected:
    ScrollView() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void copyClonedChildren(const Widget& model) override;
    void onSizeChanged() override;
    void handleOwnTouch(TouchEventType type, Touch* touch) override;

    // The drag gesture, from this view's own touch or one taken from a widget inside it.
    virtual void handlePress(Touch* touch);
    virtual void handleMove(Touch* touch, Widget* sender);
    virtual void handleRelease(Touch* touch);
    // Moves the container to a (clamped) position over `seconds`, then runs `done` (may be empty).
    void moveInnerTo(const Vec2& position, float seconds, bool attenuated, std::function<void()> done);
    Vec2 minPosition() const;
    Vec2 clamp(const Vec2& position) const;
    void notifyMoved();
    bool isDragging() const { return dragging_; }

private:
    Vec2 percentPosition(float horizontal, float vertical) const;

    Layout* inner_ = nullptr;  // a child of this view
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool scrollBarEnabled_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    EventCallback callback_;
};

}  // namespace ui
}  // namespace engine
