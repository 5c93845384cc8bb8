// The base of every screen. A form is an engine layer that knows its `WINDOW_ID` and is
// registered under it in `UIManager` for exactly as long as it lives, moves the scene manager's
// open-form counter (+1 constructed, -1 destroyed), greets and bids farewell with the NPC voices
// of the NPC service screens, lays a modal black backdrop (opacity 155) under itself, adds itself
// to the current scene at the z-order of its id, and shows the rules button on the screens that
// have rules. It also carries the helpers screens share: pausing and resuming a node tree,
// finding a layout node by tag, and (from ItemPresentation) decorating item icons and wording
// item properties.
//
// A concrete screen passes its id to the constructor, overrides `init`, calls `Form::init` first,
// then loads its layout (`loadLayout`). Screens are opened through `UIFactory`, never directly.
#pragma once

#include <string>
#include <vector>

#include "Engine/Layer.h"
#include "GUI/ItemPresentation.h"
#include "GUI/Windows.h"

class ModalBackdrop;

// Pausing or resuming a node tree.
enum OPERATE_TYPE : int {
    OPERATE_PAUSE = 0,
    OPERATE_RESUME = 1,
};

class Form : public engine::Layer, public ItemPresentation {
public:
    static constexpr uint8_t kBackdropOpacity = 155;

    ~Form() override;
    bool init() override;

    int getWindowId() const { return windowId_; }
    engine::Node* getRootNode() const { return rootNode_; }
    ModalBackdrop* getBackdrop() const { return backdrop_; }
    const engine::Size& getWindowSize() const { return windowSize_; }

    // --- NPC voices (the window table's voice of the id) ---
    static std::vector<std::string> openVoices(int windowId);
    static std::vector<std::string> closeVoices(int windowId);
    // Stops the recorded effects (the music goes on) and plays one name drawn with lrand48.
    static void playNPCSound(const std::vector<std::string>& names);
    static void playOpenNPCSound(int windowId) { playNPCSound(openVoices(windowId)); }
    static void playCloseNPCSound(int windowId) { playNPCSound(closeVoices(windowId)); }

    // --- Rules button (the window table's rules column) ---
    static bool hasRulesButton(int windowId);
    static constexpr int kRulesButtonZ = 10;
    engine::Node* getRulesButton() const { return rulesButton_; }

    // --- Pausing a tree ---
    // In the battle scene also sets (pause) or clears (resume) the player's battle-paused flag and
    // posts "NOTIFY_STOPUPDATE" / "NOTIFY_STARTUPDATE"; then operateSchedulerAndActions.
    static void operateAllSchedulerAndActions(engine::Node* node, OPERATE_TYPE op);
    // Pauses or resumes the scheduled callbacks and actions of a running node and its subtree.
    static void operateSchedulerAndActions(engine::Node* node, OPERATE_TYPE op);

    // --- Layout nodes by tag (depth-first below the root node) ---
    // The world position of the node's anchor; zero when there is none.
    engine::Vec2 getNodeWorldPosition(int tag) const;
    engine::Size getNodeSize(int tag) const;
    engine::Node* getPictureRender() const { return nullptr; }

protected:
    explicit Form(int windowId);

    // Loads a layout file, adds its root to the form and keeps it as the root node; null (logged)
    // when the layout cannot be loaded.
    engine::Node* loadLayout(const std::string& file);
    // `Form::init`, then the layout with its root at z-order 1 (the usual start of a screen's
    // `init`); null when either fails.
    engine::Node* initWithLayout(const std::string& file);
    void setRootNode(engine::Node* root) { rootNode_ = root; }

private:
    void showWinHelpBtn();

    int windowId_ = WINDOW_NONE;
    engine::Node* rootNode_ = nullptr;     // owned by the scene graph (a child of the form)
    ModalBackdrop* backdrop_ = nullptr;    // a child of the form
    engine::Node* rulesButton_ = nullptr;  // a child of the form
    engine::Size windowSize_;
};
