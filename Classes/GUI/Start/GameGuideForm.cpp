/*
 * Leads the player through guide items, each a row of steps that may be a dialogue, a tap on a
 * highlighted node, a swipe, or a dialogue followed by one of these. Loading an item resets the
 * step index and hands over to refreshData, which clears the last step's display and starts the
 * current one; a finished step calls showNextSwitch, which advances and returns there. After the
 * last step the item is marked done and the next open item of the chain loads into the same form,
 * or the guide closes. The battle pause is taken once at the start and kept across items.
 */
#include "GUI/Start/GameGuideForm.h"

#include <cmath>
#include <set>

#include "Common/QelActions.h"
#include "Common/QelLayout.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Actions.h"
#include "Engine/ClippingNode.h"
#include "Engine/Director.h"
#include "Engine/DrawNode.h"
#include "Engine/EventDispatcher.h"
#include "Engine/Layer.h"
#include "Engine/LayerColor.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "Engine/Touch.h"
#include "Engine/UIHelper.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayout.h"
#include "Engine/UIText.h"
#include "GUI/BaseControl.h"
#include "GUI/ModalBackdrop.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Notifications.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Logic/Bag.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "SceneManager.h"

namespace {

// The finger sits right of and below the target's centre: a centre at (100, 200) puts it at (130,
// 180).
const engine::Vec2 kFingerOffset(30.f, -20.f);
constexpr float kFingerScaleA = 1.f;
constexpr float kTapFingerScaleB = 0.7f;
constexpr float kSwipeFingerScaleB = 0.8f;
// The stencil only gives the hole its shape, so this colour is not seen on screen.
const engine::Color4F kStencilColour(1.f, 1.f, 0.f, 1.f);

// A lasting empty string, since stepText returns a reference and cannot hand out a temporary.
const std::string kNoText;

// The scenes in which locateTarget looks for a target in the HUD.
bool isHudScene(int sceneId) { return sceneId == SCENE_SELECT || sceneId == SCENE_PLAY || sceneId == SCENE_REST; }

}  // namespace

GameGuideForm::GameGuideForm(int itemId) : Form(kWindowId), itemId_(itemId) {}

bool GameGuideForm::init() {
    if (!Form::init()) {
        return false;
    }
    // The surface needs a z-order before any item is loaded; initData moves it to the item's value
    // later.
    tapSurface_ = makeTapSurface(this, getBackdrop() != nullptr ? getBackdrop()->getLocalZOrder() : -1,
                                 [this] { onNextButtonClicked(); });
    // Paused before the first item loads: an item that ends at once resumes the battle again.
    pauseBattle();
    // The pause is already held here, so a failed load has to give it back or the battle would
    // stay halted without a guide.
    if (!initData()) {
        resumeBattle();
        return false;
    }
    setLocalZOrder(kScreenZ);
    return true;
}

// --- Items and steps ------------------------------------------------------------------------

