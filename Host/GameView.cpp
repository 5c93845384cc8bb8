/*
 * Reads the live node tree afresh on each call and changes nothing in it. The walks for shown
 * nodes and shown texts drop a whole branch at its first invisible node, which enforces visible
 * ancestry from the starting node down, but not above it. Scene and screen lookups ask the
 * managers and take a missing manager as nothing open. The box search builds on the screen lookup,
 * the touch search on the name walk.
 */
#include "GameView.h"

#include <functional>

#include "Engine/Director.h"
#include "Engine/Label.h"
#include "Engine/Scene.h"
#include "Engine/UIButton.h"
#include "Engine/UIText.h"
#include "Engine/UITextField.h"
#include "GUI/Dialogs.h"
#include "GUI/Form.h"
#include "GUI/SceneBase.h"
#include "GUI/UIManager.h"
#include "GUI/Windows.h"
#include "SceneManager.h"

namespace game_view {

namespace {

// The text a node shows by itself, or null.
const std::string* ownText(const engine::Node& node) {
    // The pointer leads into the node's own string, so it holds only while the node lives and its
    // text stays unchanged.
    if (const auto* const label = dynamic_cast<const engine::Label*>(&node)) return &label->getString();
    if (const auto* const text = dynamic_cast<const engine::ui::Text*>(&node)) return &text->getString();
    if (const auto* const field = dynamic_cast<const engine::ui::TextField*>(&node)) return &field->getString();
    if (const auto* const button = dynamic_cast<const engine::ui::Button*>(&node)) return &button->getTitleText();
    return nullptr;
}

bool shownTextUnder(const engine::Node& node, const std::string& text) {
    if (!node.isVisible()) {
        return false;
    }
    const std::string* const own = ownText(node);
    if (own != nullptr && own->find(text) != std::string::npos) {
        return true;
    }
    for (const engine::Node* const child : node.getChildren()) {
        if (child != nullptr && shownTextUnder(*child, text)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int currentScene() {
    if (!SceneManager::hasInstance()) {
        return -1;
    }
    const SceneManager* const scenes = SceneManager::instance();
    const engine::Node* const node = scenes->getCurrentScene();
    // During a switch the manager's scene is not yet the one the director runs, and comparing the
    // two pointers gives -1 for that time.
    return node != nullptr && node == engine::Director::getInstance()->getRunningScene()
               ? scenes->getCurrentSceneId()
               : -1;
}

Form* openScreen(int window) {
    Form* const screen = UIManager::hasInstance() ? UIManager::instance()->findForm(window) : nullptr;
    return screen != nullptr && screen->isRunning() ? screen : nullptr;
}

namespace {

engine::Node* shownNodeWhere(engine::Node* root, const std::string& name,
                             const std::function<bool(const engine::Node&)>& accepts) {
    if (root == nullptr || !root->isVisible()) {
        return nullptr;
    }
    // A node of the right name that is refused does not end the search: its children and later
    // siblings are still tried. Of two nodes called "card" with only the second accepted, the
    // second is returned.
    if (root->getName() == name && accepts(*root)) {
        return root;
    }
    for (engine::Node* const child : root->getChildren()) {
        if (engine::Node* const found = shownNodeWhere(child, name, accepts)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

engine::Node* shownNode(engine::Node* root, const std::string& name) {
    return shownNodeWhere(root, name, [](const engine::Node&) { return true; });
}

engine::Node* shownTouchNode(engine::Node* root, const std::string& name) {
    engine::Node* const touchable =
        shownNodeWhere(root, name, [](const engine::Node& node) { return takesTouches(node); });
    // The fallback walks again without the touch test, so a result that is not null may still
    // refuse touches.
    return touchable != nullptr ? touchable : shownNode(root, name);
}

bool holdsNode(engine::Node* root, const std::string& name) {
    if (root == nullptr) {
        return false;
    }
    // Visibility plays no part here: true from this while `shownNode` gives null means the node
    // exists but is hidden.
    if (root->getName() == name) {
        return true;
    }
    for (engine::Node* const child : root->getChildren()) {
        if (holdsNode(child, name)) {
            return true;
        }
    }
    return false;
}

engine::Vec2 centreOf(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

bool takesTouches(const engine::Node& node) {
    const auto* const widget = dynamic_cast<const engine::ui::Widget*>(&node);
    return widget == nullptr || widget->isTouchableAt(centreOf(node));
}

const DialogBase* openBox() {
    const DialogBase* shown = nullptr;
    for (const WindowRow& row : window_table::kRows) {
        const auto* const box = dynamic_cast<const DialogBase*>(openScreen(row.id));
        // With local orders 5, 9 and 9 the third box wins, since >= gives a tie to the later table
        // row. A closed window, or one that is no message box, has become null in the cast.
        if (box != nullptr && (shown == nullptr || box->getLocalZOrder() >= shown->getLocalZOrder())) {
            shown = box;
        }
    }
    return shown;
}

bool showsText(const std::string& text) {
    const engine::Scene* const scene = engine::Director::getInstance()->getRunningScene();
    return scene != nullptr && shownTextUnder(*scene, text);
}

}  // namespace game_view
