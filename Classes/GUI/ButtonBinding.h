// The one rule for the game's buttons: a touch that begins on a button plays "sound_click", and
// the button acts when the touch ends on it (a touch that slides off is cancelled and does
// nothing).
#pragma once

#include <functional>

namespace engine {
class Node;
}

// Makes the node (a UI widget) touch enabled and binds `act` to a touch ending on it. Non-widget
// nodes and null are logged and left alone; returns whether it was bound.
bool bindButton(engine::Node* button, std::function<void()> act);
