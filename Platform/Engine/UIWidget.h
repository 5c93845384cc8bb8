// The base of the UI widgets that screens are built from (buttons, images, texts, panels, lists).
// A widget is a node that can answer touches through one one-by-one touch listener of its own,
// registered with scene-graph priority (the topmost widget hears a touch first) and swallowing by
// default, so the widget under a button never hears the button's touch.
//
// Hit test. A touch begins on a widget only when the widget is touch enabled, it and every
// ancestor are visible, it and every widget ancestor are enabled, the point lies in its content
// rectangle, and every clipping ancestor (a clipping layout, a scroll view, a clipping node) shows
// the point. Moved, ended and cancelled then follow that touch wherever it goes.
//
// Phases. `addTouchEventListener` hears Began, Moved, Ended and Canceled. A touch that lifts inside
// the widget (and was not taken over by an enclosing scroll view) ends with Ended and then the
// click callback; one that lifts outside ends with Canceled. While the finger is down inside, the
// widget is highlighted (a button shows its pressed image).
//
// Propagation. The phases of a touch are also offered to the nearest enclosing widget
// (`interceptTouchEvent`) while propagation is on (the default): this is how a scroll view scrolls
// when the finger went down on one of its buttons. The enclosing widget may take the touch over
// (`stealTouch`), after which the button is no longer highlighted and ends with Canceled.
//
// States. Enabled is behaviour (a disabled widget hears nothing); bright is look (a button that is
// not bright shows its disabled image). The shader state is the program a renderer would draw the
// widget with (normal or grey); it is kept, not rendered.
//
// Renderers. A widget draws through private renderer nodes (a sprite, a label) that are not its
// children: `getChildren`, the lookups and `clone` see only the widgets and nodes the screen added.
// The renderers take the widget's name, tag, displayed colour and opacity when they are recorded.
//
// Clone. `clone` makes a widget of the same kind with the same node, widget and kind-specific
// properties, the same callbacks, and clones of its widget children, plain node children and
// sprite children (other node kinds added by code are not cloned).
#pragma once

#include <functional>
#include <string>

#include "Engine/EventListener.h"
#include "Engine/Node.h"
#include "Engine/Ref.h"

namespace engine {

class Touch;

namespace ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

// The program a renderer would draw with: the standard textured one or the greyscale one.
enum class ShaderState { Normal, Grey };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // --- Touch ---------------------------------------------------------------------------------
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Swallowing: true by default.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // The test a began touch must pass (see the top of this file), for a world point.
    bool isTouchableAt(const Vec2& worldPoint) const;
    // The point in the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Every clipping ancestor shows the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // This widget and every ancestor are visible, and every widget among them is enabled.
    bool isAncestorsVisibleAndEnabled() const;

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // Called by the widget a touch began on, for each of its phases, on its nearest enclosing
    // widget. The base passes it on to the next enclosing widget while propagation is on.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Taken over by an enclosing widget for the rest of the current touch: no longer highlighted,
    // and the touch ends with Canceled.
    void stealTouch();

    // --- States --------------------------------------------------------------------------------
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setShaderState(ShaderState state) { shaderState_ = state; }
    ShaderState getShaderState() const { return shaderState_; }

    // --- Size ----------------------------------------------------------------------------------
    // With adaptation ignored (the default for images, buttons and texts) the content size follows
    // what the widget shows; an explicit content size turns adaptation off.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreContentAdapt_; }
    void setContentSize(const Size& size) override;
    // The size of what the widget shows, whatever its content size.
    virtual Size getAutoRenderSize() const { return getContentSize(); }

    // --- Copies --------------------------------------------------------------------------------
    // Autoreleased; null only when the kind cannot be made.
    Widget* clone() const;

    bool drawsAtPoint(const Vec2& nodePoint) const override;
    void onEnter() override;
    void onExit() override;

    // The widget kind's name, as the layout files write it ("Widget", "Button", ...).
    virtual const char* getKindName() const { return "Widget"; }

protected:
    Widget() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

    // A new, initialised, autoreleased widget of the same kind.
    virtual Widget* createCloneInstance() const;
    // Copies what is special to the kind; overrides call their base first.
    virtual void copySpecialProperties(const Widget& model);
    // Adds clones of the model's children to this widget.
    virtual void copyClonedChildren(const Widget& model);
    // The content size changed, or what the widget shows changed: lay the renderers out again.
    virtual void onSizeChanged() {}
    // The look (enabled, bright, highlighted) changed.
    virtual void onPressStateChanged() {}
    // This widget's own touch, phase by phase, before the callbacks hear it (scroll views drag
    // with it). A touch that ends inside reaches `onTouchEndedInside` before the callbacks too
    // (check boxes toggle, text fields attach).
    virtual void handleOwnTouch(TouchEventType /*type*/, Touch* /*touch*/) {}
    virtual void onTouchEndedInside() {}
    // Sets the content size without touching the adaptation switch (for renderer-driven sizes).
    void setContentSizeFromRenderer(const Size& size);
    // Records a private renderer inside this widget's space under this widget's identity.
    void visitRenderer(Node* renderer, DrawRecorder& recorder, const AffineTransform& nodeToWorld) const;

    // Clones a child node of any kind this widget can copy; null for kinds it cannot.
    static Node* cloneNode(const Node* node);

    bool ignoreContentAdapt_ = false;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void propagate(TouchEventType type, Touch* touch);
    void dispatch(TouchEventType type);
    Widget* enclosingWidget() const;
    void registerListener();
    void copyProperties(const Widget& model);

    RefPtr<EventListenerTouchOneByOne> listener_;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool stolen_ = false;
    ShaderState shaderState_ = ShaderState::Normal;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
};

}  // namespace ui
}  // namespace engine