bool GameGuideForm::initData() {
    // This also runs for each later item of the chain. The old layout goes first, and the pointers
    // into it are cleared before anything can fail and leave them dangling.
    if (getRootNode() != nullptr) {
        getRootNode()->removeFromParent();
        setRootNode(nullptr);
    }
    dialogueBox_ = nullptr;
    dialogueText_ = nullptr;
    leftPortrait_ = nullptr;
    rightPortrait_ = nullptr;
    if (!readGuideItem(itemId_, item_)) {
        return false;
    }
    engine::Node* const root = loadLayout(kLayout);
    if (root == nullptr) {
        return false;
    }
    root->setLocalZOrder(kRootZ);
    dialogueBox_ = engine::ui::seekByName<engine::ui::ImageView>(root, "Image_bg");
    if (dialogueBox_ != nullptr) {
        dialogueText_ = engine::ui::seekByName<engine::ui::Text>(dialogueBox_, "Text_desc");
        leftPortrait_ = engine::ui::seekByName<engine::ui::ImageView>(dialogueBox_, "Image_left");
        rightPortrait_ = engine::ui::seekByName<engine::ui::ImageView>(dialogueBox_, "Image_right");
    }
    if (dialogueText_ == nullptr || leftPortrait_ == nullptr || rightPortrait_ == nullptr) {
        QEL_LOGE("%s lacks Image_bg with Text_desc, Image_left and Image_right", kLayout);
    }

    layerAlpha_ = item_.layerAlpha;
    stepCount_ = item_.stepCount;
    stepIndex_ = 0;
    // The item's alpha is also the z-order of the backdrop and the tap surface: an alpha of 150
    // darkens by 150 and places both at 150. Changing it in the data therefore moves them in the
    // stacking as well.
    const int backdropZ = static_cast<int>(layerAlpha_);
    if (getBackdrop() != nullptr) {
        getBackdrop()->setLocalZOrder(backdropZ);
    }
    if (tapSurface_ != nullptr) {
        tapSurface_->setLocalZOrder(backdropZ);  // a later arrival: above the backdrop
    }

    // The layer is rebuilt for each item because its opacity comes from that item's alpha.
    if (swipeLayer_ != nullptr) {
        swipeLayer_->removeFromParent();
    }
    swipeLayer_ = engine::ui::Layout::create();
    if (swipeLayer_ != nullptr) {
        swipeLayer_->setName("Panel_swipe");
        swipeLayer_->setContentSize(getWindowSize());
        swipeLayer_->setAnchorPoint(engine::Vec2(0.f, 0.f));
        swipeLayer_->setPosition(0.f, 0.f);
        swipeLayer_->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
        swipeLayer_->setBackGroundColor(engine::Color3B(0, 0, 0));
        swipeLayer_->setBackGroundColorOpacity(static_cast<uint8_t>(layerAlpha_));
        swipeLayer_->setTouchEnabled(true);
        swipeLayer_->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::TouchEventType type) { onGuideMoveButtonClicked(sender, type); });
        addChild(swipeLayer_, kSwipeLayerZ);
    }
    // An item without steps ends inside this call, which may load the next item or close the guide
    // before it returns. Nothing that depends on the item should follow it.
    refreshData();
    return true;
}

// Starts the step at the current index. Whatever an earlier step left visible or listening is
// taken down first, so each kind of step turns on only what it needs.
void GameGuideForm::refreshData() {
    if (stepIndex_ >= stepCount_) {
        endItem();
        return;
    }
    // The grant comes before the step is displayed. It runs once per step because refreshData is
    // entered once for each index.
    PrepareItemFunc();
    if (getRootNode() != nullptr) {
        getRootNode()->setVisible(false);
    }
    showBackdrop(false);
    if (swipeLayer_ != nullptr) {
        swipeLayer_->setVisible(false);
    }
    // Both flags are cleared so that a touch begun in the previous step cannot complete this one.
    swipeStep_ = false;
    touchBeganInHole_ = false;
    showTipAni(false);
    removeTapWait();
    removeHighlight();

    const GuideStepKind kind = currentKind();
    // Dialogue is tested first, so a step with dialogue and an action begins by talking and
    // reaches its action through startActionAfterDialogue.
    if (kind.dialogue) {
        showStoryGuide();
    } else if (kind.action == GuideAction::Tap) {
        showTouchGuide();
    } else {
        showMoveGuide();
    }
}

void GameGuideForm::showNextSwitch() {
    // The finger is removed here because refreshData does not do it.
    removeFinger();
    ++stepIndex_;
    refreshData();
}

void GameGuideForm::endItem() {
    if (Player* const p = player()) {
        // The status is stored before the next item is looked up, so a chain that leads back to
        // this item finds it done.
        p->setGameGuideItemStatus(itemId_, true);
        // An id of -1 means that ending this item completes no guide.
        if (item_.guideId != -1) {
            p->setGameGuideStatus(item_.guideId, true);
        }
    } else {
        QEL_LOGE("guide item %d ended without a player; its status is not kept", itemId_);
    }
    const int next = nextOpenItem(item_.nextId);
    if (next == -1) {
        closeGuide();
        return;
    }
    // initData reads the item by this member, so it has to change first.
    itemId_ = next;
    removeHighlight();
    if (!initData()) {
        closeGuide();
    }
}

