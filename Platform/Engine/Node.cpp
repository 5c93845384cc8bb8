/*
 * Keeps a tree of reference-counted nodes and forwards each node's timing, actions and events to
 * the managers held by the director. Adding and removing children only appends to or punches holes
 * in the child list, and every read through getChildren first settles it into draw order. Adding a
 * child to a running node enters it at once, while a child of a stopped node waits until onEnter
 * walks down from above. Transforms and displayed opacity or colour are not cached: they are
 * computed on request by walking up the parents, while visit carries the world transform downwards
 * instead. Whatever is scheduled on a stopped node starts paused and is resumed by onEnter.
 */
#include "Engine/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/ActionManager.h"
#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/Log.h"
#include "Engine/Scheduler.h"

namespace engine {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;

// Engine-wide counter behind the order of arrival of siblings.
std::uint64_t g_nextOrderOfArrival = 1;

// Holes left by removed children are swept on the next read of the list, or once they make up
// most of it.
constexpr std::size_t kChildHoleSlack = 64;

// Both arguments must be non-null, so holes have to be dropped before sorting. Each insertion
// draws a fresh arrival number, so no two siblings compare equal and the unstable std::sort still
// gives one definite order.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// These three helpers ask the director on every call and their users don't test for null, so the
// managers must exist whenever a node schedules, runs actions, enters or exits. Only the
// destructor checks for their absence.
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }
EventDispatcher* eventDispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Children retained for a walk during which callbacks may change the list.
class RetainedChildren {
public:
    // Takes its own copy of the list, because the vector behind getChildren may be reordered or
    // reallocated by a callback. The list must hold no nulls, which getChildren ensures by
    // settling first.
    explicit RetainedChildren(const std::vector<Node*>& children) : children_(children) {
        for (Node* child : children_) child->retain();
    }
    // Dropping these references may destroy a child that a callback removed during the walk.
    ~RetainedChildren() {
        for (Node* child : children_) child->release();
    }
    // A copy would release the children a second time without having retained them.
    RetainedChildren(const RetainedChildren&) = delete;
    RetainedChildren& operator=(const RetainedChildren&) = delete;
    const std::vector<Node*>& get() const { return children_; }

private:
    std::vector<Node*> children_;
};

// Widens before multiplying, since the product can reach 65025, and truncates the quotient. A
// parent of 255 leaves the value unchanged, and 128 under 128 gives 16384 / 255 = 64.
uint8_t multiplyChannel(uint8_t own, uint8_t parent) {
    return static_cast<uint8_t>(static_cast<unsigned>(own) * parent / 255u);
}

}  // namespace

// --- AffineTransform --------------------------------------------------------------------------

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    // The linear part is the matrix product this * o; the last column sends o's translation
    // through this transform and then adds this one's own. Swapping the operands gives a different
    // result as soon as rotation, scale and translation mix.
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        // A collapsed node (scale 0) has no inverse: every point maps to NaN, which no rectangle
        // contains, so nothing hits it.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    // Inverts the 2x2 part by its determinant, then maps the translation back through it. With
    // scale 2 and tx 10, det is 4, so a becomes 0.5 and tx becomes -20 * 0.25 = -5; x = 30 then
    // maps to 10, which the forward transform sends to 30 again.
    const float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect AffineTransform::apply(const Rect& rect) const {
    // All four corners are needed, because under rotation any of them can become an extreme. A 4
    // by 2 rectangle at the origin turned 90 degrees clockwise spans x from 0 to 2 and y from -4
    // to 0.
    const Vec2 corners[4] = {apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
                             apply(Vec2(rect.getMaxX(), rect.getMaxY())), apply(Vec2(rect.getMinX(), rect.getMaxY()))};
    return Rect::enclosing(corners);
}

// --- Creation ---------------------------------------------------------------------------------

Node* Node::create() {
    Node* node = new Node();
    return finishCreate(node, node->init());
}

bool Node::init() { return true; }

