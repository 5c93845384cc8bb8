// The events the dispatcher delivers. An event lives on the dispatcher's stack for one dispatch;
// listeners get it next to the touch or key so that a shared handler can tell which node it is
// serving (`getCurrentTarget`, the node the listener is attached to, null for fixed priority).
#pragma once

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard };

    Type getType() const { return type_; }
    Node* getCurrentTarget() const { return currentTarget_; }

protected:
    explicit Event(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    const Type type_;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    explicit EventTouch(Phase phase) : Event(Type::Touch), phase_(phase) {}
    Phase getPhase() const { return phase_; }

private:
    const Phase phase_;
};

class EventKeyboard : public Event {
public:
    // The keys the game and the host use. `Back` is the device's back key (the desktop host maps
    // its escape key to it); `Menu` is the device's menu key.
    enum class KeyCode { None, Back, Menu, Escape, Enter, Space, Backspace, Left, Right, Up, Down };

    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    const KeyCode key_;
    const bool pressed_;
};

}  // namespace engine
