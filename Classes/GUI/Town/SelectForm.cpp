/*
 * Runs the town screen: three picture slots form a carousel over the NPC groups, with a hero on a
 * dial, a chest, hint arrows and the exits to other screens and scenes. A swipe or a notification
 * changes currentGroup_ at once and slides the slots; the end of the slide calls RefreshNPCs,
 * which puts the slots back and refills them. turning_ marks that interval, and leaving_ blocks
 * turns and taps once a scene change has started. init() has to keep its order, because later
 * steps use what earlier ones built or chose.
 */
#include "GUI/Town/SelectForm.h"

#include "Common/QelLayout.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "Engine/System.h"
#include "Engine/UIHelper.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UIText.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "GUI/MessageBox.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Play/Rules/ContinueQuestion.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GUI/Play/Rules/RunExit.h"
#include "GUI/Town/HeroOutfit.h"
#include "GUI/Town/NpcGroups.h"
#include "GUI/Town/TownScenery.h"
#include "GUI/UIFactory.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/Cook.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "Logic/Rank.h"
#include "SDK/SDKTalkingData.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"
#include "Spine/mySpine.h"

namespace {

// Not owned. It is set at the end of a successful init() and cleared by the destructor, so
// getInstance() does not hand out a screen that failed to open.
SelectForm* liveForm = nullptr;

constexpr const char* kLayoutName = SelectForm::kLayout;

engine::ui::Widget* asWidget(engine::Node* node) { return dynamic_cast<engine::ui::Widget*>(node); }

std::string placeName(int i) { return "Panel_pos_" + std::to_string(i + 1); }

// The `TblTishengTip` row of a hint.
const rapidjson::Value* hintRow(int hint) {
    return ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblTishengTip(), hint);
}

bool hintIsSet(const Player& p, int hint) {
    // An index outside hintFlags, such as the -1 of an NPC without a hint, counts as not set; only
    // the value 1 counts as set.
    return hint >= 0 && static_cast<std::size_t>(hint) < p.hintFlags.size() &&
           p.hintFlags[static_cast<std::size_t>(hint)] == 1;
}

// A `TblAnimation` row's name and loop flag; false for a missing row.
bool animationOf(int id, std::string& name, bool& loop) {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->animation(), id);
    if (row == nullptr) {
        return false;
    }
    name = config::readStr(row, cols::TblAnimation::AniName);
    loop = config::readInt(row, cols::TblAnimation::isLoop) != 0;
    // A row with an empty name counts as missing too, so a caller that tests the result does not
    // pass an empty name to setAnimation. For a missing row, name and loop stay as the caller set
    // them.
    return !name.empty();
}

// Binds a widget's raw touch events to a member handler.
template <class Handler>
void listen(engine::Node* node, SelectForm* form, Handler handler) {
    // A null node, or one that is not a widget, is passed over silently, so callers can hand in
    // the result of a lookup unchecked. The form must outlive the listener, since the lambda keeps
    // its raw pointer.
    if (engine::ui::Widget* const widget = asWidget(node)) {
        widget->addTouchEventListener(
            [form, handler](engine::Ref* sender, engine::ui::TouchEventType type) { (form->*handler)(sender, type); });
    }
}

}  // namespace

// --- NPCWidget ---------------------------------------------------------------------------------

void NPCWidget::setWidget(engine::ui::ImageView* widget, bool keepPosition) {
    widget_ = widget;
    // This position is the home that GoInitialPos returns to and that turns are measured from, so
    // it has to be taken when the widget already stands at its final place.
    if (keepPosition && widget != nullptr) {
        initialPos_ = widget->getPosition();
    }
}

void NPCWidget::GoInitialPos() {
    if (widget_ != nullptr) {
        widget_->setPosition(initialPos_);
    }
}

// --- Life cycle ----------------------------------------------------------------------------------

SelectForm* UIFactory::showSelectForm() { return show<SelectForm>(); }

SelectForm* SelectForm::getInstance() { return liveForm; }

SelectForm::SelectForm() : Form(kWindowId) {
    // The scene has loaded its skeletons (its preload list) before opening the screen.
    SceneManager::instance()->removeUnusedTextures();
    // Each callback captures this, so the observers must be stopped before the form goes; the
    // destructor does so ahead of its other clean-up.
    observers_.observe(NOTIFY_REFRESH_BAGFORM, [this] { refreshHeroSkin(); });
    observers_.observe(NOTIFY_PLAYJUMPACTION, [this] { playJumpAction(); });
    observers_.observe(NOTIFY_UPDATEBOXSTATUS, [this] { updateBoxStatus(); });
    // The directions cross over: going to the page on the right slides the pictures to the left,
    // so it is HandleArrowLeft and leads to the next group.
    observers_.observe(NOTIFY_TURNTORIGHTPAGE, [this] { HandleArrowLeft(); });
    observers_.observe(NOTIFY_TURNTOLEFTPAGE, [this] { HandleArrowRight(); });
    observers_.observe(NOTIFY_REFRESHTISHENGTIPS, [this] { refreshTishengTips(); });
}

SelectForm::~SelectForm() {
    // If another screen has registered itself before this one is destroyed, its pointer must stay.
    if (liveForm == this) {
        liveForm = nullptr;
    }
    observers_.stopObserving();
    unscheduleUpdate();
    unschedule("pet_tip");
    npcNames_.clear();
}

