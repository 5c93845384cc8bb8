// The dark layer under a screen: black at a given opacity, as large as the window, and modal: it
// claims and swallows every touch that reaches it while it and its ancestors are visible, so the
// screens below a modal screen never hear a touch. A hidden backdrop lets touches through (the
// tooltip and the unlock tip hide theirs).
#pragma once

#include "Engine/EventListener.h"
#include "Engine/LayerColor.h"

class ModalBackdrop : public engine::LayerColor {
public:
    static ModalBackdrop* create(uint8_t opacity, const engine::Size& size);
    ~ModalBackdrop() override;

    // Whether a touch that began now would be swallowed here.
    bool isSwallowing() const;

private:
    ModalBackdrop() = default;
    bool initBackdrop(uint8_t opacity, const engine::Size& size);

    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
