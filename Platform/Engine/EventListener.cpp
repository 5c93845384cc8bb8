/*
 * Builds both listener kinds through makeAutoreleased, which the classes befriend because their
 * constructors are private.
 */
#include "Engine/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return makeAutoreleased<EventListenerKeyboard>(); }

}  // namespace engine