bool SelectForm::init() {
    root_ = initWithLayout(kLayout);
    if (root_ == nullptr) {
        return false;
    }
    Player* const p = EntityMgr::currentPlayer();
    if (p == nullptr) {
        QEL_LOGE("SelectForm: no player; the town cannot open");
        return false;
    }
    // The first town after the login greets the chapter run the login found unfinished.
    if (p->townEntryAfterLogin) {
        // townEntryAfterLogin is used up here, so a later town entry does not raise
        // chapterRunInterrupted again by this path. greetChapterRun reads the flag near the end of
        // init(), unless a guide has cleared it by then.
        p->chapterRunInterrupted = true;
        p->townEntryAfterLogin = false;
    }
    initBgUI();
    initUI();
    initWuyan();
    // Off by default; greetChapterRun further down may switch it on for the run it offers, so this
    // line has to come first.
    p->autoBattleAllowed = false;
    // This step and reopenDungeonScreen both choose currentGroup_, so they run before RefreshData
    // fills the slots. The dungeon screen comes second, and its group wins over a guide's.
    runGuideTriggers();
    reopenDungeonScreen();
    p->refreshTishengStatus();
    // The arrow panels must exist before RefreshData, whose last step fills them; otherwise
    // refreshTishengTips_LR would skip both sides until the next refresh.
    initTishengTips();
    RefreshData();
    initArrowPanels();
    createMenu();
    SoundManage::instance()->playSound("music_main");
    p->soulShopRefreshCount = 0;
    // Comes after createMenu, because a heal here also updates the blood and rage shown by menu_.
    greetChapterRun();
    if (p->carriedDish == -1) {
        p->getCook()->reqCookingFiton(0);
    }
    liveForm = this;
    // Backdated by kPetCheckBacklog seconds, so the first pet check comes that much sooner than a
    // full kPetCheckSeconds after opening.
    lastPetCheck_ = static_cast<long long>(engine::sys::time()) - kPetCheckBacklog;
    scheduleUpdate();
    schedule([this](float dt) { onPetTipTimer(dt); }, 1.f, "pet_tip");
    return true;
}

void SelectForm::initBgUI() {
    scenery_ = std::make_unique<TownScenery>();
    scenery_->initBackground(this);
}

void SelectForm::initUI() {
    engine::Node* const panel = formkit::findNode(root_, "Panel_npc", kLayoutName);
    if (panel != nullptr) {
        panel->setLocalZOrder(0);
        listen(panel, this, &SelectForm::onNPCPanelBtnClick);
    }
    const char* const names[3] = {"Image_front", "Image_current", "Image_next"};
    for (int slot = 0; slot < 3; ++slot) {
        auto* const image = formkit::find<engine::ui::ImageView>(panel, names[slot], kLayoutName);
        if (image != nullptr) {
            // The design scale is applied before setWidget stores the position; in the other order
            // GoInitialPos would bring the picture back to the unscaled x.
            image->setPositionX(image->getPositionX() * QEL_SCALE_X);
        }
        slots_[slot].setWidget(image, true);
        listen(image, this, &SelectForm::onBuildingSelectBtnClick);
    }
    engine::ui::ImageView* const centre = slots_[NPC_CURRENT].widget();
    for (int i = 0; i < kPlaceCount; ++i) {
        // Bound once, and just on the centre picture: showNPCAni later refills these same place
        // nodes, so the listeners stay while the NPCs change.
        listen(formkit::findNode(centre, placeName(i), kLayoutName), this, &SelectForm::onNPCSelectBtnClick);
    }
    initBoxPanel(centre);
    scenery_->initFrontLayer(root_);
}

// Shows the guides whose conditions hold and points the carousel at the group they need. A match
// does not end the search, so several guides may be started, and the last one that calls focus
// decides currentGroup_.
void SelectForm::runGuideTriggers() {
    Player& p = *EntityMgr::currentPlayer();
    SceneManager* const scenes = SceneManager::instance();
    const auto itemDone = [&p](int n) { return p.getGameGuideItemStatus(n); };
    const auto focus = [this, &p](int group) {
        // A guide goes before the unfinished run: with the flag cleared, greetChapterRun no longer
        // sees the run as interrupted.
        p.chapterRunInterrupted = false;
        currentGroup_ = group;
    };
    if (itemDone(8)) {
        scenes->showGameGuide(2, 1);
    }
    if (p.getGameGuideStatus(3) && !itemDone(16)) {
        focus(2);
        scenes->showGameGuide(4, 0);
    }
    // Columns: the item that must be done, the item that must not be done yet, the guide. With
    // item 19 done and item 20 open, group 0 is chosen and showGameGuide(6, 1) is called.
    const int groupZeroGuides[4][3] = {{19, 20, 6}, {23, 24, 8}, {27, 28, 9}, {30, 31, 10}};
    for (const auto& guide : groupZeroGuides) {
        if (itemDone(guide[0]) && !itemDone(guide[1])) {
            focus(0);
            scenes->showGameGuide(guide[2], 1);
        }
    }
    const int groupFourGuides[2][3] = {{35, 36, 11}, {42, 43, 12}};
    for (const auto& guide : groupFourGuides) {
        if (itemDone(guide[0]) && !itemDone(guide[1])) {
            focus(4);
            scenes->showGameGuide(guide[2], 1);
        }
    }
}

void SelectForm::reopenDungeonScreen() {
    UIFactory* const factory = UIFactory::instance();
    switch (EntityMgr::currentPlayer()->gameModel) {
        case play::kModelJY:
            currentGroup_ = 0;
            factory->showJYCopyForm();
            break;
        case play::kModelZY:
            currentGroup_ = 5;
            factory->showZYCopyForm();
            break;
        case play::kModelXZ:
            currentGroup_ = 5;
            factory->showYXCopyForm();
            break;
        default:
            break;
    }
}

