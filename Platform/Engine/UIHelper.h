// Finding the widgets of a loaded layout. Screens look their nodes up by the names the layout
// gives ("Button_close", "Text_name", "Panel_reward") and, for tutorial targets, by tag. Every
// search is depth-first and pre-order: the root itself first, then each child's whole subtree in
// draw order, so the first match is the one nearest the top of the layout file. A missing name or
// tag yields null; screens log what they miss.
#pragma once

#include <string>

namespace engine {

class Node;

namespace ui {

class Widget;

// Widgets only (plain nodes are searched through but never returned).
Widget* seekWidgetByName(Node* root, const std::string& name);
Widget* seekWidgetByTag(Node* root, int tag);
// Any node, widget or not (the holder nodes of layouts are plain nodes).
Node* seekNodeByName(Node* root, const std::string& name);
Node* seekNodeByTag(Node* root, int tag);

// The typed form: null when the name is missing or names another kind.
template <class T>
T* seekByName(Node* root, const std::string& name) {
    return dynamic_cast<T*>(seekNodeByName(root, name));
}

}  // namespace ui
}  // namespace engine
