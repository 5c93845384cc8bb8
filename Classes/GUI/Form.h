// The base of every screen. A form is an engine layer that knows its `WINDOW_ID` and is
// registered under it in `UIManager` for exactly as long as it lives, moves the scene manager's
// open-form counter (+1 constructed, -1 destroyed), greets and bids farewell with the NPC voices
// of the NPC service screens, lays a modal black backdrop (opacity 155) under itself, adds itself
// to the current scene at the z-order of its id, and shows the rules button on the screens that
// have rules. It also carries the helpers screens share: pausing and resuming a node tree,
// finding a layout node by tag, decorating item icons and wording item properties.
//
// A concrete screen passes its id to the constructor, overrides `init`, calls `Form::init` first,
// then loads its layout (`loadLayout`). Screens are opened through `UIFactory`, never directly.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Engine/Layer.h"
#include "GUI/Windows.h"

class ModalBackdrop;

// Pausing or resuming a node tree.
enum OPERATE_TYPE : int {
    OPERATE_PAUSE = 0,
    OPERATE_RESUME = 1,
};

// An item's quality, which picks the frame behind its icon.
enum EEquipQuality : int {
    EQUIP_QUALITY_WHITE = 1,
    EQUIP_QUALITY_GREEN = 2,
    EQUIP_QUALITY_BLUE = 3,
    EQUIP_QUALITY_PURPLE = 4,
    EQUIP_QUALITY_ORANGE = 5,
};

class Form : public engine::Layer {
public:
    static constexpr uint8_t kBackdropOpacity = 155;
    static constexpr int kQualityFrameTag = 30000;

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

    // --- Icon decorations ---
    static std::string qualityFrameFile(int quality);
    // The quality frame behind the icon (z -1, centred); the first form tags it 30000.
    static void setSlotQualityImg(int quality, engine::Node* icon);
    static void setSlotQualityImg_Xingzhou(int quality, engine::Node* icon);
    // The level badge (and a green "+plus" when plus >= 1), in a corner or at the top edge.
    static void setEquipLevel(engine::Node* icon, int level, int plus, bool corner);
    static void setXingzhouLevel(engine::Node* icon, int level, int plus) { setEquipLevel(icon, level, plus, true); }

    // --- Property texts ---
    // {type, value}: the type's name, "+", the value truncated, "%" for types 4 and 5.
    static std::string getPropertyString(const std::pair<float, float>& property);
    // How many of the six worn slots hold an item of the set.
    static int getTaozhuangCount(int setId);
    // A secondary property of an equipment item worded through its prefix's format (<= 63 bytes).
    static std::string getSencondPropertyString(int equipId, int prefixId, int value);

protected:
    explicit Form(int windowId);

    // Loads a layout file, adds its root to the form and keeps it as the root node; null (logged)
    // when the layout cannot be loaded.
    engine::Node* loadLayout(const std::string& file);
    void setRootNode(engine::Node* root) { rootNode_ = root; }

private:
    void showWinHelpBtn();

    int windowId_ = WINDOW_NONE;
    engine::Node* rootNode_ = nullptr;     // owned by the scene graph (a child of the form)
    ModalBackdrop* backdrop_ = nullptr;    // a child of the form
    engine::Node* rulesButton_ = nullptr;  // a child of the form
    engine::Size windowSize_;
};
