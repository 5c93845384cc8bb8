/*
 * Moves one inner container behind a clipping view and keeps it covering that view. Jumps and
 * drags go through setInnerContainerPosition, which clamps the target and reports a real change;
 * timed scrolls clamp their target first, run as a tagged action on the container and report once
 * at the end. Touches of the view itself and those passed on from widgets inside it share one
 * press, move and release path. A press or a new jump or scroll first stops the running action, so
 * two movements never compete for the position.
 */
#include "Engine/UIScrollView.h"

#include <cmath>

#include "Engine/ActionEase.h"
#include "Engine/ActionComposite.h"
#include "Engine/ActionInstant.h"
#include "Engine/ActionInterval.h"
#include "Engine/Touch.h"

namespace engine {
namespace ui {

namespace {
// Marks the scroll action, so it can be found and stopped without touching other actions on the
// container.
constexpr int kAutoScrollTag = 0x5c011;
constexpr float kEdgeTolerance = 1e-3f;
}  // namespace

ScrollView* ScrollView::create() { return makeAutoreleased<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    if (!inner_) return false;
    // The base version is called by name because this class's own addChild would forward to the
    // container, not attach it to the view.
    Layout::addChild(inner_, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

Widget* ScrollView::createCloneInstance() const { return ScrollView::create(); }

void ScrollView::copySpecialProperties(const Widget& model) {
    Layout::copySpecialProperties(model);
    const auto* view = dynamic_cast<const ScrollView*>(&model);
    if (!view) return;
    direction_ = view->direction_;
    scrollBarEnabled_ = view->scrollBarEnabled_;
    callback_ = view->callback_;
    // Order matters: the container's size is bounded by the view's size. The position is then set
    // directly, so the listener copied above hears nothing while cloning.
    setContentSize(view->getContentSize());
    setInnerContainerSize(view->getInnerContainerSize());
    inner_->setPosition(view->getInnerContainerPosition());
}

// init has already given the clone its own container, so only the contents of the model's
// container are copied, with their z-orders.
void ScrollView::copyClonedChildren(const Widget& model) {
    const auto* view = dynamic_cast<const ScrollView*>(&model);
    if (!view) return;
    for (const Node* child : view->inner_->getChildren()) {
        if (Node* copy = cloneNode(child)) inner_->addChild(copy, child->getLocalZOrder());
    }
}

void ScrollView::addChild(Node* child, int localZOrder) { inner_->addChild(child, localZOrder); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == inner_) return;  // the container stays
    inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { inner_->removeAllChildrenWithCleanup(cleanup); }

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }
const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // Read before the resize changes it. With a view 100 high and a container 300 high at y -200,
    // the top is at 100; growing to 400 gives y -300, which still shows the top.
    const float oldTop = inner_->getPositionY() + inner_->getContentSize().height;
    inner_->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    // Keep the distance between the container's top and the view's top.
    inner_->setPosition(clamp(Vec2(inner_->getPositionX(), oldTop - inner_->getContentSize().height)));
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Until init has created the container there is nothing to adjust.
    if (!inner_) return;
    setInnerContainerSize(inner_->getContentSize());
}

// The lowest allowed position, with 0 as the highest: a view 100 high over a container 300 high
// gives y -200. An axis with no room to move gives 0.
Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    return Vec2(std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height));
}

Vec2 ScrollView::clamp(const Vec2& position) const {
    const Vec2 low = minPosition();
    return Vec2(std::max(low.x, std::min(0.f, position.x)), std::max(low.y, std::min(0.f, position.y)));
}

void ScrollView::notifyMoved() {
    if (!callback_) return;
    // A listener may drop the last reference to this view or replace the callback, so both the
    // view and a copy of the callback are held until the last call returns.
    const RefPtr<ScrollView> keepAlive(this);
    const EventCallback callback = callback_;
    callback(this, ScrollEventType::Scrolling);
    // Read after the Scrolling call, so the edge checks see any move that listener made. Where an
    // axis has no room to move, low is 0 and both of its edges are reported.
    const Vec2 low = minPosition();
    const Vec2& at = inner_->getPosition();
    const bool vertical = direction_ == ScrollDirection::Vertical || direction_ == ScrollDirection::Both;
    const bool horizontal = direction_ == ScrollDirection::Horizontal || direction_ == ScrollDirection::Both;
    if (vertical && std::fabs(at.y - low.y) <= kEdgeTolerance) callback(this, ScrollEventType::ScrollToTop);
    if (vertical && std::fabs(at.y) <= kEdgeTolerance) callback(this, ScrollEventType::ScrollToBottom);
    if (horizontal && std::fabs(at.x) <= kEdgeTolerance) callback(this, ScrollEventType::ScrollToLeft);
    if (horizontal && std::fabs(at.x - low.x) <= kEdgeTolerance) callback(this, ScrollEventType::ScrollToRight);
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    const Vec2 target = clamp(position);
    // A drag pushed further against an edge ends here, so no event repeats while the container
    // stands still.
    if (target == inner_->getPosition()) return;
    inner_->setPosition(target);
    notifyMoved();
}