int GameGuideForm::nextOpenItem(int itemId) const {
    // Items already done are passed over (a replay would grant their items twice); the visited
    // set ends a chain that runs in a circle.
    std::set<int> visited;
    Player* const p = player();
    // With 5 leading to 6 and 6 to 7, an already finished 6 is passed over and 7 is returned.
    // Without a player no status can be asked, so the id comes back unchanged.
    while (itemId != -1 && p != nullptr && p->getGameGuideItemStatus(itemId)) {
        // Meeting an id twice means that the whole circle is done, and -1 lets the caller close
        // the guide.
        if (!visited.insert(itemId).second) {
            return -1;
        }
        GuideItem done;
        if (!readGuideItem(itemId, done)) {
            return -1;
        }
        itemId = done.nextId;
    }
    return itemId;
}

void GameGuideForm::closeGuide() {
    resumeBattle();
    // The pending delay of a tap step is held by this node, so removing it also cancels the
    // callback into the form.
    removeTapWait();
    // The screen may be closing from its own touch handler: it lives to the end of the frame.
    retain();
    autorelease();
    removeFromParent();
}

// --- Per-step data ----------------------------------------------------------------------------

const std::string& GameGuideForm::stepText(const std::vector<std::string>& lines) const {
    // A list shorter than the step count is allowed: steps past its end get the empty text here
    // and 0 from stepValue.
    return stepIndex_ >= 0 && stepIndex_ < static_cast<int>(lines.size()) ? lines[stepIndex_] : kNoText;
}

int GameGuideForm::stepValue(const std::vector<int>& values) const {
    return stepIndex_ >= 0 && stepIndex_ < static_cast<int>(values.size()) ? values[stepIndex_] : 0;
}

GuideStepKind GameGuideForm::currentKind() const { return guideStepKind(stepValue(item_.types)); }

void GameGuideForm::PrepareItemFunc() {
    const std::vector<logic::Reward> rewards = readGuideGrants(stepText(item_.grants));
    if (rewards.empty()) {
        return;
    }
    Player* const p = player();
    if (p == nullptr || p->getBag() == nullptr) {
        // The step goes on without its grant, so the guide does not get stuck on it.
        QEL_LOGE("guide item %d step %d: no player to grant to", itemId_, stepIndex_);
        return;
    }
    // The report marks the item done for good, so the grant is made by the what-fits rule: the
    // currencies always, the items that fit, the player told the rest.
    logic::BagGrant grant;
    p->getBag()->grantWhatFits(rewards, grant);
    // The report is built from what grantWhatFits filled in, so it has to follow that call.
    p->reqBasecfgPrepareItems(itemId_, true, grant.gouyu, grant.gold, grant.daibi, grant.commonChanges,
                              grant.starChanges);
}

// --- Tap step -------------------------------------------------------------------------------

void GameGuideForm::showTouchGuide() {
    removeFinger();
    removeTapWait();
    // A layer of the item's darkness covers the screen during the delay before the target is
    // looked up.
    tapWait_ = ModalBackdrop::create(static_cast<uint8_t>(layerAlpha_), getWindowSize());
    // Without the layer there is nothing to run the delay on, so the target is shown at once.
    if (tapWait_ == nullptr) {
        showTouchTarget();
        return;
    }
    addChild(tapWait_, kSwipeLayerZ);
    // The action belongs to the waiting layer, a child of this form, so the captured pointer is
    // not used after the form has gone.
    tapWait_->runAction(engine::Sequence::create(engine::DelayTime::create(kTapStepDelay),
                                                 engine::CallFunc::create([this] { showTouchTarget(); })));
}