void SelectForm::initArrowPanels() {
    for (const char* const name : {"Panel_right", "Panel_left"}) {
        engine::Node* const panel = formkit::findNode(root_, name, kLayoutName);
        if (panel == nullptr) {
            continue;
        }
        formkit::scalePosition(panel);
        panel->setLocalZOrder(kArrowPanelZ);
        panel->setVisible(false);
        if (mySpine* const arrow = SpineCache::instance()->AddSpineAni(kArrowJson, kArrowAtlas)) {
            arrow->setAnimation(0, "jiantou", true);
            panel->addChild(arrow);
        }
        // Both panels use the same arrow skeleton, so the left one is mirrored. The name is
        // compared as a string, because comparing the two pointers would not compare their text.
        if (std::string(name) == "Panel_left") {
            panel->setScaleX(-1.f);
        }
    }
}

void SelectForm::createMenu() {
    menu_ = MenuControl::create();
    if (menu_ == nullptr) {
        QEL_LOGE("SelectForm: the HUD could not be built; the town runs without it");
        return;
    }
    addChild(menu_, kMenuZ);
    menu_->setSelectFormStatus();
}

void SelectForm::update(float dt) {
    if (scenery_ != nullptr) {
        scenery_->update(dt);
    }
}

// --- The carousel ------------------------------------------------------------------------------

void SelectForm::TurnLeft(int group) {
    // Changes state only; the pictures show the old groups until RefreshNPCs runs at the end of
    // the slide, which also clears turning_.
    currentGroup_ = town::nextGroup(group);
    turning_ = true;
}

void SelectForm::TurnRight(int group) {
    currentGroup_ = town::previousGroup(group);
    turning_ = true;
}

void SelectForm::HandleArrowLeft() { turnCarousel(true); }

void SelectForm::HandleArrowRight() { turnCarousel(false); }

void SelectForm::turnCarousel(bool toNext) {
    // A swing stops the actions on heroPos_, where playJumpAction runs its delay, so a turn
    // started during the jump would cancel the change of scene.
    if (leaving_) {
        return;
    }
    if (toNext) {
        TurnLeft(currentGroup_);
    } else {
        TurnRight(currentGroup_);
    }
    // Each of the three slots calls RefreshNPCs at the end of its slide. The first call finds this
    // false and walks the hero back; it then sets the flag, so the other two skip the walk.
    heroSettled_ = false;
    // The slot that comes to the centre: the next one on a turn to the next group, else the previous.
    WidgetTurnEffect(NPC_PREVIOUS, toNext, !toNext);
    WidgetTurnEffect(NPC_CURRENT, toNext, false);
    WidgetTurnEffect(NPC_NEXT, toNext, toNext);
    if (toNext) {
        TurnLeftWuyan();
    } else {
        TurnRightWuyan();
    }
    scenery_->startScroll(!toNext);
    scenery_->updatePreBgLayer(toNext, TownScenery::kScreenWidth * QEL_SCALE_X);
}

void SelectForm::turnBy(town::Turn turn) {
    if (turn == town::Turn::ToNext) {
        HandleArrowLeft();
    } else if (turn == town::Turn::ToPrevious) {
        HandleArrowRight();
    }
}

void SelectForm::WidgetTurnEffect(int slot, bool leftTurn, bool centre) {
    engine::ui::ImageView* const image = slots_[slot].widget();
    if (image == nullptr) {
        return;
    }
    // Moves are worked out from the stored homes, since live positions may be in the middle of a
    // slide. With homes at x = 100, 400 and 700, a left turn moves all three by -300: 700 to 400,
    // 400 to 100, and 100 to -200, one spacing further out.
    const engine::Vec2 p0 = slots_[NPC_PREVIOUS].getInitialPos();
    const engine::Vec2 p1 = slots_[NPC_CURRENT].getInitialPos();
    const engine::Vec2 p2 = slots_[NPC_NEXT].getInitialPos();
    engine::Vec2 move;
    if (slot == NPC_PREVIOUS) {
        move = leftTurn ? engine::Vec2(p0.x - p1.x, 0.f) : p1 - p0;
    } else if (slot == NPC_CURRENT) {
        move = leftTurn ? p0 - p1 : p2 - p1;
    } else {
        move = leftTurn ? p1 - p2 : engine::Vec2(p2.x - p1.x, 0.f);
    }
    // A turn may start while the last one still runs. MoveBy is relative, so the picture must
    // first stop and go home, or it would end off its place. Stopping also drops the old
    // RefreshNPCs call, which the new sequence brings again.
    image->stopAllActions();
    slots_[slot].GoInitialPos();
    const uint8_t grey = centre ? 255 : kSideGrey;
    image->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(kTurnSeconds, move),
                              engine::ScaleTo::create(kTurnSeconds, centre ? 1.f : kSideScale),
                              engine::TintTo::create(kTintSeconds, grey, grey, grey)),
        engine::CallFunc::create([this] { RefreshNPCs(); })));
}

void SelectForm::RefreshData() {
    preloadNPCAniData();
    RefreshNPCs();
}

// Loads the skeleton data for the NPCs of all groups before the first turn needs it, and records
// the names that taps report to SDKTalkingData. The tag from the table is used as an index, so it
// must lie from 0 to kNpcTagCount - 1.
void SelectForm::preloadNPCAniData() {
    // One name per NPC tag, rewritten on every call (a call never adds a second set of names).
    npcNames_.assign(town::kNpcTagCount, std::string());
    for (int group = 0; group < town::kGroupCount; ++group) {
        for (const town::TownNpc& npc : town::readNpcGroup(group).npcs) {
            const rapidjson::Value* const row =
                ConfigDataCenter::findRow(ConfigDataCenter::instance()->animation(), npc.animation);
            const std::string stem = config::readStr(row, cols::TblAnimation::AniFile);
            if (!stem.empty()) {
                SpineCache::instance()->AddDataByStem(stem);
            }
            npcNames_[static_cast<std::size_t>(npc.tag)] = npc.name;
        }
    }
}