Node::~Node() {
    // Children that someone else still retains outlive this node, so their parent pointer is
    // cleared before the reference is given up. They receive no exit or cleanup calls here.
    // Entries may be null, as the list is not settled first.
    for (Node* child : children_) {
        if (!child) continue;
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    childHoles_ = 0;
    orderedChildren_ = 0;
    Director* director = Director::getInstance();
    // The scheduler and the dispatcher know this node by its bare address, so both must drop it
    // before the memory goes away. Either may be absent here.
    if (Scheduler* s = director->getScheduler()) s->forgetTarget(this);
    if (EventDispatcher* e = director->getEventDispatcher()) e->removeEventListenersForTarget(this, false);
}

// --- Tree -------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Reuses the z-order the child already carries, for instance from a setLocalZOrder call made
    // before it had a parent.
    if (child) addChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the add so that the child's onEnter already sees its tag. A child that is then
    // refused keeps the new tag.
    if (child) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        QEL_LOGE("Node::addChild: null child");
        return;
    }
    if (child == this || child->parent_) {
        QEL_LOGE("Node::addChild: child \"%s\" already has a parent; refused", child->name_.c_str());
        return;
    }
    // Only a parentless child gets this far, so the walk can match only the root of the tree this
    // node is in. Accepting that root would close a cycle, and every walk up the parents would
    // then never end.
    for (const Node* up = this; up; up = up->parent_) {
        if (up == child) {
            QEL_LOGE("Node::addChild: child \"%s\" is an ancestor; refused", child->name_.c_str());
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    insertChild(child, localZOrder);
    // Under a stopped parent nothing more happens now; the parent's own onEnter will reach the
    // child later. The link is already in place here, so the child's callbacks can use getParent.
    if (running_) {
        child->onEnter();
        // The child may have left again during its onEnter.
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

// Shared by addChild and reorderChild; it touches neither the reference count nor the parent
// pointer. With z-orders 0 and 2 settled, adding 2 extends the ordered part, while adding 1 leaves
// it at two entries and the newcomer waits for settleChildren. With no ordered entries
// lastOrderedZ_ is not consulted, so it may be stale then.
void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextOrderOfArrival++;
    // The latest arrival goes behind every sibling of its z-order, so it extends the ordered part
    // when nothing there has a higher z-order.
    const bool inOrder =
        orderedChildren_ == children_.size() && (orderedChildren_ == 0 || localZOrder >= lastOrderedZ_);
    child->indexInParent_ = children_.size();
    children_.push_back(child);
    if (inOrder) {
        ++orderedChildren_;
        lastOrderedZ_ = localZOrder;
    }
}

// Only empties the slot: clearing parent_ and releasing are left to the caller, which lets
// reorderChild put the same child straight back in. The slot still counts in children_.size() and
// orderedChildren_, so the indices of the other children stay valid.
void Node::takeOutChild(Node* child) {
    const std::size_t index = child->indexInParent_;
    if (index >= children_.size() || children_[index] != child) {
        QEL_LOGE("Node::takeOutChild: the child is not where it was put");
        return;
    }
    children_[index] = nullptr;
    ++childHoles_;
    // Both limits must be passed: 65 holes in 129 slots trigger a sweep, 65 in 130 do not. This
    // bounds the list when children come and go without anyone reading it.
    if (childHoles_ > kChildHoleSlack && childHoles_ > children_.size() / 2) settleChildren();
}

// Const because reading the list triggers it; it changes only the mutable bookkeeping and the
// children's stored indices. For slots z0, hole, z2, z1 with three ordered slots, two ordered
// children survive, the tail z1 is sorted alone and the merge gives z0, z1, z2. Pointers and
// iterators into children_ don't survive this.
void Node::settleChildren() const {
    if (childHoles_ == 0 && orderedChildren_ == children_.size()) return;
    std::size_t kept = 0;
    std::size_t ordered = 0;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node* const child = children_[i];
        if (!child) continue;
        // orderedChildren_ counts slots, holes included, so the length of the ordered run has to
        // be recounted without them.
        if (i < orderedChildren_) ++ordered;
        children_[kept++] = child;
    }
    children_.resize(kept);
    const auto lateArrivals = children_.begin() + static_cast<std::ptrdiff_t>(ordered);
    std::sort(lateArrivals, children_.end(), drawsBefore);
    std::inplace_merge(children_.begin(), lateArrivals, children_.end(), drawsBefore);
    // takeOutChild finds a child by this index, so it must be rewritten whenever entries move.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->indexInParent_ = i;
    orderedChildren_ = children_.size();
    childHoles_ = 0;
    lastOrderedZ_ = children_.empty() ? 0 : children_.back()->localZOrder_;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

// The order is exit, cleanup, then unlinking, so that the callbacks still find the child attached
// to its parent.
void Node::detachChild(Node* child, bool cleanup) {
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit callbacks may have taken the child out already.
    if (child->parent_ != this) return;
    takeOutChild(child);
    // Cleared before the release, because the child may be destroyed by it or, if retained
    // elsewhere, live on without this parent.
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Takes out only the first match in draw order; other children with the same tag stay.
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        QEL_LOGD("Node::removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    } else {
        QEL_LOGD("Node::removeChildByName: no child named \"%s\"", name.c_str());
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Removes the holes, so the loop below needs no null test and the exit calls come in draw
    // order.
    settleChildren();
    std::vector<Node*> leaving;
    // The list is emptied before any callback runs. Children added by a callback go into the fresh
    // list and stay, and getChildren no longer shows the leaving ones although their parent_ still
    // points here until their turn is over.
    leaving.swap(children_);
    orderedChildren_ = 0;
    childHoles_ = 0;
    for (Node* child : leaving) {
        if (running_ && child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be destroyed by the call and must
    // not be touched after it.
    if (parent_) parent_->removeChild(this, cleanup);
}

// kInvalidTag gets no special treatment: searching for it returns the first child that still has
// the default tag.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Nodes start with an empty name, so without this test an empty search would return the first
    // unnamed child.
    if (name.empty()) return nullptr;
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::findChildByTagRecursive(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) return child;
        // A child's whole subtree is searched before its next sibling, so a match deep under the
        // first child wins over the second child itself.
        if (Node* found = child->findChildByTagRecursive(tag)) return found;
    }
    return nullptr;
}

Node* Node::findChildByNameRecursive(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
        if (Node* found = child->findChildByNameRecursive(name)) return found;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to do the move, since writing the field alone would leave its ordered
        // list wrong without its knowing.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
        orderOfArrival_ = g_nextOrderOfArrival++;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) {
        QEL_LOGE("Node::reorderChild: not a child of this node");
        return;
    }
    // The child keeps its parent, its reference and its running state, and no enter or exit calls
    // are made. Even an unchanged z-order moves it behind its equals, because it gets a new
    // arrival number.
    takeOutChild(child);
    insertChild(child, localZOrder);
}

// --- Transform --------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float sx, float sy) {
    // Goes through the virtual per-axis setters, so a subclass that overrides those also sees
    // uniform scaling.
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setVisible(bool visible) { visible_ = visible; }

AffineTransform Node::getNodeToParentTransform() const {
    // Scale, then rotate clockwise, about the anchor; the anchor lands on the position.
    const float radians = rotation_ * kDegreesToRadians;
    // An unrotated node skips the trigonometric calls and gets exact factors.
    const float cosR = rotation_ == 0.f ? 1.f : std::cos(radians);
    const float sinR = rotation_ == 0.f ? 0.f : std::sin(radians);
    AffineTransform t;
    t.a = cosR * scaleX_;
    // The minus sign here, with the plus below, makes positive angles clockwise with y pointing
    // up: at 90 degrees (1, 0) goes to (0, -1).
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    const Vec2 anchor = getAnchorPointInPoints();
    // Solves for the translation that puts the anchor on the position. With size 100 by 50, anchor
    // (0.5, 0.5), scale 2 and position (200, 100), it is (200 - 100, 100 - 50) = (100, 50), and
    // the local point (50, 25) lands on (200, 100).
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is applied after what has been gathered so far, hence on the left. The cost
    // grows with depth on every call, but the setters have nothing to invalidate.
    for (const Node* up = parent_; up; up = up->parent_) t = up->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor offset is in node space, so it is subtracted after the conversion here and added
    // before it in convertToWorldSpaceAR.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // Covers this node's content size only; children that reach outside it are not counted.
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- Opacity and colour -----------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    // Stored before notifying, so that a hook which reads the displayed value gets the new one.
    opacity_ = opacity;
    notifyDisplayedOpacityChanged();
}

uint8_t Node::getDisplayedOpacity() const {
    // The climb ends at the first parent that doesn't cascade. An own opacity of 200 under a
    // cascading parent displayed at 128 gives 25600 / 255 = 100.
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    return multiplyChannel(opacity_, parent_->getDisplayedOpacity());
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    notifyDisplayedColorChanged();
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    const Color3B p = parent_->getDisplayedColor();
    return {multiplyChannel(color_.r, p.r), multiplyChannel(color_.g, p.g), multiplyChannel(color_.b, p.b)};
}

// Runs the hook on this node first, then goes down only while nodes cascade, since below a node
// that doesn't the displayed value cannot have changed. The child list is walked directly, without
// a copy, so the hooks must not add, remove or reorder children.
void Node::notifyDisplayedOpacityChanged() {
    updateDisplayedOpacity();
    if (!cascadeOpacity_) return;
    for (Node* child : getChildren()) child->notifyDisplayedOpacityChanged();
}

void Node::notifyDisplayedColorChanged() {
    updateDisplayedColor();
    if (!cascadeColor_) return;
    for (Node* child : getChildren()) child->notifyDisplayedColorChanged();
}

// --- Life cycle -------------------------------------------------------------------------------
// Enter and exit walk the subtree in pre-order: the node first, then its children in draw order.

void Node::onEnter() {
    // Set before anything else, so that a child added from a callback during the walk is entered
    // by addChild, and callbacks scheduled meanwhile don't start paused.
    running_ = true;
    resume();
    const RetainedChildren children(getChildren());
    for (Node* child : children.get()) {
        // Skips a child that an earlier sibling's callback has taken out, or that has already been
        // entered, for example by being removed and added again.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    const RetainedChildren children(getChildren());
    for (Node* child : children.get()) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    const RetainedChildren children(getChildren());
    for (Node* child : children.get()) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Only pauses: actions, timers and listeners stay registered and carry on at the next onEnter
    // unless cleanup removes them.
    pause();
    running_ = false;
    const RetainedChildren children(getChildren());
    for (Node* child : children.get()) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// Doesn't touch running_ or the tree, so it also works on a node that was never entered.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher()->removeEventListenersForTarget(this, false);
    const RetainedChildren children(getChildren());
    for (Node* child : children.get()) child->cleanup();
}

// --- Scheduling -------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare pointer and no reference, so the entry must not outlive the node;
    // cleanup and the destructor both have the scheduler drop it. The last argument starts it
    // paused while the node isn't running, until onEnter resumes it.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float /*dt*/) {}

void Node::schedule(const TimedCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.f, key);
}

void Node::schedule(const TimedCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const TimedCallback& callback, float delay, const std::string& key) {
    // Zero extra repeats means a single run, and the interval then plays no part beyond the delay.
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

// The three managers hold state per target, so all must be told. There is no nesting count here,
// and a node paused by hand is resumed by its next onEnter.
void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    eventDispatcher()->pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    eventDispatcher()->resumeEventListenersForTarget(this, false);
}

// --- Actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        QEL_LOGE("Node::runAction: null action");
        return nullptr;
    }
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) {
    if (action) actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Drawing ----------------------------------------------------------------------------------

void Node::visit(DrawRecorder& recorder, const AffineTransform& parentToWorld) {
    // Returning here hides the whole subtree, whatever the children's own visibility.
    if (!visible_) return;
    const AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    settleChildren();
    // Indexed, skipping holes: a child taken out meanwhile leaves one.
    std::size_t i = 0;
    // Settled order puts negative z-orders first, so the loop can stop at the first child at 0 or
    // above. With z-orders -1, 0 and 3, the child at -1 is visited, then this node draws, then 0
    // and 3 follow.
    for (; i < children_.size(); ++i) {
        Node* const child = children_[i];
        if (!child) continue;
        if (child->localZOrder_ >= 0) break;
        child->visit(recorder, nodeToWorld);
    }
    draw(recorder, nodeToWorld);
    // Continues at the index where the first loop stopped, so no child is visited twice. The size
    // is read again at each step, as drawing may have appended to the list.
    for (; i < children_.size(); ++i) {
        if (Node* const child = children_[i]) child->visit(recorder, nodeToWorld);
    }
}

void Node::draw(DrawRecorder& /*recorder*/, const AffineTransform& /*nodeToWorld*/) {}

bool Node::drawsAtPoint(const Vec2& /*nodePoint*/) const { return false; }

void Node::setUserObject(Ref* object) { userObject_ = RefPtr<Ref>(object); }

}  // namespace engine
