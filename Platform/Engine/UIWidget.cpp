/*
 * Base behaviour of the interface widgets: touch handling, press states, content size and cloning.
 * A touch enters through the listener's lambdas; onTouchBegan() decides whether to take it, and
 * each phase then goes to handleOwnTouch(), to the enclosing widgets through propagate() and last
 * to the callbacks through dispatch(). Size changes end in onSizeChanged(), with
 * ignoreContentAdapt_ telling whether the size follows the content. clone() makes an instance of
 * the same kind, copies its properties and then its children.
 */
#include "Engine/UIWidget.h"

#include <typeinfo>

#include "Engine/ClippingNode.h"
#include "Engine/Director.h"
#include "Engine/DrawRecorder.h"
#include "Engine/EventDispatcher.h"
#include "Engine/Sprite.h"
#include "Engine/Touch.h"
#include "Engine/UILayout.h"

namespace engine {
namespace ui {

Widget* Widget::create() { return makeAutoreleased<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// The listener's lambdas hold a plain pointer to this widget, so the listener must leave the
// dispatcher before the widget is gone. The dispatcher itself may already be null.
Widget::~Widget() {
    if (listener_ && listener_->isRegistered()) {
        if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) {
            dispatcher->removeEventListener(listener_.get());
        }
    }
}

// --- Touch -------------------------------------------------------------------------------------

void Widget::registerListener() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Both setTouchEnabled() and onEnter() come here, so a listener that is already registered is
    // left as it is.
    if (!dispatcher || !listener_ || listener_->isRegistered()) return;
    dispatcher->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!enabled) {
        if (listener_ && listener_->isRegistered()) {
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        }
        listener_.reset();
        // Set directly, not through setHighlighted(), so onPressStateChanged() runs exactly once
        // here whether or not the widget was highlighted.
        highlighted_ = false;
        onPressStateChanged();
        return;
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallowTouches_);
    // The lambdas capture a plain pointer: a counted reference would make the widget and its
    // listener keep each other alive.
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    registerListener();
}

void Widget::setSwallowTouches(bool swallow) {
    // Kept in a field as well, because a listener made later by setTouchEnabled() starts from it.
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::onEnter() {
    // A removal with cleanup takes the node's listeners away; a widget that comes back keeps
    // answering touches.
    if (touchEnabled_) registerListener();
    Node::onEnter();
}

void Widget::onExit() {
    highlighted_ = false;
    Node::onExit();
}

// The point is converted to the widget's own space, so the test is against an unrotated, unscaled
// rectangle from (0, 0) to the content size.
bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

// Every clipping ancestor has to show the point, not just the nearest one. This keeps a widget
// that is scrolled out of a clipped area from taking touches there.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (const auto* layout = dynamic_cast<const Layout*>(node)) {
            if (!layout->isClippingEnabled()) continue;
            const Size& size = layout->getContentSize();
            if (!Rect(0, 0, size.width, size.height).containsPoint(layout->convertToNodeSpace(worldPoint))) {
                return false;
            }
        } else if (const auto* clipper = dynamic_cast<const ClippingNode*>(node)) {
            if (!clipper->isPointShown(worldPoint)) return false;
        }
    }
    return true;
}

// Starts at the widget itself. One hidden node or one disabled widget on the way to the root is
// enough to refuse, so disabling a container blocks the widgets inside it. Nodes that aren't
// widgets are checked for visibility only.
bool Widget::isAncestorsVisibleAndEnabled() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

bool Widget::isTouchableAt(const Vec2& worldPoint) const {
    return touchEnabled_ && isAncestorsVisibleAndEnabled() && hitTest(worldPoint) &&
           isClippingParentContainsPoint(worldPoint);
}

// Plain nodes in between are skipped, so the result may be several levels up. Null means there is
// no widget above.
Widget* Widget::enclosingWidget() const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) return widget;
    }
    return nullptr;
}

// This version doesn't react to the touch; it passes it on upwards with the original sender. Each
// widget on the way checks its own flag, so one with propagation off ends the chain.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagateTouchEvents_) return;
    if (Widget* parent = enclosingWidget()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (!propagateTouchEvents_) return;
    if (Widget* parent = enclosingWidget()) parent->interceptTouchEvent(type, this, touch);
}