// A picture does not change slots for good. After a slide each one jumps back to its home and is
// filled with the group that has just arrived there. The picture that slid from next to centre
// returns to next, and the current slot's own picture takes over the centre with the same group.
void SelectForm::RefreshNPCs() {
    const int groups[3] = {town::previousGroup(currentGroup_), currentGroup_, town::nextGroup(currentGroup_)};
    for (int slot = 0; slot < 3; ++slot) {
        engine::ui::ImageView* const image = slots_[slot].widget();
        if (image == nullptr) {
            continue;
        }
        const bool centre = slot == NPC_CURRENT;
        slots_[slot].GoInitialPos();
        showNPCAni(image, groups[slot]);
        const std::string picture = town::readNpcGroup(groups[slot]).image;
        if (!picture.empty()) {
            image->loadTexture(picture);
        }
        if (!centre) {
            image->setEnabled(false);
        }
        const uint8_t grey = centre ? 255 : kSideGrey;
        image->setColor(engine::Color3B(grey, grey, grey));
        image->setScale(centre ? 1.f : kSideScale);
    }
    turning_ = false;
    if (!heroSettled_) {
        MoveInHero();
        heroSettled_ = true;
    }
    refreshTishengTips_LR();
}

void SelectForm::showNPCAni(engine::ui::ImageView* image, int group) {
    engine::Node* places[kPlaceCount] = {};
    for (int i = 0; i < kPlaceCount; ++i) {
        places[i] = formkit::findNode(image, placeName(i), kLayoutName);
        if (places[i] != nullptr) {
            // Skeleton, name picture and badge are all children of the place, so this clears
            // whatever the last group left. Places beyond the end of the new group stay hidden.
            places[i]->removeAllChildren();
            places[i]->setVisible(false);
        }
    }
    const Player* const p = EntityMgr::currentPlayer();
    const town::NpcGroup npcs = town::readNpcGroup(group);
    for (std::size_t i = 0; i < npcs.npcs.size(); ++i) {
        const town::TownNpc& npc = npcs.npcs[i];
        engine::Node* const place = places[i];
        if (place == nullptr) {
            continue;
        }
        place->setPosition(npc.position);
        place->setVisible(true);
        place->setScale(npc.scale);
        place->setContentSize(npc.size);
        place->setTag(npc.tag);
        // Children of the place count x from its left edge, so half the width is the middle; the
        // skeleton and the name picture are set from there.
        const float half = npc.size.width / 2.f;
        if (mySpine* const skeleton = SpineCache::instance()->AddSpineById(npc.animation, false)) {
            place->addChild(skeleton, kNpcSkeletonZ);
            skeleton->setPosition(npc.tag == kPetTag ? half + kPetOffset : half, 0.f);
            skeleton->setTag(npc.animation);
            skeleton->setToSetupPose();
            std::string name;
            bool loop = false;
            if (animationOf(npc.animation, name, loop)) {
                skeleton->setAnimation(0, name, loop);
            }
        }
        if (npc.nameImage != "NA") {
            engine::ui::ImageView* const label = engine::ui::ImageView::create(npc.nameImage);
            label->setPosition(half + npc.namePosition.x, npc.namePosition.y);
            // Undoes the scale the label inherits from its place: at an NPC scale of 0.8 the label
            // gets 1.25, and 0.8 x 1.25 = 1 leaves the picture at its own size.
            label->setScale(1.f / npc.scale);
            place->addChild(label, kNameZ);
        }
        if (p != nullptr && npc.hint != -1 && hintIsSet(*p, npc.hint)) {
            addHintBadge(place, npc.hint, npc.scale);
        }
    }
    if (engine::Node* const box = formkit::findNode(image, "Panel_box", kLayoutName)) {
        // dressChest adds a new skeleton each time, so the old one has to go first. In every group
        // but 0 the panel then stays hidden.
        box->removeChildByTag(kChestTag);
        box->setVisible(false);
        if (group == 0) {
            dressChest(box, false);
        }
    }
    onNPCAniShow(image, group);
}

// Needs the places filled by showNPCAni and finds each skeleton by its tag, the animation id. It
// replaces the animation just set with the show animation and queues the standing one behind it on
// track 0. With showAnimation -1 the NPC's own animation serves as both.
void SelectForm::onNPCAniShow(engine::ui::ImageView* image, int group) {
    const town::NpcGroup npcs = town::readNpcGroup(group);
    for (std::size_t i = 0; i < npcs.npcs.size(); ++i) {
        const town::TownNpc& npc = npcs.npcs[i];
        engine::Node* const place = engine::ui::seekNodeByName(image, placeName(static_cast<int>(i)));
        auto* const skeleton = place != nullptr ? dynamic_cast<mySpine*>(place->getChildByTag(npc.animation)) : nullptr;
        if (skeleton == nullptr) {
            continue;
        }
        std::string standing;
        bool standingLoop = false;
        std::string show;
        bool showLoop = false;
        const bool hasStanding = animationOf(npc.animation, standing, standingLoop);
        const bool hasShow = animationOf(npc.showAnimation == -1 ? npc.animation : npc.showAnimation, show, showLoop);
        skeleton->setToSetupPose();
        if (hasShow) {
            skeleton->setAnimation(0, show, showLoop);
        }
        if (hasStanding) {
            skeleton->addAnimation(0, standing, standingLoop);
        }
    }
}

// --- Hints -------------------------------------------------------------------------------------

