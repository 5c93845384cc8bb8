// What every screen does with its layout, written once: finding a named node (one log line
// naming the layout when it is missing, so a renamed node is seen at once), setting a text,
// moving a node to its layout position times the design scales, binding a tap with the game's
// button rule, filling a reward cell, and cutting a table text into pieces.
//
// The button rule: a touch that begins on a button plays "sound_click", and the button acts when
// the touch ends on it (a touch that slides off is cancelled and does nothing).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Config/ItemKinds.h"
#include "Engine/UIHelper.h"

namespace engine {
class Node;
namespace ui {
class ImageView;
class Widget;
}  // namespace ui
}  // namespace engine

namespace formkit {

// The node named `name` anywhere below `parent`; null with one log line naming `layout` when
// there is none (or `parent` is null).
engine::Node* findNode(engine::Node* parent, const std::string& name, const char* layout);
void reportWrongKind(const std::string& name, const char* layout);
// The same for a node of kind T; a node of another kind counts as missing.
template <class T>
T* find(engine::Node* parent, const std::string& name, const char* layout) {
    T* const node = dynamic_cast<T*>(findNode(parent, name, layout));
    if (node == nullptr && parent != nullptr && engine::ui::seekNodeByName(parent, name) != nullptr) {
        reportWrongKind(name, layout);
    }
    return node;
}

// Sets the text of a text widget; other nodes and null are left alone.
void setText(engine::Node* node, const std::string& text);
// The text of a text widget, or the empty text.
std::string textOf(const engine::Node* node);
// Shows or hides; null is left alone.
void showNode(engine::Node* node, bool visible);
// Moves the node to its position times `QEL_SCALE_X` and `QEL_SCALE_Y`; null is left alone.
void scalePosition(engine::Node* node);

// Makes the node (a UI widget) touch enabled and binds `act` to a touch ending on it, with the
// click sound when the touch begins. A node that is no widget is logged and left alone, null
// (whose lookup has told already) too; returns whether it was bound.
bool bindButton(engine::Node* button, std::function<void()> act);
// `bindButton` with the button's scale put back to 1.0 before it acts.
bool bindTap(engine::Node* button, std::function<void()> act);

// Closes a screen the game's way: `frame` pops out (`qel::QelActions::BulgeNodeReverse` to scale 0),
// then `then` runs (when given) and the screen leaves its parent. Without a frame both happen at once.
// The screen is kept alive until its removal.
void closeScreen(engine::Node* screen, engine::Node* frame, std::function<void()> then = nullptr);

// --- Reward cells ---
// The icon of a currency reward (gold, gouyu, daibi); null for the item kinds.
const char* currencyIconFile(int type);
// Fills a reward cell (a copy of a layout model): "Text_count" gets the count; "Image_icon" the
// currency icon, or the item's "IconImg" with its quality frame; "Image_star" and "Text_level"
// (the item's "LevelID") show for equipment and star items only. Returns the item's icon image,
// or null for a currency or when the cell or the item's row is missing (logged).
engine::ui::ImageView* dressRewardCell(engine::Node* cell, const logic::Reward& reward, const char* layout);

// --- Table texts ---
// The pieces of `text` between the delimiters, empty pieces included ("a||b" gives a, "", b);
// the empty text gives none.
std::vector<std::string> splitList(const std::string& text, const std::string& delimiter);

}  // namespace formkit