void GameGuideForm::showTouchTarget() {
    removeTapWait();
    GuideTapTarget target;
    // Locating the target also stores its size and centre, which the finger, the hole and the hit
    // test below rely on. A step without a target is skipped, since no touch could ever finish it.
    if (!readTapTarget(stepText(item_.positions), target) || !locateTarget(target)) {
        QEL_LOGE("guide item %d step %d: no tap target; the step is passed over", itemId_, stepIndex_);
        showNextSwitch();
        return;
    }
    finger_ = engine::Sprite::create(kFingerImage);
    if (finger_ != nullptr) {
        addChild(finger_, kFingerZ);
        finger_->setPosition(targetCentre_ + kFingerOffset);
        qel::QelActions::GuideTouchAction(finger_, kFingerScaleA, kTapFingerScaleB);
    }
    createHole(stepValue(item_.holes));
}

// Finds the node by window and tag. The HUD has its own id and is reached through the scene
// manager; other windows are searched below their layout root. The stored size and centre change
// only on success.
bool GameGuideForm::locateTarget(const GuideTapTarget& target) {
    const engine::Node* holder = nullptr;
    if (target.windowId != kGuideHudWindow) {
        const Form* const form = UIManager::instance()->findForm(target.windowId);
        holder = form != nullptr ? form->getRootNode() : nullptr;
        if (holder == nullptr) {
            QEL_LOGE("guide target: window %d is not open", target.windowId);
            return false;
        }
    } else {
        SceneManager* const scenes = SceneManager::instance();
        holder = isHudScene(scenes->getCurrentSceneId()) ? scenes->getMenuCtrl() : nullptr;
        if (holder == nullptr) {
            QEL_LOGE("guide target: no HUD in scene %d", scenes->getCurrentSceneId());
            return false;
        }
    }
    const engine::Node* const node = holder->findChildByTagRecursive(target.tag);
    if (node == nullptr) {
        QEL_LOGE("guide target: window %d has no node tagged %d", target.windowId, target.tag);
        return false;
    }
    // The centre of what the target shows, whatever its anchor.
    targetSize_ = node->getContentSize();
    // For a node of 80 by 40 the local point (40, 20) is its middle. It goes through world space
    // because the node and this form have different parents.
    const engine::Vec2 worldCentre = node->convertToWorldSpace(engine::Vec2(targetSize_.width / 2.f, targetSize_.height / 2.f));
    targetCentre_ = convertToNodeSpace(worldCentre);
    return true;
}

// Sets up both halves of a tap step: the darkness with an opening over the target, when the data
// asks for one, and the touch filter that decides which touches get through.
void GameGuideForm::createHole(int holeType) {
    removeHighlight();
    const engine::Size window = getWindowSize();
    if (holeType > GAMEGUIDE_HOLE_NONE) {
        engine::DrawNode* const stencil = engine::DrawNode::create();
        engine::LayerColor* const dark = engine::LayerColor::create(
            engine::Color4B(0, 0, 0, static_cast<uint8_t>(layerAlpha_)), window.width, window.height);
        if (stencil != nullptr && dark != nullptr) {
            const float w = targetSize_.width;
            const float h = targetSize_.height;
            stencil->setContentSize(targetSize_);
            // The shape is drawn from (0, 0) to (w, h); with the anchor in its middle, placing it
            // at the target's centre lines it up with the target.
            stencil->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            stencil->setPosition(targetCentre_);
            if (holeType == GAMEGUIDE_HOLE_ELLIPSE) {
                std::vector<engine::Vec2> vertices;
                vertices.reserve(kEllipseVertices);
                for (int i = 0; i < kEllipseVertices; ++i) {
                    const float angle = static_cast<float>(i) * kEllipseStep;
                    // For a target of 80 by 40, angle 0 gives (80, 20) and a quarter turn gives
                    // (40, 40), so the ellipse touches the middle of each side.
                    vertices.emplace_back(w / 2.f + w / 2.f * std::cos(angle), h / 2.f + h / 2.f * std::sin(angle));
                }
                stencil->drawPolygon(vertices, kStencilColour, 0.f, kStencilColour);
            } else {
                stencil->drawSolidRect(engine::Vec2(0.f, 0.f), engine::Vec2(w, h), kStencilColour);
            }
            highlight_ = engine::ClippingNode::create(stencil);
        }
        if (highlight_ != nullptr) {
            highlight_->setName("Node_highlight");
            // Inverted, the node draws the dark layer everywhere except inside the stencil, which
            // leaves the target bright.
            highlight_->setInverted(true);
            highlight_->setContentSize(window);
            highlight_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            highlight_->setPosition(window.width / 2.f, window.height / 2.f);
            highlight_->addChild(dark);
            addChild(highlight_, kHighlightZ);
        }
    }
    // Every tap step gets the filter: without it a step whose data gives no hole could never end.
    touchLayer_ = engine::Layer::create();
    touchFilter_ = engine::EventListenerTouchOneByOne::create();
    if (touchLayer_ == nullptr || !touchFilter_) {
        return;
    }
    touchLayer_->setName("Layer_touch");
    addChild(touchLayer_, kTouchLayerZ);
    touchFilter_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    touchFilter_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touchFilter_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    // Scene-graph priority serves nodes in front first, so the layer's z-order lets the filter
    // judge a touch before the widgets behind it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchFilter_.get(),
                                                                                                  touchLayer_);
}