void SelectForm::initTishengTips() {
    engine::Node* const tips = engine::ui::LayoutLoader::createNode(kTipsLayout);
    if (tips == nullptr) {
        QEL_LOGE("SelectForm: %s cannot be loaded; the town has no hint arrows", kTipsLayout);
        return;
    }
    addChild(tips, kTipsZ);
    tipsLeft_ = formkit::findNode(tips, "Panel_left", kTipsLayout);
    tipsRight_ = formkit::findNode(tips, "Panel_right", kTipsLayout);
    if (tipsLeft_ != nullptr) {
        tipsLeft_->setPositionY(tipsLeft_->getPositionY() * QEL_SCALE_Y);
    }
    formkit::scalePosition(tipsRight_);
    for (engine::Node* const panel : {tipsLeft_, tipsRight_}) {
        if (panel == nullptr) {
            continue;
        }
        panel->setVisible(true);
        for (int n = 1; n <= kArrowIcons; ++n) {
            engine::Node* const icon = formkit::findNode(panel, "Image_" + std::to_string(n), kTipsLayout);
            listen(icon, this, &SelectForm::onNPCTipSelectBtnClick);
            formkit::showNode(icon, false);
        }
    }
}

void SelectForm::addHintBadge(engine::Node* place, int hint, float npcScale) {
    engine::ui::ImageView* const badge = engine::ui::ImageView::create(kBadgeImage);
    badge->setPosition(qel::QelUtils::toPoint(config::readStr(hintRow(hint), cols::TblTishengTip::currPosition)));
    // The tag serves twice: refreshTishengTips removes the badge by it, and a tap passes it to
    // town::hintRoute. For hint 5 it is kHintTagBase + 5.
    badge->setTag(town::kHintTagBase + hint);
    listen(badge, this, &SelectForm::onNPCTipSelectBtnClick);
    badge->setTouchEnabled(true);
    badge->setScale(1.f / npcScale);
    engine::ui::ImageView* const icon =
        engine::ui::ImageView::create(config::readStr(hintRow(hint), cols::TblTishengTip::IconImg));
    icon->setPosition(kBadgeIconX, kBadgeIconY);
    badge->addChild(icon);
    place->addChild(badge, kBadgeZ);
}

// Updates the badges without rebuilding the skeletons, so running NPC animations go on. The side
// pictures are left alone and get their badges at the next RefreshNPCs.
void SelectForm::refreshTishengTips() {
    const Player* const p = EntityMgr::currentPlayer();
    engine::ui::ImageView* const centre = slots_[NPC_CURRENT].widget();
    if (p == nullptr || centre == nullptr) {
        return;
    }
    const town::NpcGroup npcs = town::readNpcGroup(currentGroup_);
    for (std::size_t i = 0; i < npcs.npcs.size(); ++i) {
        const town::TownNpc& npc = npcs.npcs[i];
        engine::Node* const place = engine::ui::seekNodeByName(centre, placeName(static_cast<int>(i)));
        if (place == nullptr) {
            continue;
        }
        // The old badge goes before the test, so a hint that is no longer set disappears, and one
        // that still is does not get a second badge.
        place->removeChildByTag(town::kHintTagBase + npc.hint);
        if (npc.hint != -1 && hintIsSet(*p, npc.hint)) {
            addHintBadge(place, npc.hint, npc.scale);
        }
    }
    refreshTishengTips_LR();
}

void SelectForm::refreshTishengTips_LR() {
    const Player* const p = EntityMgr::currentPlayer();
    const town::NpcGroup npcs = town::readNpcGroup(currentGroup_);
    const std::pair<engine::Node*, const std::vector<int>*> arrows[2] = {{tipsLeft_, &npcs.leftHints},
                                                                          {tipsRight_, &npcs.rightHints}};
    for (const auto& [panel, hints] : arrows) {
        if (panel == nullptr) {
            continue;
        }
        for (int n = 1; n <= kArrowIcons; ++n) {
            formkit::showNode(engine::ui::seekNodeByName(panel, "Image_" + std::to_string(n)), false);
        }
        // Set hints fill the icons from the first on, without gaps: of hints 4, 7 and 9 with 7 not
        // set, Image_1 shows 4 and Image_2 shows 9. Icons left over stay hidden from the loop
        // above.
        int shown = 0;
        for (const int hint : *hints) {
            if (p == nullptr || !hintIsSet(*p, hint)) {
                continue;
            }
            if (shown == kArrowIcons) {
                QEL_LOGE("TblNPC %d: more than %d hints set for one arrow; the rest are not shown", currentGroup_, kArrowIcons);
                break;
            }
            ++shown;
            engine::Node* const icon = engine::ui::seekNodeByName(panel, "Image_" + std::to_string(shown));
            if (icon == nullptr) {
                continue;
            }
            icon->setVisible(true);
            icon->setTag(town::kHintTagBase + hint);
            if (auto* const picture = formkit::find<engine::ui::ImageView>(icon, "Image_icon", kTipsLayout)) {
                picture->loadTexture(config::readStr(hintRow(hint), cols::TblTishengTip::IconImg));
            }
        }
    }
}

// --- Touches -------------------------------------------------------------------------------------

void SelectForm::onNPCPanelBtnClick(engine::Ref* sender, engine::ui::TouchEventType type) {
    auto* const widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (widget == nullptr) {
        return;
    }
    if (type == engine::ui::TouchEventType::Began) {
        panelSwipe_.begin(widget->getTouchBeganPosition().x);
    } else if (type == engine::ui::TouchEventType::Moved) {
        turnBy(panelSwipe_.move(widget->getTouchMovePosition().x, turning_));
    }
}

