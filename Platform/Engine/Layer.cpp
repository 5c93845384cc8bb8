/*
 * Allocates a layer, then sizes it to the window in init.
 */
#include "Engine/Layer.h"

#include "Engine/Director.h"

namespace engine {

Layer* Layer::create() {
    Layer* layer = new Layer();
    // Comes back autoreleased, so retain or parent it to keep it; null when init fails.
    return finishCreate(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