// The rectangle is in world space, as the touch locations are. A centre at (200, 100) with a size
// of 80 by 40 starts it at (160, 80). It is also the hit area of an ellipse, corners included, and
// of a step with no visible hole.
engine::Rect GameGuideForm::getHoleRect() const {
    const engine::Vec2 centre = convertToWorldSpace(targetCentre_);
    return engine::Rect(centre.x - targetSize_.width / 2.f, centre.y - targetSize_.height / 2.f, targetSize_.width,
                        targetSize_.height);
}

bool GameGuideForm::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchBeganInHole_ = touch != nullptr && getHoleRect().containsPoint(touch->getLocation());
    // Inside the hole the touch goes on to the widget below; elsewhere it stops here.
    touchFilter_->setSwallowTouches(!touchBeganInHole_);
    // Touches outside are claimed as well: a swallowed touch must be a claimed one, or it would
    // reach the widgets behind.
    return true;
}

void GameGuideForm::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const bool endsInHole = touch != nullptr && getHoleRect().containsPoint(touch->getLocation());
    // Both ends must lie in the hole, so sliding in or out of it does not finish the step.
    if (touchBeganInHole_ && endsInHole) {
        touchBeganInHole_ = false;
        // Moving on removes the layer and filter this handler was called from, so it comes last.
        showNextSwitch();
    }
}

void GameGuideForm::removeHighlight() {
    if (highlight_ != nullptr) {
        highlight_->removeFromParent();
        highlight_ = nullptr;
    }
    if (touchLayer_ != nullptr) {
        touchLayer_->removeFromParent();  // its cleanup takes the filter off the dispatcher
        touchLayer_ = nullptr;
    }
    touchFilter_ = nullptr;
}

void GameGuideForm::removeTapWait() {
    if (tapWait_ != nullptr) {
        tapWait_->removeFromParent();
        tapWait_ = nullptr;
    }
}

void GameGuideForm::removeFinger() {
    if (finger_ != nullptr) {
        finger_->removeFromParent();
        finger_ = nullptr;
    }
}

// --- Swipe step -----------------------------------------------------------------------------

void GameGuideForm::showMoveGuide() {
    if (swipeLayer_ != nullptr) {
        swipeLayer_->setVisible(true);
    }
    removeFinger();
    // The path goes straight into the members that the finger and the swipe test use. Without one
    // no swipe could match, so the step is passed over.
    if (!readSwipePath(stepText(item_.positions), pathStart_, pathEnd_)) {
        QEL_LOGE("guide item %d step %d: no swipe path; the step is passed over", itemId_, stepIndex_);
        showNextSwitch();
        return;
    }
    // Set only once a path is known; until then the layer's touch callback ignores what it gets.
    swipeStep_ = true;
    finger_ = engine::Sprite::create(kFingerImage);
    if (finger_ != nullptr) {
        finger_->setPosition(pathStart_);
        addChild(finger_, kFingerZ);
        // The finger shows the gesture that turns the page: from the path's end back to its start.
        qel::QelActions::GuideMoveAction(finger_, kFingerScaleA, kSwipeFingerScaleB, pathEnd_, pathStart_);
    }
}