void SelectForm::onNPCSelectBtnClick(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        // Passes the start and the moves of the touch on to the panel handler, so a drag that
        // begins on an NPC still turns the carousel; only the release is taken as a tap.
        onNPCPanelBtnClick(sender, type);
        return;
    }
    auto* const place = dynamic_cast<engine::Node*>(sender);
    if (place == nullptr || leaving_) {
        return;
    }
    SoundManage::instance()->playSound("sound_click");
    const int tag = place->getTag();
    if (tag >= 0 && static_cast<std::size_t>(tag) < npcNames_.size()) {
        SDKTalkingData::instance()->onEventUseHomeNPC(npcNames_[static_cast<std::size_t>(tag)]);
    }
    const town::Destination destination = town::npcDestination(tag);
    if (destination == town::Destination::TrialLobby) {
        openTrialLobby(false);
        return;
    }
    open(destination);
}

void SelectForm::onNPCTipSelectBtnClick(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        onNPCPanelBtnClick(sender, type);
        return;
    }
    auto* const icon = dynamic_cast<engine::Node*>(sender);
    if (icon == nullptr || leaving_) {
        return;
    }
    SoundManage::instance()->playSound("sound_click");
    const town::HintRoute route = town::hintRoute(icon->getTag());
    if (route.npcTag >= 0 && static_cast<std::size_t>(route.npcTag) < npcNames_.size()) {
        SDKTalkingData::instance()->onEventUseHomeNPC(npcNames_[static_cast<std::size_t>(route.npcTag)]);
    }
    if (route.destination == town::Destination::TrialLobby) {
        openTrialLobby(true);
    } else {
        open(route.destination);
    }
    if (route.groupAfter >= 0) {
        currentGroup_ = route.groupAfter;
    }
    // Rebuilds the places, which removes a tapped badge from its parent, so icon must not be used
    // after this call.
    RefreshNPCs();
}

void SelectForm::onBuildingSelectBtnClick(engine::Ref*, engine::ui::TouchEventType type) {
    engine::ui::ImageView* const centre = slots_[NPC_CURRENT].widget();
    if (turning_ || centre == nullptr) {
        return;
    }
    if (type == engine::ui::TouchEventType::Began) {
        SoundManage::instance()->playSound("button");
        pictureSwipe_.begin(centre->getTouchBeganPosition().x);
        return;
    }
    // Canceled is judged like a move, by the last move position, so a drag that ends that way can
    // still turn the carousel.
    if (type == engine::ui::TouchEventType::Moved || type == engine::ui::TouchEventType::Canceled) {
        const town::Turn turn = pictureSwipe_.move(centre->getTouchMovePosition().x, turning_);
        if (turn != town::Turn::None) {
            centre->setScale(1.f);
            turnBy(turn);
        }
    }
}

void SelectForm::open(town::Destination destination) {
    UIFactory* const factory = UIFactory::instance();
    switch (destination) {
        case town::Destination::Treatment: factory->showTreatmentForm(); break;
        case town::Destination::Missions: factory->showMissionForm(); break;
        case town::Destination::Cooking: factory->showCookForm(); break;
        case town::Destination::Restaurant: factory->showLiaolidianForm(); break;
        case town::Destination::Blacksmith: factory->showBlacksmithForm(); break;
        case town::Destination::Pawnshop: factory->showDiandangForm(); break;
        case town::Destination::Market: factory->showJiaoyisuoForm(); break;
        case town::Destination::Altar: factory->showAltarForm(); break;
        case town::Destination::XZDungeon: factory->showYXCopyForm(); break;
        case town::Destination::ChallengeDungeon: factory->showZYCopyForm(); break;
        case town::Destination::Pet: factory->showPetForm(); break;
        case town::Destination::TrialLobby: openTrialLobby(false); break;
        case town::Destination::None: break;
    }
}

// Does nothing while the gate is locked. From the NPC, the scene changes at once if the trial list
// is loaded; otherwise a waiting screen opens, the list is requested and leaving_ stays false.
// Through a hint, gameModel is set and the transition plays first; then either the scene follows
// after kTransitionToScene or the list is requested.
void SelectForm::openTrialLobby(bool throughHint) {
    Player* const p = EntityMgr::currentPlayer();
    if (p == nullptr || !UIFactory::instance()->isUnlockNPC(town::kTrialGate)) {
        return;
    }
    Rank* const rank = p->getRank();
    if (!throughHint) {
        if (rank->trialListLoaded) {
            startLeaving();
            SceneManager::instance()->onStatusChanged(SCENE_WUSHENJIE);
            return;
        }
        UIFactory::instance()->showWaitingForm();
        rank->reqWdsl();
        return;
    }
    p->gameModel = play::kModelWDSL;
    startLeaving();
    SceneManager::instance()->exChangeSceneAnimation_out();
    if (rank->trialListLoaded) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kTransitionToScene), engine::CallFunc::create([] {
            SceneManager::instance()->onStatusChanged(SCENE_WUSHENJIE);
        })));
        return;
    }
    rank->reqWdsl();
}

// One-way: nothing here sets leaving_ back, so turns and taps on NPCs, hints and the chest stay
// off from then on.
void SelectForm::startLeaving() { leaving_ = true; }

// --- The hero on the dial ------------------------------------------------------------------------

void SelectForm::initWuyan() {
    engine::Node* const below = formkit::findNode(root_, "Panel_below", kLayoutName);
    if (below == nullptr) {
        return;
    }
    below->setLocalZOrder(3);
    dial_ = formkit::findNode(below, "Panel_wuyan", kLayoutName);
    heroHolder_ = formkit::findNode(below, "Panel_hero", kLayoutName);
    for (engine::Node* const node : {dial_, heroHolder_}) {
        if (node != nullptr) {
            node->setPositionX(node->getPositionX() * QEL_SCALE_X);
        }
    }
    for (int n = 1; n <= 4; ++n) {
        formkit::findNode(dial_, "Image_" + std::to_string(n), kLayoutName);
    }
    heroPos_ = formkit::findNode(heroHolder_, "Panel_heroPos", kLayoutName);
    if (heroPos_ == nullptr) {
        return;
    }
    hero_ = SpineCache::instance()->AddSpineAni(kHeroSkeletonJson, kHeroSkeletonAtlas);
    if (hero_ == nullptr) {
        return;
    }
    heroPos_->addChild(hero_);
    hero_->setScale(-1.f, kHeroScaleY);
    hero_->setPosition(0.f, 0.f);
    hero_->setAnimation(0, "idle", true);
    SceneManager::instance()->setHeroAvatar(hero_);
}