Vec2 ScrollView::percentPosition(float horizontal, float vertical) const {
    const Vec2 low = minPosition();
    const auto fraction = [](float percent) { return std::max(0.f, std::min(100.f, percent)) / 100.f; };
    // The vertical axis is reversed because y is lowest at the top: with low.y -200, 0 percent
    // gives -200, 25 gives -150 and 100 gives 0. With low.x -200, horizontal 25 gives -50.
    return Vec2(low.x * fraction(horizontal), low.y * (1.f - fraction(vertical)));
}

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

void ScrollView::jumpToPercentVertical(float percent) {
    // A scroll still running would overwrite the jumped position on its next step.
    stopAutoScroll();
    setInnerContainerPosition(Vec2(inner_->getPositionX(), percentPosition(0, percent).y));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(percentPosition(percent, 0).x, inner_->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    setInnerContainerPosition(percentPosition(percent.x, percent.y));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
void ScrollView::scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    moveInnerTo(Vec2(inner_->getPositionX(), percentPosition(0, percent).y), seconds, attenuated, nullptr);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    moveInnerTo(Vec2(percentPosition(percent, 0).x, inner_->getPositionY()), seconds, attenuated, nullptr);
}

// `done` runs at once when `seconds` is zero or less, even if the container was already there. A
// timed scroll that is stopped early never runs it.
void ScrollView::moveInnerTo(const Vec2& position, float seconds, bool attenuated, std::function<void()> done) {
    stopAutoScroll();
    const Vec2 target = clamp(position);
    if (seconds <= 0.f) {
        setInnerContainerPosition(target);
        if (done) done();
        return;
    }
    ActionInterval* move = MoveTo::create(seconds, target);
    // Rate 2 makes the movement start fast and slow down towards the target.
    if (attenuated) move = EaseOut::create(move, 2.f);
    ScrollView* self = this;
    // The action sets the position without going through setInnerContainerPosition, so this last
    // step is what reports the move. Listeners are told before `done` runs.
    Action* sequence = Sequence::create(move, CallFunc::create([self, done] {
        self->notifyMoved();
        if (done) done();
    }));
    // The tag is on the whole sequence, so stopping it also cancels the closing step.
    sequence->setTag(kAutoScrollTag);
    inner_->runAction(sequence);
}

void ScrollView::stopAutoScroll() { inner_->stopActionByTag(kAutoScrollTag); }
bool ScrollView::isAutoScrolling() const { return inner_->getActionByTag(kAutoScrollTag) != nullptr; }

float ScrollView::getScrolledPercentVertical() const {
    const float low = minPosition().y;
    // Inverts percentPosition: with low -200 and y -150 the result is 25. Without room to scroll
    // it returns 0 and avoids dividing by zero.
    return low < 0 ? (1.f - inner_->getPositionY() / low) * 100.f : 0.f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float low = minPosition().x;
    return low < 0 ? inner_->getPositionX() / low * 100.f : 0.f;
}

// --- Dragging ------------------------------------------------------------------------------------

void ScrollView::handleOwnTouch(TouchEventType type, Touch* touch) { interceptTouchEvent(type, this, touch); }

// The view's own touches arrive here too, with the view as sender. A canceled touch ends the
// gesture just as a lifted finger does.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::Began: handlePress(touch); break;
        case TouchEventType::Moved: handleMove(touch, sender); break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled: handleRelease(touch); break;
    }
    Widget::interceptTouchEvent(type, sender, touch);
}

void ScrollView::handlePress(Touch* /*touch*/) {
    // Touching a moving list halts it where it is, and the `done` of that scroll is dropped.
    stopAutoScroll();
    tracking_ = true;
    dragging_ = false;
}

void ScrollView::handleMove(Touch* touch, Widget* sender) {
    if (!tracking_ || direction_ == ScrollDirection::None) return;
    if (!dragging_) {
        // Measured from where the touch began, so many small moves add up; exactly 10 is not yet a
        // drag. Once dragging, the test is skipped and the finger may come back near its start.
        if (touch->getLocation().distance(touch->getStartLocation()) <= kDragThreshold) return;
        dragging_ = true;
        if (sender != this) sender->stealTouch();
    }
    // The finger's movement in this view's space.
    const Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    // A direction drops the other axis, while Both keeps the two. Only the latest movement is
    // applied, so the container does not leap by the distance spent reaching the threshold.
    Vec2 step(0, 0);
    if (direction_ != ScrollDirection::Vertical) step.x = delta.x;
    if (direction_ != ScrollDirection::Horizontal) step.y = delta.y;
    setInnerContainerPosition(inner_->getPosition() + step);
}

// Nothing is set in motion here: the container rests where the finger left it, and later moves are
// ignored until the next press.
void ScrollView::handleRelease(Touch* /*touch*/) {
    tracking_ = false;
    dragging_ = false;
}

}  // namespace ui
}  // namespace engine