// Follows the finger while it moves and completes the step as soon as it has gone far enough the
// right way, without waiting for the release.
void GameGuideForm::onGuideMoveButtonClicked(engine::Ref*, engine::ui::TouchEventType type) {
    if (!swipeStep_ || swipeLayer_ == nullptr) {
        return;
    }
    if (type == engine::ui::TouchEventType::Began) {
        swipeStart_ = swipeLayer_->getTouchBeganPosition();
        return;
    }
    if (type != engine::ui::TouchEventType::Moved) {
        return;
    }
    const engine::Vec2 current = swipeLayer_->getTouchMovePosition();
    const float dx = current.x - swipeStart_.x;
    const Notification<void>* turn = nullptr;
    // The swipe runs against the path. With a path from x 100 to x 500 the finger must move left
    // by more than kSwipeDistance, which turns to the right page; a path from 500 to 100 needs the
    // opposite.
    if (dx < -kSwipeDistance && pathStart_.x < pathEnd_.x) {
        turn = &NOTIFY_TURNTORIGHTPAGE;
    } else if (dx > kSwipeDistance && pathStart_.x > pathEnd_.x) {
        turn = &NOTIFY_TURNTOLEFTPAGE;
    }
    if (turn == nullptr) {
        return;
    }
    // The same touch may go on moving. If the next step is a swipe too, its distance is measured
    // from here and not from the old start.
    swipeStart_ = current;
    showNextSwitch();
    // Posted after the guide has advanced, so listeners meet it in its next state. The pointer
    // refers to a notification outside this form and stays valid even if the guide has just
    // closed.
    notify::post(*turn);
}

// --- Dialogue steps -------------------------------------------------------------------------

void GameGuideForm::showStoryGuide() {
    if (getRootNode() != nullptr) {
        getRootNode()->setVisible(true);
    }
    showBackdrop(true);
    // The last tap may have left the surface switched off, so a new dialogue turns it on again.
    setBackdropTakesTouches(true);
    initDuihuaData();
}

void GameGuideForm::initDuihuaData() {
    if (dialogueBox_ != nullptr) {
        const engine::Vec2 point = qel::QelUtils::toPoint(stepText(item_.dialoguePoints).c_str());
        // The data gives the point in design coordinates, which are scaled to the window here.
        dialogueBox_->setPosition(point.x * QEL_SCALE_X, point.y * QEL_SCALE_Y);
        dialogueBox_->setVisible(true);
    }
    showTipAni(true);
    // A step's dialogue is one string with its lines parted by "|", so "a|b" is shown in two
    // turns.
    dialogueLines_ = splitGuideText(stepText(item_.contents), "|");
    dialogueLineCount_ = static_cast<int>(dialogueLines_.size());
    nextDialogueLine_ = 0;
    // With no lines an action step starts its action at once. A step without an action goes on to
    // refreshDuihuaData, where 0 of 0 lines counts as finished.
    if (dialogueLineCount_ == 0 && currentKind().action != GuideAction::None) {
        QEL_LOGW("guide item %d step %d has no dialogue lines", itemId_, stepIndex_);
        startActionAfterDialogue();
        return;
    }
    refreshDuihuaData();
}