void SelectForm::TurnLeftWuyan() { swingHero(kDialDegrees); }

void SelectForm::TurnRightWuyan() { swingHero(-kDialDegrees); }

void SelectForm::swingHero(float degrees) {
    if (heroHolder_ == nullptr || heroPos_ == nullptr) {
        return;
    }
    heroHolder_->stopAllActions();
    heroPos_->stopAllActions();
    if (hero_ != nullptr) {
        hero_->setToSetupPose();
        hero_->setAnimation(0, "idle", true);
    }
    if (dial_ != nullptr) {
        // RotateBy adds to the present angle, so the dial turns on from where it stands. The
        // hero's two nodes use RotateTo with fixed angles, and MoveInHero brings them back to 0
        // while the dial keeps its new angle.
        dial_->runAction(engine::RotateBy::create(kTurnSeconds, degrees));
    }
    // The hero swings out along the dial and stays upright.
    heroHolder_->runAction(engine::RotateTo::create(kTurnSeconds, degrees));
    heroPos_->runAction(engine::RotateTo::create(kTurnSeconds, -degrees));
}

void SelectForm::MoveInHero() {
    if (heroHolder_ == nullptr || heroPos_ == nullptr || hero_ == nullptr) {
        return;
    }
    const float rotation = heroHolder_->getRotation();
    // At angle 0 he is already in his place, as when init() fills the slots for the first time, so
    // no walk is started.
    if (rotation == 0.f) {
        return;
    }
    hero_->setScaleX(rotation > 0.f ? -1.f : 1.f);
    hero_->setToSetupPose();
    hero_->setAnimation(0, "walk", true);
    hero_->setTimeScale(kWalkTimeScale);
    heroHolder_->stopAllActions();
    heroPos_->stopAllActions();
    mySpine* const hero = hero_;
    heroHolder_->runAction(engine::Sequence::create(engine::RotateTo::create(kWalkBackSeconds, 0.f),
                                                    engine::CallFunc::create([hero] {
                                                        hero->setToSetupPose();
                                                        hero->setAnimation(0, "idle", true);
                                                        hero->setTimeScale(1.f);
                                                    })));
    // Takes as long as the holder's rotation, so the two opposite angles cancel out all the way
    // and he stays upright while walking.
    heroPos_->runAction(engine::RotateTo::create(kWalkBackSeconds, 0.f));
}

void SelectForm::refreshHeroSkin() {
    if (hero_ == nullptr) {
        return;
    }
    SceneManager::instance()->setHeroAvatar(hero_);
    hero_->setToSetupPose();
    hero_->setAnimation(0, "idle", true);
}

// --- The chest -----------------------------------------------------------------------------------

int SelectForm::boxCount() const {
    const Player* const p = EntityMgr::currentPlayer();
    return p != nullptr ? static_cast<int>(p->commonBoxInfo.size() + p->goodBoxInfo.size()) : 0;
}

// Expects a panel without a chest skeleton. With no boxes the chest idles and the panel's touch
// state stays as the caller left it. With boxes it plays baohe1 once, loops baohe2 and takes taps,
// even if the skeleton could not be built. The count text is written only on request, as
// initBoxPanel does.
void SelectForm::dressChest(engine::Node* boxPanel, bool withCount) {
    mySpine* const chest = SpineCache::instance()->AddSpineAni(kChestJson, kChestAtlas);
    if (chest != nullptr) {
        chest->setTag(kChestTag);
        chest->setPosition(boxPanel->getContentSize().width / 2.f, 0.f);
        boxPanel->addChild(chest);
    }
    boxPanel->setVisible(true);
    const int boxes = boxCount();
    if (withCount) {
        if (engine::Node* const count = formkit::findNode(boxPanel, "Text_boxcount", kLayoutName)) {
            formkit::setText(count, std::to_string(boxes) + "/" + std::to_string(kBoxLimit));
            count->setLocalZOrder(kBoxCountZ);
        }
    }
    engine::ui::Widget* const panel = asWidget(boxPanel);
    if (boxes == 0) {
        if (chest != nullptr) {
            chest->setAnimation(0, "idle", true);
        }
        return;
    }
    if (chest != nullptr) {
        chest->setAnimation(0, "baohe1", false);
        chest->addAnimation(0, "baohe2", true);
    }
    if (panel != nullptr) {
        panel->setTouchEnabled(true);
    }
}

void SelectForm::initBoxPanel(engine::ui::ImageView* image) {
    engine::Node* const box = formkit::findNode(image, "Panel_box", kLayoutName);
    if (box == nullptr) {
        return;
    }
    listen(box, this, &SelectForm::onBoxButtonClicked);
    if (engine::ui::Widget* const panel = asWidget(box)) {
        // Off first, since dressChest can only switch touch on: with no boxes the chest does not
        // react to taps.
        panel->setTouchEnabled(false);
    }
    dressChest(box, true);
}

