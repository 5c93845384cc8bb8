// One finger on the screen, from the moment it goes down until it lifts or is cancelled. The
// dispatcher creates it when a touch begins and hands the same object to every listener for every
// event of that touch, so a listener may keep the pointer for the touch's duration (or retain it
// for longer). Locations are in the design space the game works in: the host converts device
// pixels before it injects a touch.
#pragma once

#include "Engine/Ref.h"
#include "Engine/Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, const Vec2& location) : id_(id), start_(location), previous_(location), location_(location) {}

    int getId() const { return id_; }
    // Where the touch is now, where it was before the last event, and where it went down.
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    // The movement of the last event: location - previous location.
    Vec2 getDelta() const { return location_ - previous_; }

    // The dispatcher moves the touch before each moved / ended event.
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    const int id_;
    const Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

}  // namespace engine
