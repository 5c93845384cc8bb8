/*
 * Turns a widget node into a clicking button by hanging one touch listener on it; the caller's
 * action is moved into that listener and lives there.
 */
#include "GUI/ButtonBinding.h"

#include "Engine/Log.h"
#include "Engine/UIWidget.h"
#include "Sound/SoundManage.h"

bool bindButton(engine::Node* node, std::function<void()> act) {
    engine::ui::Widget* const button = dynamic_cast<engine::ui::Widget*>(node);
    if (button == nullptr) {
        // The cast gives null for a null node as well as for a node of another class, so the name
        // is asked for only when there is a node.
        QEL_LOGE("bindButton: %s is not a widget", node != nullptr ? node->getName().c_str() : "(null)");
        return false;
    }
    button->setTouchEnabled(true);
    button->addTouchEventListener([act = std::move(act)](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::Began) {
            SoundManage::instance()->playSound("sound_click");
        } else if (type == engine::ui::TouchEventType::Ended && act) {
            act();
        }
    });
    return true;
}