void SelectForm::updateBoxStatus() {
    if (currentGroup_ != 0) {
        return;
    }
    slots_[NPC_CURRENT].GoInitialPos();
    engine::Node* const box = formkit::findNode(slots_[NPC_CURRENT].widget(), "Panel_box", kLayoutName);
    if (box == nullptr) {
        return;
    }
    if (auto* const chest = dynamic_cast<mySpine*>(box->getChildByTag(kChestTag))) {
        chest->setToSetupPose();
        chest->setAnimation(0, "idle", true);
    }
    formkit::setText(engine::ui::seekNodeByName(box, "Text_boxcount"),
                     std::to_string(boxCount()) + "/" + std::to_string(kBoxLimit));
}

void SelectForm::onBoxButtonClicked(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type == engine::ui::TouchEventType::Began) {
        SoundManage::instance()->playSound("sound_click");
        return;
    }
    if (type != engine::ui::TouchEventType::Ended || leaving_) {
        return;
    }
    Player* const p = EntityMgr::currentPlayer();
    if (p == nullptr) {
        return;
    }
    // Tested before touch is switched off, so the chest can be tapped again after the message.
    if (p->getBag()->isCommonBagFull()) {
        showMessageBoxID(textid::Dialog39);
        return;
    }
    if (auto* const panel = dynamic_cast<engine::ui::Widget*>(sender)) {
        // Keeps a second tap from opening the box screen twice. dressChest switches touch on again
        // when group 0 is next shown with boxes left.
        panel->setTouchEnabled(false);
    }
    UIFactory::instance()->showOpenBoxForm(false);
}

// --- A chapter run left unfinished, and leaving for battle ---------------------------------------

void SelectForm::fullHeal() {
    Player* const p = EntityMgr::currentPlayer();
    // The first entry of totalProperty is taken as full blood; an empty list gives 0.
    p->curBlood = p->totalProperty.empty() ? 0.f : p->totalProperty.front();
    p->rage = 0.f;
    if (menu_ != nullptr) {
        menu_->setBloodStatus(p->curBlood);
        menu_->refreshAngryValue();
    }
}

void SelectForm::giveUpRun() {
    // Used both for the silent give-up on entry and for a refused offer. The play:: prefix is
    // needed because this method hides the function of the same name.
    play::giveUpRun(*EntityMgr::currentPlayer());
    fullHeal();
}

// Uses the interrupted flag and the saved level to decide whether to heal, to offer the run again
// or to drop it. Heal returns early and leaves the flag as it is; the other two outcomes clear it,
// so the next town entry does not find it still raised.
void SelectForm::greetChapterRun() {
    Player& p = *EntityMgr::currentPlayer();
    Battle& battle = *p.getBattle();
    const int chapter = battle.getCurrGameChapter();
    const int level = battle.getInChapterSaveLevelId(chapter);
    switch (town::runOnEntry(p.chapterRunInterrupted, level)) {
        case town::RunOnEntry::Heal:
            fullHeal();
            return;
        case town::RunOnEntry::OfferContinue: {
            const play::ContinueQuestion question = play::continueQuestion(p, chapter, level);
            showMessageBoxID(textid::Dialog26, question.chapterName, question.partName, question.position,
                             AlertHandler(this, &SelectForm::onContinueGameCallBack), MT_YESNO);
            // Replaces the false set in init() while the offer stands; if the player refuses,
            // onContinueGameCallBack sets it back.
            p.autoBattleAllowed = play::partClearedBefore(p, chapter, question.partLevels);
            break;
        }
        case town::RunOnEntry::GiveUp:
            giveUpRun();
            break;
    }
    p.chapterRunInterrupted = false;
}

void SelectForm::onContinueGameCallBack(MBCLICK_TYPE click, void*) {
    Player* const p = EntityMgr::currentPlayer();
    if (p == nullptr) {
        return;
    }
    Battle& battle = *p->getBattle();
    const int chapter = battle.getCurrGameChapter();
    if (click == MBCLICK_YES) {
        // The run has to be restored before the jump is posted, since the notification leads
        // through playJumpAction to SCENE_PLAY.
        play::continueChapterRun(*p, chapter, battle.getInChapterSaveLevelId(chapter));
        notify::post(NOTIFY_PLAYJUMPACTION);
        return;
    }
    // Any click other than Yes lands here and gives the run up, so the automatic battle that
    // greetChapterRun may have allowed for it is withdrawn too.
    giveUpRun();
    p->autoBattleAllowed = false;
}

void SelectForm::playJumpAction() {
    // A second jump request while leaving is ignored, so the delays below are not started twice.
    if (leaving_) {
        return;
    }
    startLeaving();
    if (hero_ != nullptr) {
        hero_->setToSetupPose();
        hero_->setAnimation(0, "jump_jinchang1", false);
    }
    // Any running node can carry the delay, so the form stands in when the hero's place is
    // missing. kJumpToTransition passes first, then the transition starts and kTransitionToScene
    // passes on the form; the scene changes after the sum of both.
    engine::Node* const timer = heroPos_ != nullptr ? heroPos_ : static_cast<engine::Node*>(this);
    engine::Node* const self = this;
    timer->runAction(engine::Sequence::create(
        engine::DelayTime::create(kJumpToTransition), engine::CallFunc::create([self] {
            SceneManager::instance()->exChangeSceneAnimation_out();
            self->runAction(engine::Sequence::create(engine::DelayTime::create(kTransitionToScene),
                                                     engine::CallFunc::create([] {
                                                         SceneManager::instance()->onStatusChanged(SCENE_PLAY);
                                                     })));
        })));
}

void SelectForm::onPetTipTimer(float) {
    const long long now = static_cast<long long>(engine::sys::time());
    // The timer ticks every second, but the checks are spaced by the system clock. lastPetCheck_
    // moves on even when there is no player.
    if (now - lastPetCheck_ < kPetCheckSeconds) {
        return;
    }
    lastPetCheck_ = now;
    if (Player* const p = EntityMgr::currentPlayer()) {
        p->refreshPetSystemTip();
    }
}
