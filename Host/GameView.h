// What a player sees of the game, for the roads: the running scene, the screens open, a widget
// found by its window and name among what is shown, the texts shown and the message box that is
// up. A node counts as shown when it and all its ancestors are visible.
#pragma once

#include <string>

#include "Engine/Types.h"

namespace engine {
class Node;
}
class DialogBase;
class Form;

namespace game_view {

// The id of the scene that runs (a scene being switched to runs from the next frame), or -1.
int currentScene();
// The screen of the window open now on the running scene, or null.
Form* openScreen(int window);
// The first node of the name under `root` (itself included) that is shown, or null.
engine::Node* shownNode(engine::Node* root, const std::string& name);
// The first shown node of the name that takes touches (`takesTouches`), else the first shown one:
// a layout that repeats a name (the cards of a carousel) is touched where a player could touch it.
engine::Node* shownTouchNode(engine::Node* root, const std::string& name);
// Whether `root` holds a node of the name at all, shown or not.
bool holdsNode(engine::Node* root, const std::string& name);
// The centre of the node's content in design points.
engine::Vec2 centreOf(const engine::Node& node);
// Whether a touch beginning at the node's centre would be taken by it: true for a node that is no
// widget, otherwise its touch test (touch enabled, enabled and visible ancestry, the point inside).
bool takesTouches(const engine::Node& node);

// The message box that is up (the topmost when there are several), or null.
const DialogBase* openBox();
// Whether a shown label, text, text field or button title of the running scene holds `text`.
bool showsText(const std::string& text);

}  // namespace game_view