// Shows the next line, or ends the step when none is left. In a two-line dialogue without an
// action, opening the step shows the first line, one tap shows the second and another tap moves
// on.
void GameGuideForm::refreshDuihuaData() {
    const GuideStepKind kind = currentKind();
    if (nextDialogueLine_ >= dialogueLineCount_) {
        if (kind.action == GuideAction::None) {
            showNextSwitch();
        }
        // With an action the last line has already started it, so a further tap changes nothing.
        return;
    }
    const GuideDialogueLine line = readDialogueLine(dialogueLines_[nextDialogueLine_]);
    const rapidjson::Value* const portrait =
        line.portrait.empty()
            ? nullptr
            : ConfigDataCenter::findNamedRow(ConfigDataCenter::instance()->tblGameStorySystemIcon(), line.portrait.c_str());
    // An empty name means a line without a portrait; only a name the table does not know is
    // reported.
    if (!line.portrait.empty() && portrait == nullptr) {
        QEL_LOGE("TblGameStorySystemIcon: no portrait \"%s\"", line.portrait.c_str());
    }
    const bool onRight = portrait != nullptr && config::readInt(portrait, cols::TblGameStorySystemIcon::Position) != 0;
    // At most one side is chosen, and the other portrait is hidden below, so a change of speaker
    // leaves no old picture behind.
    engine::ui::ImageView* const shown = portrait == nullptr ? nullptr : (onRight ? rightPortrait_ : leftPortrait_);
    if (shown != nullptr) {
        shown->loadTexture(config::readStr(portrait, cols::TblGameStorySystemIcon::PicFile));
    }
    if (leftPortrait_ != nullptr) {
        leftPortrait_->setVisible(shown != nullptr && shown == leftPortrait_);
    }
    if (rightPortrait_ != nullptr) {
        rightPortrait_->setVisible(shown != nullptr && shown == rightPortrait_);
    }
    if (dialogueText_ != nullptr) {
        // The text makes room for the portrait's side; a line without a portrait uses the
        // left-hand position.
        dialogueText_->setPositionX(onRight ? kRightPortraitTextX : kLeftPortraitTextX);
        dialogueText_->setString(line.text);
    }
    ++nextDialogueLine_;
    // The action starts together with the last line, which stays readable while the finger is
    // shown.
    if (nextDialogueLine_ >= dialogueLineCount_ && kind.action != GuideAction::None) {
        startActionAfterDialogue();
    }
    setBackdropTakesTouches(true);
}

// Turns a talking step into its tap or swipe without going through refreshData, which would make
// the grant again and restart the dialogue.
void GameGuideForm::startActionAfterDialogue() {
    showTipAni(false);
    showBackdrop(false);
    if (currentKind().action == GuideAction::Tap) {
        if (swipeLayer_ != nullptr) {
            swipeLayer_->setVisible(false);
        }
        showTouchGuide();
        return;
    }
    if (swipeLayer_ != nullptr) {
        swipeLayer_->setVisible(true);
    }
    showMoveGuide();
}

void GameGuideForm::onNextButtonClicked() {
    // Switched off while the line changes, so one tap cannot advance twice; refreshDuihuaData
    // turns it on after showing a line.
    setBackdropTakesTouches(false);
    refreshDuihuaData();
}

void GameGuideForm::showTipAni(bool visible) {
    // Hiding a hint that has no text yet needs no work.
    if (!visible && tapHint_.getText() == nullptr) {
        return;
    }
    tapHint_.show(this, visible);
    engine::ui::Text* const hint = tapHint_.getText();
    if (hint != nullptr && hint->getLocalZOrder() != kHintZ) {
        hint->setLocalZOrder(kHintZ);
    }
}

void GameGuideForm::showBackdrop(bool shown) {
    if (getBackdrop() != nullptr) {
        getBackdrop()->setVisible(shown);
    }
    // The tap surface follows the backdrop, so it does not catch touches meant for the target or
    // the swipe layer once the dialogue is over.
    if (tapSurface_ != nullptr) {
        tapSurface_->setVisible(shown);
    }
}

void GameGuideForm::setBackdropTakesTouches(bool takes) {
    if (tapSurface_ != nullptr) {
        tapSurface_->setTouchEnabled(takes);
    }
}

// --- The battle and the player --------------------------------------------------------------

// The guide holds the battle paused for its life; the battle runs again once no other owner (the
// pause screen, the ultimate's portrait) holds it either.
void GameGuideForm::pauseBattle() {
    // Only the battle scene has something to hold; guides in other scenes leave the pause untaken.
    if (SceneManager::instance()->getCurrentSceneId() == SCENE_PLAY) {
        battlePause_.take();
    }
}

void GameGuideForm::resumeBattle() { battlePause_.release(); }

Player* GameGuideForm::player() {
    return EntityMgr::currentPlayer();
}

GameGuideForm* UIFactory::showGameGuideForm(int itemId) { return show<GameGuideForm>(itemId); }
