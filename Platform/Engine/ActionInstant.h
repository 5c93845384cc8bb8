// Instant actions: one change to the node, made at the action's first step (or, inside a
// sequence, at the moment the sequence reaches it). Place sets the position, Show / Hide /
// ToggleVisibility the visibility, CallFunc and CallFuncN run a function, RemoveSelf takes the
// node out of its parent.
//
// A function run by CallFunc may do anything to the node, including stopping the action that runs
// it or removing the node: the action manager keeps both alive until its pass ends and the
// enclosing sequence stops at once.
#pragma once

#include <functional>

#include "Engine/Action.h"
#include "Engine/Types.h"

namespace engine {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);

    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }

    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;
};

// Runs a function. An empty function is refused (create returns null).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

    CallFunc* clone() const override;
    void update(float t) override;

private:
    std::function<void()> function_;
};

// Runs a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);

    CallFuncN* clone() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> function_;
};

// Removes the node from its parent, with cleanup by default (which stops its actions).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

}  // namespace engine
