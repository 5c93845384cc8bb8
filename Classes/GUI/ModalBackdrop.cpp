/*
 * Builds a black layer whose touch listener asks, at the start of each touch, whether to claim it.
 * The listener's callback holds a plain pointer to the layer, so the destructor unregisters it
 * before the layer goes.
 */
#include "GUI/ModalBackdrop.h"

#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"

ModalBackdrop* ModalBackdrop::create(uint8_t opacity, const engine::Size& size) {
    ModalBackdrop* const backdrop = new ModalBackdrop();
    return finishCreate(backdrop, backdrop->initBackdrop(opacity, size));
}

ModalBackdrop::~ModalBackdrop() {
    // `listener_` is still null when the colour layer failed to initialise.
    if (listener_ && listener_->isRegistered()) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

bool ModalBackdrop::initBackdrop(uint8_t opacity, const engine::Size& size) {
    if (!initWithColor(engine::Color4B(0, 0, 0, opacity), size.width, size.height)) {
        return false;
    }
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isSwallowing(); };
    return engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
}

bool ModalBackdrop::isSwallowing() const {
    // A node keeps its own visible flag when a parent is hidden, so the whole chain up to the root
    // is checked.
    for (const engine::Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}
