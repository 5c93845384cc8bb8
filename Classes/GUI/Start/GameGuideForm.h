// The tutorial overlay (`WINDOW_GAME_GUIDE`). It plays guide items of `TblGameGuideItem` one
// step at a time: a step may first show dialogue lines with portraits (a tap on the backdrop shows
// the next line), then ask for a tap on one target widget of an open screen or of the HUD (the screen darkens with
// a hole cut over the target; only a touch inside the hole reaches the widget, and lifting it
// there advances the guide), or for a swipe that the finger image shows (200 units the right way
// advances and asks the page views to turn). A step can grant items and currencies when it starts
// (through the bag's what-fits rule, reported to the server, which marks the item done at once).
// The last step marks the item and its guide done and chains to the item's "NextID" in the same
// screen; items already done are passed over. The screen pauses a running battle for its life.
//
// Opened only through `UIFactory::showGameGuideForm(item id)`, normally from
// `SceneManager::showGameGuide(guide, step)`.
#pragma once

#include <string>
#include <vector>

#include "Engine/EventListener.h"
#include "Engine/Types.h"
#include "Engine/UIWidget.h"
#include "GUI/BattlePauseHold.h"
#include "GUI/Form.h"
#include "GUI/Start/GameGuideItem.h"
#include "GUI/Start/StoryAni.h"

namespace engine {
class ClippingNode;
class Event;
class Layer;
class Sprite;
class Touch;
namespace ui {
class ImageView;
class Layout;
class Text;
}  // namespace ui
}  // namespace engine
class ModalBackdrop;
class Player;

class GameGuideForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_GAME_GUIDE;
    static constexpr const char* kLayout = "uiguide.csb";
    static constexpr const char* kFingerImage = "res/yindao/yingdao_shoushi_1.png";

    // z-orders in the screen (the screen itself goes to 200 in the scene).
    static constexpr int kScreenZ = 200;
    static constexpr int kHighlightZ = 3;
    static constexpr int kTouchLayerZ = 100;
    static constexpr int kSwipeLayerZ = 200;
    static constexpr int kRootZ = 201;
    static constexpr int kFingerZ = 202;
    static constexpr int kHintZ = 203;

    static constexpr float kTapStepDelay = 1.f;   // the dark wait before a tap target shows
    static constexpr float kSwipeDistance = 200.f;
    static constexpr float kRightPortraitTextX = 258.f;
    static constexpr float kLeftPortraitTextX = 387.f;
    static constexpr int kEllipseVertices = 200;
    static constexpr float kEllipseStep = 0.03141593f;

    explicit GameGuideForm(int itemId);
    bool init() override;

    // Loads the current item and starts its first step; false (logged) when it has no row.
    bool initData();
    // Starts the current step, or ends the item when every step is done.
    void refreshData();
    void showNextSwitch();

    // --- The step kinds ---
    void showTouchGuide();
    void showMoveGuide();
    // The dialogue steps (types 2, 3 and other): dialogue, then what `guideStepKind` says.
    void showStoryGuide();
    void createHole(int holeType);
    void initDuihuaData();
    void refreshDuihuaData();
    void PrepareItemFunc();
    void showTipAni(bool visible);

    // --- Touch ---
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onNextButtonClicked();
    void onGuideMoveButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type);

    // --- What the screen shows now ---
    int getItemId() const { return itemId_; }
    int getStepIndex() const { return stepIndex_; }
    int getStepCount() const { return stepCount_; }
    engine::Sprite* getFinger() const { return finger_; }
    engine::ClippingNode* getHighlight() const { return highlight_; }
    engine::Layer* getTouchLayer() const { return touchLayer_; }
    engine::ui::Layout* getSwipeLayer() const { return swipeLayer_; }
    engine::ui::Layout* getTapSurface() const { return tapSurface_; }
    engine::ui::ImageView* getDialogueBox() const { return dialogueBox_; }
    engine::ui::Text* getDialogueText() const { return dialogueText_; }
    engine::ui::ImageView* getLeftPortrait() const { return leftPortrait_; }
    engine::ui::ImageView* getRightPortrait() const { return rightPortrait_; }
    engine::ui::Text* getTapHint() const { return tapHint_.getText(); }
    // The hole: the target's size centred on the target.
    engine::Rect getHoleRect() const;
    bool isSwipeStep() const { return swipeStep_; }

private:
    const std::string& stepText(const std::vector<std::string>& lines) const;
    int stepValue(const std::vector<int>& values) const;
    GuideStepKind currentKind() const;

    void showTouchTarget();
    bool locateTarget(const GuideTapTarget& target);
    void startActionAfterDialogue();
    void endItem();
    void closeGuide();
    int nextOpenItem(int itemId) const;
    void removeFinger();
    void removeHighlight();
    void removeTapWait();
    void showBackdrop(bool shown);
    void setBackdropTakesTouches(bool takes);
    void pauseBattle();
    void resumeBattle();
    static Player* player();

    int itemId_;
    GuideItem item_;
    int stepCount_ = 0;
    int stepIndex_ = 0;

    engine::Sprite* finger_ = nullptr;                 // children of the screen, owned by it
    engine::ui::ImageView* dialogueBox_ = nullptr;     // "Image_bg" of the layout
    engine::ui::Text* dialogueText_ = nullptr;         // "Text_desc"
    engine::ui::ImageView* leftPortrait_ = nullptr;    // "Image_left"
    engine::ui::ImageView* rightPortrait_ = nullptr;   // "Image_right"
    TapHint tapHint_;

    std::vector<std::string> dialogueLines_;
    int dialogueLineCount_ = 0;
    int nextDialogueLine_ = 0;

    engine::ui::Layout* swipeLayer_ = nullptr;         // z 200, catches the swipe
    engine::ui::Layout* tapSurface_ = nullptr;         // the backdrop's ear for dialogue taps
    ModalBackdrop* tapWait_ = nullptr;                 // the dark wait of a tap step

    engine::Vec2 targetCentre_;
    engine::Size targetSize_;

    engine::ClippingNode* highlight_ = nullptr;
    engine::Layer* touchLayer_ = nullptr;              // z 100, holds the touch filter
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchFilter_;

    engine::Vec2 swipeStart_;   // where the swipe being measured began
    engine::Vec2 pathStart_;    // the step's path, as the data gives it
    engine::Vec2 pathEnd_;
    float layerAlpha_ = 0.f;
    bool swipeStep_ = false;
    bool touchBeganInHole_ = false;
    BattlePauseHold battlePause_;
};
