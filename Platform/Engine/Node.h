// The scene-graph node. A node owns its children through reference counts, keeps them ordered by
// local z-order (equal z-orders keep their order of arrival), carries the 2D transform, visibility,
// opacity and colour (optionally cascading to the children), and is the target of scheduled
// callbacks, actions and event listeners. A node is "running" between onEnter and onExit, that
// is while it is part of the running scene; cleanup stops everything scheduled on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Ref.h"
#include "Engine/Types.h"

namespace engine {

class Action;
class DrawRecorder;

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static AffineTransform identity() { return {}; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: the result applies `other` first, then this.
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform inverse() const;
    Rect apply(const Rect& r) const;  // axis-aligned bounds of the transformed rectangle
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- Tree -------------------------------------------------------------------------------
    // addChild retains the child; a child that already has a parent is refused (logged).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removal releases the child; with cleanup its actions and callbacks (and those of its
    // subtree) are stopped first. A running child gets onExit before it leaves.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    // Children in draw order: ascending local z-order, equal z-orders in order of arrival. Adding
    // or removing a child invalidates the list: walk a copy to change the tree on the way.
    const std::vector<Node*>& getChildren() const {
        settleChildren();
        return children_;
    }
    std::size_t getChildrenCount() const { return children_.size() - childHoles_; }
    // Direct children only; the first match in draw order.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first (pre-order) search of the whole subtree below this node.
    Node* findChildByTagRecursive(int tag) const;
    Node* findChildByNameRecursive(const std::string& name) const;

    // Changing the z-order moves the node behind the siblings of its new z-order (a new arrival).
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);
    // Order of arrival among siblings: increases with every add and reorder, engine-wide.
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- Transform --------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Anchor in fractions of the content size; (0, 0) for plain nodes, (0.5, 0.5) for sprites.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; }  // the x scale; meaningful when both are equal
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Opacity and colour. The displayed value is the node's own multiplied by its parent's
    // displayed value when the parent cascades (opacity / 255, colour channel-wise / 255).
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Local space (origin at the bottom-left of the content) to the parent's space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with the anchor point as the origin of node space.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- Life cycle -------------------------------------------------------------------------
    // Called when the node (with its parent) joins the running scene, and when it leaves.
    // Overrides must call the base: it walks the children and resumes / pauses the node.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions, scheduled callbacks and event listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Scheduling (through the director's scheduler) ----------------------------------------
    // Per-frame `update(dt)`; lower priority values run first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Timed callbacks under a key unique per node. `repeat` counts the extra runs after the
    // first (0 runs once); kRepeatForever never stops. Rescheduling a key updates its timing.
    using TimedCallback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(const TimedCallback& callback, float interval, const std::string& key);
    void schedule(const TimedCallback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const TimedCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();  // timed callbacks and the per-frame update
    bool isScheduled(const std::string& key) const;

    // Pauses / resumes this node's scheduled callbacks, actions and event listeners (not the
    // children's). A node that is not running is paused.
    virtual void pause();
    virtual void resume();

    // --- Actions (through the director's action manager) --------------------------------------
    // Runs the action on this node and returns it; the manager retains it until it is done.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Drawing (recorded, not rendered) -----------------------------------------------------
    // Visits the subtree in draw order (children below z 0, the node itself, the rest), skipping
    // invisible nodes, and lets each node record what it draws.
    virtual void visit(DrawRecorder& recorder, const AffineTransform& parentToWorld);
    virtual void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld);
    // Whether what this node itself draws covers a point of its node space (children aside).
    // Plain nodes draw nothing; clipping stencils hit-test through this.
    virtual bool drawsAtPoint(const Vec2& nodePoint) const;

    // --- User data ----------------------------------------------------------------------------
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_.get(); }

protected:
    Node() = default;

    // The tail of every kind's `create`: `object` is new; it is autoreleased when `ok`, else
    // deleted and null is returned.
    template <class T>
    static T* finishCreate(T* object, bool ok) {
        if (!ok) {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }

    // Hooks for subclasses that derive visual state from opacity and colour.
    virtual void updateDisplayedOpacity() {}
    virtual void updateDisplayedColor() {}

private:
    void insertChild(Node* child, int localZOrder);
    // Leaves a hole where the child was; the list is settled when next read.
    void takeOutChild(Node* child);
    // Puts children_ in draw order: drops the holes and merges the late arrivals in.
    void settleChildren() const;
    void detachChild(Node* child, bool cleanup);
    void notifyDisplayedOpacityChanged();
    void notifyDisplayedColorChanged();

    Node* parent_ = nullptr;
    // Children are appended as they arrive and removed by their index, leaving a hole (null), so
    // that adding and removing one costs the same however many siblings it has. The list is put
    // in draw order whenever it is read: the leading `orderedChildren_` entries (holes aside) are
    // in draw order already, the rest arrived out of order.
    mutable std::vector<Node*> children_;
    mutable std::size_t orderedChildren_ = 0;
    mutable std::size_t childHoles_ = 0;
    mutable int lastOrderedZ_ = 0;  // z-order of the last child of the ordered part
    std::size_t indexInParent_ = 0;  // where the node is in its parent's children_
    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
};

}  // namespace engine