// For a widget above that takes over the touch. The phases still arrive here afterwards, but
// stolen_ keeps the highlight off and turns the release into Canceled, so no click follows. The
// next onTouchBegan() clears it.
void Widget::stealTouch() {
    stolen_ = true;
    setHighlighted(false);
}

void Widget::dispatch(TouchEventType type) {
    // The callback may remove the widget from its screen; it stays alive until the callbacks ran.
    const RefPtr<Widget> keepAlive(this);
    // The touch callback runs before the click callback, and a click needs the type Ended. Each
    // function is copied before the call, since the callback may replace the one stored in the
    // widget.
    if (touchCallback_) {
        const TouchCallback callback = touchCallback_;
        callback(this, type);
    }
    if (type == TouchEventType::Ended && clickCallback_) {
        const ClickCallback callback = clickCallback_;
        callback(this);
    }
}

bool Widget::onTouchBegan(Touch* touch) {
    const Vec2& point = touch->getLocation();
    // Returning false leaves the touch to others; nothing in the widget has changed by then.
    if (!isTouchableAt(point)) return false;
    // Covers handleOwnTouch() and propagate(), which run before dispatch() takes its own
    // reference.
    const RefPtr<Widget> keepAlive(this);
    // Has to be cleared before propagate(), because an ancestor may call stealTouch() while it
    // handles this phase.
    stolen_ = false;
    touchBeganPosition_ = point;
    touchMovePosition_ = point;
    setHighlighted(true);
    handleOwnTouch(TouchEventType::Began, touch);
    propagate(TouchEventType::Began, touch);
    dispatch(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    const RefPtr<Widget> keepAlive(this);
    touchMovePosition_ = touch->getLocation();
    // Dragging off the widget removes the highlight and dragging back restores it, unless the
    // touch was stolen.
    setHighlighted(!stolen_ && hitTest(touchMovePosition_));
    handleOwnTouch(TouchEventType::Moved, touch);
    propagate(TouchEventType::Moved, touch);
    dispatch(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    const RefPtr<Widget> keepAlive(this);
    touchEndPosition_ = touch->getLocation();
    // Decided before the handlers run, so moving the widget or stealing the touch during this
    // phase no longer changes the outcome.
    const bool inside = !stolen_ && hitTest(touchEndPosition_);
    setHighlighted(false);
    handleOwnTouch(TouchEventType::Ended, touch);
    propagate(TouchEventType::Ended, touch);
    if (inside) onTouchEndedInside();
    // The widget's own handler and the enclosing widgets got Ended in either case; only the
    // callbacks see Canceled for a release outside or a stolen touch.
    dispatch(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

// The callbacks get Canceled wherever the finger was, and onTouchEndedInside() isn't called.
void Widget::onTouchCancelled(Touch* touch) {
    const RefPtr<Widget> keepAlive(this);
    touchEndPosition_ = touch->getLocation();
    setHighlighted(false);
    handleOwnTouch(TouchEventType::Canceled, touch);
    propagate(TouchEventType::Canceled, touch);
    dispatch(TouchEventType::Canceled);
}

// --- States ------------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A disabled widget must not stay pressed. The field is set directly because
    // onPressStateChanged() follows anyway.
    if (!enabled) highlighted_ = false;
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    // onTouchMoved() calls this for each move, so an unchanged state returns before
    // onPressStateChanged() does any work.
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

// --- Size --------------------------------------------------------------------------------------

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreContentAdapt_ = ignore;
    // Turning adaptation on measures at once; turning it off keeps the current size.
    if (ignore) setContentSizeFromRenderer(getAutoRenderSize());
}

void Widget::setContentSize(const Size& size) {
    // An explicit size ends adaptation. The flag is changed before onSizeChanged(), because
    // overrides such as the one in Text read it to decide whether the size is a fixed area.
    ignoreContentAdapt_ = false;
    Node::setContentSize(size);
    onSizeChanged();
}

// Sets a size that was measured from the content, so unlike setContentSize() it leaves the
// adaptation flag alone.
void Widget::setContentSizeFromRenderer(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

bool Widget::drawsAtPoint(const Vec2& /*nodePoint*/) const { return false; }

// Brings the renderer's name, tag, opacity and colour up to date just before each visit, so
// widgets needn't pass these on when they change. The displayed values are used, not the widget's
// own, so the effect of its ancestors is included.
void Widget::visitRenderer(Node* renderer, DrawRecorder& recorder, const AffineTransform& nodeToWorld) const {
    if (!renderer) return;
    renderer->setName(getName());
    renderer->setTag(getTag());
    renderer->setOpacity(getDisplayedOpacity());
    renderer->setColor(getDisplayedColor());
    renderer->visit(recorder, nodeToWorld);
}

// --- Copies ------------------------------------------------------------------------------------

Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copySpecialProperties(const Widget& /*model*/) {}

void Widget::copyProperties(const Widget& model) {
    setName(model.getName());
    setTag(model.getTag());
    setLocalZOrder(model.getLocalZOrder());
    setAnchorPoint(model.getAnchorPoint());
    setPosition(model.getPosition());
    setScaleX(model.getScaleX());
    setScaleY(model.getScaleY());
    setRotation(model.getRotation());
    setVisible(model.isVisible());
    setOpacity(model.getOpacity());
    setColor(model.getColor());
    setCascadeOpacityEnabled(model.isCascadeOpacityEnabled());
    setCascadeColorEnabled(model.isCascadeColorEnabled());
    setSwallowTouches(model.swallowTouches_);
    setPropagateTouchEvents(model.propagateTouchEvents_);
    setTouchEnabled(model.touchEnabled_);
    // These states are copied as plain fields, and the single onPressStateChanged() at the end
    // covers them together.
    enabled_ = model.enabled_;
    bright_ = model.bright_;
    shaderState_ = model.shaderState_;
    // The copy calls the same functions, with itself as the sender. Whatever a function captured
    // still refers to the original objects.
    touchCallback_ = model.touchCallback_;
    clickCallback_ = model.clickCallback_;
    copySpecialProperties(model);
    // The kind's properties may have sized the widget from what it shows; the model's size wins
    // unless it adapts to its content too.
    if (model.ignoreContentAdapt_) {
        ignoreContentAdaptWithSize(true);
    } else {
        setContentSize(model.getContentSize());
    }
    onPressStateChanged();
}

// Widgets clone themselves. Otherwise only an exact Node or an exact Sprite is copied: the typeid
// comparison refuses derived classes, which would lose their own state. Null means the node can't
// be copied. The argument itself must not be null.
Node* Widget::cloneNode(const Node* node) {
    if (const auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();
    Node* copy = nullptr;
    if (typeid(*node) == typeid(Node)) {
        copy = Node::create();
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(node); sprite && typeid(*node) == typeid(Sprite)) {
        Sprite* spriteCopy = sprite->getTexturePath().empty() ? Sprite::create() : Sprite::create(sprite->getTexturePath());
        if (!spriteCopy) return nullptr;
        spriteCopy->setFlippedX(sprite->isFlippedX());
        spriteCopy->setFlippedY(sprite->isFlippedY());
        copy = spriteCopy;
    } else {
        return nullptr;
    }
    copy->setName(node->getName());
    copy->setTag(node->getTag());
    copy->setLocalZOrder(node->getLocalZOrder());
    copy->setAnchorPoint(node->getAnchorPoint());
    copy->setContentSize(node->getContentSize());
    copy->setPosition(node->getPosition());
    copy->setScaleX(node->getScaleX());
    copy->setScaleY(node->getScaleY());
    copy->setRotation(node->getRotation());
    copy->setVisible(node->isVisible());
    copy->setOpacity(node->getOpacity());
    copy->setColor(node->getColor());
    copy->setCascadeOpacityEnabled(node->isCascadeOpacityEnabled());
    copy->setCascadeColorEnabled(node->isCascadeColorEnabled());
    for (const Node* child : node->getChildren()) {
        // A child that can't be copied is left out together with everything below it, and the rest
        // of the tree is still copied.
        if (Node* childCopy = cloneNode(child)) copy->addChild(childCopy, child->getLocalZOrder());
    }
    return copy;
}

void Widget::copyClonedChildren(const Widget& model) {
    for (const Node* child : model.getChildren()) {
        if (Node* copy = cloneNode(child)) addChild(copy, child->getLocalZOrder());
    }
}

// createCloneInstance() chooses the kind, so each widget class has to override it to get copies of
// its own type. Properties come before children, so the children join a widget that already has
// its final size. The result comes from create() and is autoreleased, so the caller has to add it
// to a parent or retain it.
Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(*this);
    copy->copyClonedChildren(*this);
    return copy;
}

}  // namespace ui
}  // namespace engine
