/*
 * Runs one recursive search with four different matchers, by name or tag and for widgets or any
 * node. The recursion stops at the first match.
 */
#include "Engine/UIHelper.h"

#include "Engine/Node.h"
#include "Engine/UIWidget.h"

namespace engine {
namespace ui {

namespace {

template <class Match>
Node* seek(Node* node, const Match& match) {
    if (!node) return nullptr;
    if (match(node)) return node;
    for (Node* child : node->getChildren()) {
        if (Node* found = seek(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

Widget* seekWidgetByName(Node* root, const std::string& name) {
    // The cast holds because the matcher accepts only nodes that are widgets; a plain node of the
    // same name is passed over and the search goes on.
    return static_cast<Widget*>(
        seek(root, [&](Node* n) { return n->getName() == name && dynamic_cast<Widget*>(n) != nullptr; }));
}

Widget* seekWidgetByTag(Node* root, int tag) {
    return static_cast<Widget*>(
        seek(root, [&](Node* n) { return n->getTag() == tag && dynamic_cast<Widget*>(n) != nullptr; }));
}

Node* seekNodeByName(Node* root, const std::string& name) {
    return seek(root, [&](Node* n) { return n->getName() == name; });
}

Node* seekNodeByTag(Node* root, int tag) {
    return seek(root, [&](Node* n) { return n->getTag() == tag; });
}

}  // namespace ui
}  // namespace engine
