/*
 * Carries a screen through its life and offers the helpers screens share. The constructor
 * registers the form, counts it and plays the greeting, and the destructor undoes the first two
 * and plays the farewell; `init` adds what is visible: the backdrop, the place in the scene and
 * the rules button. The layout comes after that through `loadLayout`, and the lookups by tag work
 * only once it has set the root node. The pausing helpers are static and depend on no form.
 */
#include "GUI/Form.h"

#include <algorithm>

#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/System.h"
#include "Engine/UIButton.h"
#include "Common/QelLayout.h"
#include "GUI/FormKit.h"
#include "GUI/GuiServices.h"
#include "Engine/UILayoutLoader.h"
#include "GUI/ModalBackdrop.h"
#include "GUI/Notifications.h"
#include "GUI/UIFactory.h"
#include "GUI/SceneHost.h"
#include "GUI/UIManager.h"
#include "Sound/SoundManage.h"

namespace {

// "npc_<voice>_<kind>1" and "npc_<voice>_<kind>2" of the window's NPC; none for other screens.
std::vector<std::string> voicesOf(int windowId, const char* kind) {
    const WindowRow* const row = findWindow(windowId);
    if (row == nullptr || row->npcVoice[0] == '\0') {
        return {};
    }
    const std::string stem = std::string("npc_") + row->npcVoice + "_" + kind;
    return {stem + "1", stem + "2"};
}

}  // namespace

// Registering and counting happen here rather than in `init`, so the destructor can undo them
// without a check, even for a form whose `init` failed.
Form::Form(int windowId) : windowId_(windowId) {
    UIManager::instance()->createForm(windowId_, this);
    sceneHost().addOpenFormCount(1);
    playOpenNPCSound(windowId_);
}

Form::~Form() {
    UIManager::instance()->releaseForm(windowId_, this);
    sceneHost().addOpenFormCount(-1);
    playCloseNPCSound(windowId_);
}

bool Form::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    windowSize_ = engine::Director::getInstance()->getWinSize();
    backdrop_ = ModalBackdrop::create(kBackdropOpacity, windowSize_);
    if (backdrop_ == nullptr) {
        return false;
    }
    // The negative z-order keeps the backdrop under the layout root and the rules button.
    addChild(backdrop_, -1);
    sceneHost().addForm(this, windowId_);
    showWinHelpBtn();
    return true;
}

engine::Node* Form::loadLayout(const std::string& file) {
    engine::Node* const root = engine::ui::LayoutLoader::createNode(file);
    if (root == nullptr) {
        return nullptr;
    }
    addChild(root);
    // Tag lookups follow the latest layout: a second load replaces this pointer, while the earlier
    // root stays a child of the form.
    rootNode_ = root;
    return root;
}

engine::Node* Form::initWithLayout(const std::string& file) {
    if (!Form::init()) {
        return nullptr;
    }
    engine::Node* const root = loadLayout(file);
    if (root != nullptr) {
        // Lifts the layout above children at the default order, yet leaves it below the rules
        // button at `kRulesButtonZ`.
        root->setLocalZOrder(1);
    }
    return root;
}

// --- NPC voices -----------------------------------------------------------------------------

std::vector<std::string> Form::openVoices(int windowId) { return voicesOf(windowId, "hi"); }

std::vector<std::string> Form::closeVoices(int windowId) { return voicesOf(windowId, "bye"); }

void Form::playNPCSound(const std::vector<std::string>& names) {
    // Leaving before `stopAllSound` matters: a window without an NPC voice opens and closes
    // without cutting off the effects being played.
    if (names.empty()) {
        return;
    }
    SoundManage* const sound = SoundManage::instance();
    sound->stopAllSound();
    // Scales the draw, which lies below 2^31, to 0 <= r < 1. With two names a draw of 1073741824
    // gives r = 0.5 and index 1, the second name; any smaller draw gives index 0. The `min` below
    // keeps the index inside the list even if the product were to reach its size.
    const double r = static_cast<double>(engine::sys::lrand48()) / 2147483648.0;
    const std::size_t index = std::min(names.size() - 1, static_cast<std::size_t>(names.size() * r));
    sound->playSound(names[index]);
}

// --- Rules button ---------------------------------------------------------------------------

bool Form::hasRulesButton(int windowId) {
    const WindowRow* const row = findWindow(windowId);
    return row != nullptr && row->rulesButton;
}

void Form::showWinHelpBtn() {
    if (!hasRulesButton(windowId_)) {
        return;
    }
    engine::ui::Button* const button = engine::ui::Button::create("res/laojinyu/anniu_guize.png");
    if (button == nullptr) {
        QEL_LOGE("Form %d: the rules button could not be made", windowId_);
        return;
    }
    button->setPosition(46.f * QEL_SCALE_X, 1090.f * QEL_SCALE_Y);
    // Copied to a local so that the tap handler captures a plain number and not the form.
    const int windowId = windowId_;
    formkit::bindTap(button, [windowId] { UIFactory::instance()->showWinHelpForm(windowId); });
    addChild(button, kRulesButtonZ);
    rulesButton_ = button;
}

// --- Pausing a tree -------------------------------------------------------------------------

void Form::operateAllSchedulerAndActions(engine::Node* node, OPERATE_TYPE op) {
    // The flag and the notification depend on the scene alone, not on the node: in the battle
    // scene a null node still changes both, and only the tree walk below does nothing.
    if (sceneHost().getCurrentSceneId() == SCENE_PLAY) {
        const bool pause = op == OPERATE_PAUSE;
        guiServices().setBattlePaused(pause);
        notify::post(pause ? NOTIFY_STOPUPDATE : NOTIFY_STARTUPDATE);
    }
    operateSchedulerAndActions(node, op);
}

void Form::operateSchedulerAndActions(engine::Node* node, OPERATE_TYPE op) {
    // A node that is not running ends the walk for its whole subtree, so its children are not
    // visited either.
    if (node == nullptr || !node->isRunning()) {
        return;
    }
    if (op == OPERATE_PAUSE) {
        node->pause();
    } else {
        node->resume();
    }
    // A retained copy: a callback may change the tree while we walk it.
    std::vector<engine::RefPtr<engine::Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (const engine::RefPtr<engine::Node>& child : children) {
        operateSchedulerAndActions(child.get(), op);
    }
}

// --- Layout nodes by tag --------------------------------------------------------------------

engine::Vec2 Form::getNodeWorldPosition(int tag) const {
    const engine::Node* const node = rootNode_ != nullptr ? rootNode_->findChildByTagRecursive(tag) : nullptr;
    if (node == nullptr || node->getParent() == nullptr) {
        // Zero stands for a missing layout or tag too, so callers cannot tell that from a node
        // placed at the origin.
        return engine::Vec2();
    }
    // A node's position is given in its parent's space, so the parent has to do the conversion.
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

engine::Size Form::getNodeSize(int tag) const {
    const engine::Node* const node = rootNode_ != nullptr ? rootNode_->findChildByTagRecursive(tag) : nullptr;
    return node != nullptr ? node->getContentSize() : engine::Size();
}
