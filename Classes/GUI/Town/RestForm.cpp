/*
 * Runs the rest stop's screen: init() builds the figures and the chest, draws the visit's plan and
 * turns it into tappable nodes. Each node's tag carries a plan index or an NPC id, which the tap
 * handlers read back to open a dialog or a form. Notifications then ask the screen to hide the
 * tapped node, refresh the chest, outfit or badges, or check the hero's health. It ends by
 * walk-off or by death; both set `leaving_`, which blocks the taps bound through bindStayTap(),
 * and both finish in leaveTo().
 */
#include "GUI/Town/RestForm.h"

#include <algorithm>
#include <utility>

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
#include "Engine/UIText.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "GUI/MessageBox.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Play/Rules/RunExit.h"
#include "GUI/Town/HeroOutfit.h"
#include "GUI/Town/RestVisit.h"
#include "GUI/UIFactory.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "SDK/SDKTalkingData.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"
#include "Spine/mySpine.h"

namespace {

// Not an owner. It is set as the last step of a successful init(), so getInstance() gives null for
// a form that is still being built or failed to open.
RestForm* liveForm = nullptr;

// Handed as a callback to the encounter planner and the guide lookup; without a player an item
// counts as not done.
bool guideItemDone(int item) {
    const Player* const player = EntityMgr::currentPlayer();
    return player != nullptr && player->getGameGuideItemStatus(item);
}

// A missing row is logged here and returned as null, which the callers pass straight on to the
// config readers.
const rapidjson::Value* restItemRow(int itemId) {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblRestItem(), itemId);
    if (row == nullptr) {
        QEL_LOGE("TblRestItem: no row %d", itemId);
    }
    return row;
}

std::string itemName(int itemId) { return config::readStr(restItemRow(itemId), cols::TblRestItem::Name); }

// "AnthorPos": the share of the place's width and height where its skeleton or icon stands.
engine::Vec2 anchorIn(const engine::Node* place, int itemId) {
    const std::vector<float> share =
        qel::QelUtils::ReadFloatList(config::readStr(restItemRow(itemId), cols::TblRestItem::AnthorPos));
    const engine::Size size = place->getContentSize();
    // Missing shares fall back to the middle of the bottom edge: a 200 x 100 place with the list
    // {0.25} gives (50, 0), and with an empty list (100, 0).
    return engine::Vec2(size.width * (share.size() > 0 ? share[0] : 0.5f),
                        size.height * (share.size() > 1 ? share[1] : 0.f));
}

float itemScale(int itemId) {
    const std::vector<float> scale =
        qel::QelUtils::ReadFloatList(config::readStr(restItemRow(itemId), cols::TblRestItem::NPCScale));
    // Zero and negative scales become 1, which also keeps the 1 / scale in addNamePicture()
    // finite.
    return !scale.empty() && scale.front() > 0.f ? scale.front() : 1.f;
}

// The id at `index` of an id list; -1 (logged) outside it.
int idAt(const std::vector<int>& ids, int index, const char* column) {
    // Guards indexes that come back from node tags as well as those from the plan; callers treat a
    // negative result as nothing to show or open.
    if (index < 0 || index >= static_cast<int>(ids.size())) {
        QEL_LOGE("rest stop: %s has no entry %d", column, index);
        return -1;
    }
    return ids[static_cast<std::size_t>(index)];
}

int hintFlag(const Player& player, int slot) {
    // The flag list may be shorter than the slot asked for; such a hint counts as off.
    return slot >= 0 && slot < static_cast<int>(player.hintFlags.size()) ? player.hintFlags[static_cast<std::size_t>(slot)]
                                                                         : 0;
}

// The hint a pool NPC's badge shows, -1 none.
int hintOfNpc(int npcId) {
    // The scout has a hint too, but he stands outside the pool places, so refreshTishengTips()
    // handles him separately.
    switch (npcId) {
        case town::REST_ITEM_ALTAR:
            return logic::kTipShenqi;
        case town::REST_ITEM_MARKET:
            return logic::kTipJiaoyisuo;
        default:
            return -1;
    }
}

}  // namespace

RestForm* UIFactory::showRestForm() { return show<RestForm>(); }

RestForm* RestForm::getInstance() { return liveForm; }

RestForm::RestForm() : Form(kWindowId) {
    // The scene has loaded the rest stop's skeletons (its preload list) before opening the screen.
    SceneManager::instance()->removeUnusedTextures();
    observeNotifications();
}

RestForm::~RestForm() {
    // The check keeps the pointer of another form that has already registered itself when this one
    // is destroyed.
    if (liveForm == this) {
        liveForm = nullptr;
    }
    unscheduleUpdate();
    observers_.stopObserving();
    placedNpcs_.clear();
}

void RestForm::observeNotifications() {
    // The callbacks capture `this`, so the destructor's stopObserving() is needed to keep a later
    // post from reaching a destroyed form.
    observers_.observe(NOTIFY_PLAYWALKACTION, [this] { playWalkAction(); });
    observers_.observe(NOTIFY_SETCLICKNODEHIDE, [this] { setClickNodeHide(); });
    observers_.observe(NOTIFY_CHECKHEROBLOODSTATUS, [this] { checkHeroBloodStatus(); });
    observers_.observe(NOTIFY_UPDATEBOXSTATUS, [this] { updateBoxStatus(); });
    observers_.observe(NOTIFY_REFRESH_BAGFORM, [this] { refreshHeroSkin(); });
    observers_.observe(NOTIFY_REFRESHTISHENGTIPS, [this] { refreshTishengTips(); });
}

bool RestForm::init() {
    if (initWithLayout(kLayout) == nullptr) {
        return false;
    }
    Player* const player = EntityMgr::currentPlayer();
    // RefreshData() and runGuide() use the player without a check of their own and rely on this
    // one.
    if (player == nullptr) {
        QEL_LOGE("RestForm: no player model; the rest stop cannot open");
        return false;
    }
    // Must be known before initUI(), which passes it to the pager, and it is also the distance of
    // the walk-off. initUI() in turn finds the holder that initRole() fills.
    width_ = getWindowSize().width;
    initUI();
    initRole();
    initBoxPanel();
    RefreshData();
    // One more number from the generator that RefreshData() has just used for the plan. The roll
    // comes before runGuide(), which may force the dice game by writing `restMiniGame` itself.
    town::applyMiniGameRoll(*player, engine::sys::rand_0_1());
    player->saveIsInGameGuideXiuxi(true);
    town::resetVisitFlags(*player);
    initMenu();
    runGuide();
    town::clearSoulShopOffers(*player);
    scheduleUpdate();
    SoundManage::instance()->playSound(kMusic);
    liveForm = this;
    return true;
}

// --- Set-up -----------------------------------------------------------------------------------

engine::Node* RestForm::child(engine::Node* parent, const std::string& name) const {
    return formkit::findNode(parent, name, kLayout);
}

engine::Node* RestForm::rootChild(const std::string& name) const { return child(getRootNode(), name); }

void RestForm::initUI() {
    // The scenery layers are only stretched to the window, while the two ground pictures below
    // also have their positions scaled. A layer the layout lacks is skipped.
    for (const char* layer : {"staticLayer", "farLayer", "farLayer_1", "middleLayer", "nearLayer"}) {
        if (engine::Node* const node = rootChild(layer)) {
            node->setScale(QEL_SCALE_X, QEL_SCALE_Y);
        }
    }
    for (const char* ground : {"Image_road", "Image_prebg"}) {
        if (engine::Node* const node = rootChild(ground)) {
            node->setScale(QEL_SCALE_X, QEL_SCALE_Y);
            formkit::scalePosition(node);
        }
    }
    holder_ = rootChild("Panel_role");
    // Kept hidden until initRole() has put it at its starting point.
    formkit::showNode(holder_, false);
    // The pager receives a point a fifth of the way across the window (x = 256 for a width of
    // 1280) at the hero's height, and two callbacks through which it has the figures walk or
    // stand.
    pager_.attach(*this, getRootNode(), holder_, width_, engine::Vec2(0.2f * width_, kHeroY), kArrowZ,
                  {[this](bool forward) { figuresWalk(forward); }, [this] { figuresStand(); }});
}

void RestForm::initRole() {
    // Without the holder there is no hero or pet and the pager's entrance is not started; the rest
    // of init() still runs.
    if (holder_ == nullptr) {
        return;
    }
    holder_->setPosition(kHeroStartX, kHeroY);
    holder_->setScale(kHolderScale);
    holder_->setVisible(true);

    hero_ = SpineCache::instance()->AddSpineAni(kHeroSkeletonJson, kHeroSkeletonAtlas);
    if (hero_ != nullptr) {
        // The two skeletons are mirrored: facing forward is scale -1 for the hero and +1 for the
        // pet, as figuresWalk() shows.
        hero_->setScaleX(-1.f);
        hero_->setAnimation(0, "walk", true);
        SceneManager::instance()->setHeroAvatar(hero_);
        hero_->setCompleteListener([this](const engine::skel::TrackEntry& entry, int) {
            // The second half of the death sequence begun in checkHeroBloodStatus(). The track
            // number is the only test, so anything else played to its end on this track would
            // start the effect as well.
            if (entry.getTrackIndex() == kDeathTrack) {
                deadParticle();
            }
        });
        holder_->addChild(hero_);
    }
    pet_ = SpineCache::instance()->AddSpineAni(kPetJson, kPetAtlas);
    if (pet_ != nullptr) {
        pet_->setAnimation(0, "walk2", true);
        pet_->setEventListener([this](const engine::skel::TrackEntry&, const engine::skel::Event& event) {
            // An event without data becomes an empty name, which onPetEvent() ignores.
            onPetEvent(event.data != nullptr ? event.data->name : std::string());
        });
        holder_->addChild(pet_);
    }

    // Until this callback runs, both figures keep the looping walk they were given above; it then
    // changes them to standing.
    pager_.enter(kEntranceDelay, [this] {
        if (hero_ != nullptr) {
            hero_->setToSetupPose();
            hero_->setAnimation(0, "idle", true);
        }
        if (pet_ != nullptr) {
            pet_->setToSetupPose();
            // With boxes to open, the pet plays its drop once and the idle loop is queued behind
            // it; setting idle directly would cut the drop off.
            if (boxCount() != 0) {
                pet_->setAnimation(0, "drop", false);
                pet_->addAnimation(0, "idle", true);
            } else {
                pet_->setAnimation(0, "idle", true);
            }
        }
    });
}

void RestForm::onPetEvent(const std::string& name) {
    // This event from the pet's animation opens the chest: it plays its opening once, loops the
    // open state and becomes tappable, having been disabled in initBoxPanel().
    if (name != "baohe") {
        return;
    }
    if (chest_ != nullptr) {
        chest_->setAnimation(0, "baohe1", false);
        chest_->addAnimation(0, "baohe2", true);
    }
    if (chestPanel_ != nullptr) {
        chestPanel_->setTouchEnabled(true);
    }
    const Player* const player = EntityMgr::currentPlayer();
    // The first rest stop of chapter 0 starts its guide once the chest can be tapped;
    // updateBoxStatus() shows the step that follows.
    if (player != nullptr && player->getBattle()->getCurrGameChapter() == 0 && player->restLevelId == 0) {
        notify::post(NOTIFY_HIDEZHEZHAOLAYOUT);
        SceneManager::instance()->showGameGuide(1, 0);
    }
}

int RestForm::boxCount() const {
    const Player* const player = EntityMgr::currentPlayer();
    // Common and good boxes are counted together: 3 and 2 show as "5/10" on the chest.
    return player != nullptr ? static_cast<int>(player->commonBoxInfo.size() + player->goodBoxInfo.size()) : 0;
}

void RestForm::initBoxPanel() {
    chestPanel_ = formkit::find<engine::ui::Widget>(getRootNode(), "Panel_box", kLayout);
    if (chestPanel_ == nullptr) {
        return;
    }
    bindStayTap(chestPanel_, [this] { onBoxButtonClicked(); });
    chestPanel_->setPosition(pagePosition(0).x + kChestOffsetX, kHeroY - kChestBelow);
    // Untappable at first; onPetEvent() or a walk with boxes left turns the touch on.
    chestPanel_->setTouchEnabled(false);
    chest_ = SpineCache::instance()->AddSpineAni(kChestJson, kChestAtlas);
    if (chest_ != nullptr) {
        // Relative to the panel, so the chest stands in the middle of its bottom edge and moves
        // with it.
        chest_->setPosition(chestPanel_->getContentSize().width / 2.f, 0.f);
        chest_->setAnimation(0, "idle", true);
        chestPanel_->addChild(chest_);
    }
    boxCountText_ = formkit::find<engine::ui::Text>(chestPanel_, "Text_boxcount", kLayout);
    if (boxCountText_ != nullptr) {
        // The chest joins the same panel after the layout's own children, so the text is given an
        // explicit order instead of relying on theirs.
        boxCountText_->setLocalZOrder(kBoxCountZ);
        boxCountText_->setString(std::to_string(boxCount()) + "/10");
    }
}

void RestForm::initMenu() {
    menu_ = MenuControl::create();
    if (menu_ == nullptr) {
        QEL_LOGE("RestForm: the HUD could not be built; the rest stop runs without it");
        return;
    }
    addChild(menu_, kMenuZ);
    menu_->setRestFormStatus();
}

void RestForm::runGuide() {
    Player* const player = EntityMgr::currentPlayer();
    const town::RestGuide guide = town::restGuideFor(player->restLevelId, guideItemDone);
    // A negative number means that no guide belongs to this level now, so the flags below stay
    // untouched as well.
    if (guide.guide < 0) {
        return;
    }
    if (guide.forceDice) {
        player->restMiniGame = town::REST_MINIGAME_DICE;
    }
    if (guide.petHelp) {
        player->saveAutoShowPetHelp(true);
    }
    if (guide.trialHelp) {
        player->saveAutoShowWLHelp(true);
    }
    // Shown last, once the mini game and the help flags it goes with are stored on the player.
    SceneManager::instance()->showGameGuide(guide.guide, guide.step);
}

// --- Encounters ---------------------------------------------------------------------------------

void RestForm::RefreshData() {
    Player* const player = EntityMgr::currentPlayer();
    const rapidjson::Value* const row =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblGameRest(), player->restLevelId);
    if (row == nullptr) {
        QEL_LOGE("TblGameRest: no row for rest level %d; the rest stop holds no encounters", player->restLevelId);
    }
    // A null row reads as an empty RestRow, so nothing is drawn from its lists; at a guided level
    // the plan can still hold the tutorial's NPCs. Both members are kept for the whole visit
    // because node tags are indexes into these lists.
    row_ = town::readRestRow(row);
    plan_ = town::planEncounters(row_, player->restLevelId, guideItemDone, [] { return engine::sys::rand_0_1(); });
    placeRewards();
    placeRandomEvents();
    placeHiddenEvent();
    player->refreshTishengStatus();
    // Grows the list only when the scout's slot is missing, so the write below stays in range; the
    // added flags start at 0.
    if (player->hintFlags.size() <= static_cast<std::size_t>(logic::kTipChihou)) {
        player->hintFlags.resize(static_cast<std::size_t>(logic::kTipCount), 0);
    }
    // Written after the general refresh so that this row has the last word on the scout's hint,
    // and before placeNpcs(), which reads the flag when it adds the badges.
    player->hintFlags[logic::kTipChihou] = row_.scoutWants ? 1 : 0;
    placeNpcs();
}

void RestForm::bindStayTap(engine::Node* node, std::function<void()> action) {
    formkit::bindButton(node, [this, action = std::move(action)] {
        // Tested at the moment of the tap, not when binding, so nodes bound during set-up go quiet
        // as soon as the walk-off or death begins.
        if (leaving_) {
            QEL_LOGI("RestForm: leaving; the tap is ignored");
            return;
        }
        action();
    });
}

void RestForm::bindPlace(engine::Node* place, std::function<void(engine::Node*)> onTap) {
    // The handler gets the node itself so that one function can serve several places, telling them
    // apart by tag.
    bindStayTap(place, [place, onTap = std::move(onTap)] { onTap(place); });
}

void RestForm::showPlace(engine::Node* place, int tag, std::function<void(engine::Node*)> onTap) {
    if (place == nullptr) {
        return;
    }
    formkit::scalePosition(place);
    place->setVisible(true);
    // What the tag means is the caller's choice: an index into the row's id list for events, the
    // NPC id itself for NPCs.
    place->setTag(tag);
    bindPlace(place, std::move(onTap));
}

void RestForm::addSkeleton(engine::Node* place, int itemId) {
    const int animation = config::readInt(restItemRow(itemId), cols::TblRestItem::AniID, -1);
    mySpine* const skeleton = animation >= 0 ? SpineCache::instance()->AddSpineById(animation, true) : nullptr;
    // No animation in the row, or none that loads, leaves the place shown and tappable but without
    // a figure.
    if (skeleton == nullptr) {
        return;
    }
    skeleton->setPosition(anchorIn(place, itemId));
    place->addChild(skeleton);
}

void RestForm::addNamePicture(engine::Node* place, int itemId) {
    const float scale = itemScale(itemId);
    // The whole place is scaled, so its skeleton and any badge added later scale with it. This
    // happens before the check for a picture, so an NPC without a name picture is scaled too.
    place->setScale(scale);
    const rapidjson::Value* const row = restItemRow(itemId);
    const std::string image = config::readStr(row, cols::TblRestItem::NPCNameImg, "NA");
    if (image == "NA" || image.empty()) {
        return;
    }
    engine::ui::ImageView* const name = engine::ui::ImageView::create(image);
    if (name == nullptr) {
        return;
    }
    const engine::Vec2 offset = qel::QelUtils::toPoint(config::readStr(row, cols::TblRestItem::NPCNamePos));
    // The configured offset counts from the middle of the place horizontally and from its bottom
    // edge vertically.
    name->setPosition(place->getContentSize().width / 2.f + offset.x, offset.y);
    // Undoes the place's scale for the name: at 0.8 the picture gets 1.25, which multiplies back
    // to 1.
    name->setScale(1.f / scale);
    place->addChild(name, kNameZ);
}

void RestForm::placeRewards() {
    engine::Node* const items = rootChild("Panel_item");
    for (const town::RewardPlacement& reward : plan_.rewards) {
        engine::Node* const place = child(items, "Panel_pos_" + std::to_string(reward.place + 1));
        const int id = idAt(row_.rewardIds, reward.index, "\"RewardID\"");
        // A missing node or a bad id costs only this one reward; the others are still placed.
        if (place == nullptr || id < 0) {
            continue;
        }
        formkit::scalePosition(place);
        place->setVisible(true);
        engine::ui::ImageView* const icon =
            engine::ui::ImageView::create(config::readStr(restItemRow(id), cols::TblRestItem::IconImg));
        if (icon == nullptr) {
            continue;
        }
        icon->setName("Image_reward");
        icon->setPosition(anchorIn(place, id));
        // The tag is the index into the reward list, not the item id, and onRewardItemBtnClick()
        // turns it back. Two icons may carry the same tag, since reward indexes can repeat.
        icon->setTag(reward.index);
        // The tap belongs to the icon, not the place, so setClickNodeHide() later hides just the
        // picture.
        bindPlace(icon, [this](engine::Node* node) { onRewardItemBtnClick(node); });
        place->addChild(icon);
        SDKTalkingData::instance()->onEventRandomEvent(itemName(id));
    }
}

void RestForm::placeRandomEvents() {
    engine::Node* const events = rootChild("Panel_suiji");
    // Shared by all random events; the index in each node's tag tells them apart.
    const auto onTap = [this](engine::Node* node) { onRandomEventBtnClick(node); };
    for (const int index : plan_.randomEvents) {
        const int id = idAt(row_.randomEventIds, index, "\"RandomEventID\"");
        SDKTalkingData::instance()->onEventRandomEvent(itemName(id));
        switch (id) {
            case town::REST_ITEM_FRUIT:
                showPlace(child(events, "Image_guozi"), index, onTap);
                formkit::showNode(child(events, "Panel_mafeng"), false);
                break;
            case town::REST_ITEM_FLOWER:
                showPlace(child(events, "Image_hua"), index, onTap);
                break;
            case town::REST_ITEM_BEES:
                if (engine::Node* const place = child(events, "Panel_mafeng")) {
                    showPlace(place, index, onTap);
                    addSkeleton(place, id);
                }
                break;
            case town::REST_ITEM_LUTE_GIRL:
                if (engine::Node* const place = child(events, "Panel_qin")) {
                    addNamePicture(place, id);
                    showPlace(place, index, onTap);
                    addSkeleton(place, id);
                }
                break;
            default:
                QEL_LOGW("rest stop: random event %d has no place; not shown", id);
                break;
        }
    }
}

void RestForm::placeHiddenEvent() {
    if (plan_.hiddenEvent < 0) {
        return;
    }
    const int id = idAt(row_.hiddenEventIds, plan_.hiddenEvent, "\"HideEventID\"");
    engine::Node* const place = child(rootChild("Panel_npc"), "Panel_wuding");
    if (place == nullptr || id < 0) {
        return;
    }
    showPlace(place, plan_.hiddenEvent, [this](engine::Node* node) { onHideEventBtnClick(node); });
    addSkeleton(place, id);
    // A visit that shows this figure starts with its state cleared; other visits leave the stored
    // value alone.
    EntityMgr::currentPlayer()->wandererState = 0;
    addNamePicture(place, id);
    SDKTalkingData::instance()->onEventRandomEvent(itemName(id));
}

void RestForm::placeNpcs() {
    engine::Node* const npcs = rootChild("Panel_npc");
    const auto placeNpc = [this](engine::Node* place, int id) {
        if (place == nullptr) {
            return;
        }
        // NPC places carry the id itself, so the tap can go straight to onNPCBtnClick() without a
        // list lookup.
        showPlace(place, id, [this](engine::Node* node) { onNPCBtnClick(node->getTag()); });
        addSkeleton(place, id);
        addNamePicture(place, id);
        SDKTalkingData::instance()->onEventRandomRestNPC(itemName(id));
    };
    for (const int id : plan_.fixedNpcs) {
        switch (id) {
            case town::REST_ITEM_SCOUT:
                placeNpc(child(npcs, "Panel_chihou"), id);
                break;
            case town::REST_ITEM_HUICHENG:
                placeNpc(rootChild("Panel_chuan"), id);
                break;
            // Only the riddles get here, because readRestRow() keeps no fixed NPC ids besides
            // these three.
            default:  // the lantern riddles, in the boat's place
                placeNpc(child(rootChild("Panel_chuan"), "Panel_dengmi"), id);
                break;
        }
    }
    // Kept beyond set-up because refreshTishengTips() needs to know which NPC stands in which
    // place: entry 0 is in "Panel_npc1". The plan holds at most four, drawn or guided.
    placedNpcs_ = plan_.poolNpcs;
    for (std::size_t k = 0; k < placedNpcs_.size(); ++k) {
        placeNpc(child(npcs, "Panel_npc" + std::to_string(k + 1)), placedNpcs_[k]);
    }
    // Must follow the placing, as the badges are looked up and added through the stored ids.
    refreshTishengTips();
}

void RestForm::addBadge(engine::Node* place, int hint, int tag) {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblTishengTip(), hint);
    engine::ui::ImageView* const badge = engine::ui::ImageView::create(kBadgeImage);
    if (badge == nullptr) {
        return;
    }
    const engine::Vec2 at = qel::QelUtils::toPoint(config::readStr(row, cols::TblTishengTip::currPosition));
    // Only the height comes from the table; the badge is always centred over the place.
    badge->setPosition(place->getContentSize().width / 2.f, at.y);
    // The same number lets refreshTishengTips() find the badge to remove it and lets the tap
    // handler recover the NPC.
    badge->setTag(tag);
    bindStayTap(badge, [this, tag] { onNPCTipSelectBtnClick(tag); });
    place->addChild(badge, kBadgeZ);
    if (engine::ui::ImageView* const icon =
            engine::ui::ImageView::create(config::readStr(row, cols::TblTishengTip::IconImg))) {
        icon->setPosition(39.f, 47.f);
        badge->addChild(icon);
    }
}

void RestForm::refreshTishengTips() {
    const Player* const player = EntityMgr::currentPlayer();
    engine::Node* const npcs = rootChild("Panel_npc");
    if (player == nullptr || npcs == nullptr) {
        return;
    }
    for (std::size_t k = 0; k < placedNpcs_.size(); ++k) {
        engine::Node* const place = child(npcs, "Panel_npc" + std::to_string(k + 1));
        const int id = placedNpcs_[k];
        if (place == nullptr) {
            continue;
        }
        // The old badge goes before the flag is looked at, so repeated refreshes never stack
        // badges and a hint that has ended disappears.
        place->removeChildByTag(kBadgeTagBase + id);
        const int hint = hintOfNpc(id);
        if (hint >= 0 && hintFlag(*player, hint) == 1) {
            addBadge(place, hint, kBadgeTagBase + id);
        }
    }
    // The scout is a fixed NPC and not in `placedNpcs_`, so his badge gets the same remove-and-add
    // here.
    if (engine::Node* const scout = child(npcs, "Panel_chihou")) {
        scout->removeChildByTag(kBadgeTagBase + town::REST_ITEM_SCOUT);
        if (hintFlag(*player, logic::kTipChihou) == 1) {
            addBadge(scout, logic::kTipChihou, kBadgeTagBase + town::REST_ITEM_SCOUT);
        }
    }
}

void RestForm::onRewardItemBtnClick(engine::Node* node) {
    const int id = idAt(row_.rewardIds, node->getTag(), "\"RewardID\"");
    if (id < 0) {
        return;
    }
    // Remembered so that setClickNodeHide() can remove the reward from view when it is asked to.
    tappedNode_ = node;
    // The player keeps the index into the row's list, while the dialog is given the item id.
    EntityMgr::currentPlayer()->restTappedSlot = node->getTag();
    UIFactory::instance()->showRestDialogForm(town::REST_KIND_REWARD, id);
    SDKTalkingData::instance()->onEventUseEvent(itemName(id));
}

void RestForm::onRandomEventBtnClick(engine::Node* node) {
    const int id = idAt(row_.randomEventIds, node->getTag(), "\"RandomEventID\"");
    if (id < 0) {
        return;
    }
    // Here the node is the event's whole place, so hiding it later takes the skeleton and name
    // along.
    tappedNode_ = node;
    EntityMgr::currentPlayer()->restTappedSlot = node->getTag();
    UIFactory::instance()->showRestDialogForm(town::REST_KIND_RANDOM_EVENT, id);
    SDKTalkingData::instance()->onEventUseEvent(itemName(id));
}

void RestForm::onHideEventBtnClick(engine::Node* node) {
    const int id = idAt(row_.hiddenEventIds, node->getTag(), "\"HideEventID\"");
    if (id < 0) {
        return;
    }
    // Unlike rewards and random events, `tappedNode_` is not set, so setClickNodeHide() never
    // hides this figure.
    EntityMgr::currentPlayer()->restTappedSlot = node->getTag();
    UIFactory::instance()->showRestDialogForm(town::REST_KIND_HIDDEN_EVENT, id);
    SDKTalkingData::instance()->onEventUseEvent(itemName(id));
}

void RestForm::onNPCBtnClick(int npcId) {
    // Recorded before the switch, so a tap on an id that opens nothing is counted as well.
    SDKTalkingData::instance()->onEventUseRestNPC(itemName(npcId));
    UIFactory* const factory = UIFactory::instance();
    switch (npcId) {
        case town::REST_ITEM_SCOUT:
            factory->showChihouForm();
            break;
        case town::REST_ITEM_HUICHENG:
            factory->showHuichengForm();
            break;
        case town::REST_ITEM_BLACKSMITH:
            factory->showBlacksmithForm();
            break;
        case town::REST_ITEM_DEALER:
            factory->showDealerForm();
            break;
        case town::REST_ITEM_MARKET:
            factory->showJiaoyisuoForm();
            break;
        case town::REST_ITEM_ALTAR:
            factory->showAltarForm();
            break;
        case town::REST_ITEM_RIDDLES:
            factory->showCaidengmiForm();
            break;
        case town::REST_ITEM_MYSTERY_MAN:
            factory->showShenmirenForm();
            break;
        case town::REST_ITEM_SOUL_SHOP:
            factory->showLaohunshiForm();
            break;
        default:
            QEL_LOGW("rest stop: NPC %d opens nothing", npcId);
            break;
    }
}

void RestForm::onNPCTipSelectBtnClick(int tag) {
    // Reverses the tag given in refreshTishengTips(): base + 18 gives 18, the market. Only the
    // three NPCs that can carry a badge are handled.
    const int npcId = tag - kBadgeTagBase;
    SDKTalkingData::instance()->onEventUseRestNPC(itemName(npcId));
    switch (npcId) {
        case town::REST_ITEM_MARKET:
            UIFactory::instance()->showJiaoyisuoForm();
            break;
        case town::REST_ITEM_ALTAR:
            UIFactory::instance()->showAltarForm();
            break;
        case town::REST_ITEM_SCOUT:
            UIFactory::instance()->showChihouForm();
            break;
        default:
            break;
    }
}

void RestForm::setClickNodeHide() {
    if (tappedNode_ == nullptr) {
        return;
    }
    tappedNode_->setVisible(false);
    // Cleared so that a second notification without a new tap does nothing.
    tappedNode_ = nullptr;
}

// --- Chest --------------------------------------------------------------------------------------

void RestForm::updateBoxStatus() {
    // Closes the chest and disables it, even when boxes remain; the next figuresWalk() opens it
    // again if the count is not 0.
    if (chest_ != nullptr) {
        chest_->setToSetupPose();
        chest_->setAnimation(0, "idle", true);
    }
    if (chestPanel_ != nullptr) {
        chestPanel_->setTouchEnabled(false);
    }
    formkit::setText(boxCountText_, std::to_string(boxCount()) + "/10");
    const Player* const player = EntityMgr::currentPlayer();
    if (player != nullptr && player->getBattle()->getCurrGameChapter() == 0 && player->restLevelId == 0) {
        SceneManager::instance()->showGameGuide(1, 1);
    }
}

void RestForm::onBoxButtonClicked() {
    const Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    // Tested before the touch is turned off, so after the message the chest can be tapped again
    // once there is room.
    if (player->getBag()->isCommonBagFull()) {
        showMessageBoxID(textid::Dialog39);
        return;
    }
    if (chestPanel_ != nullptr) {
        // Stops a second tap from opening the form twice; figuresWalk() turns the touch back on
        // while boxes are left.
        chestPanel_->setTouchEnabled(false);
    }
    UIFactory::instance()->showOpenBoxForm(false);
}

void RestForm::refreshHeroSkin() {
    if (hero_ == nullptr) {
        return;
    }
    SceneManager::instance()->setHeroAvatar(hero_);
    // The reset follows the avatar call because Spine slots can keep the attachments of the
    // earlier look until they return to the setup pose.
    hero_->setToSetupPose();
    hero_->setAnimation(0, "idle", true);
}

// --- Paging -------------------------------------------------------------------------------------

void RestForm::figuresWalk(bool forward) {
    if (hero_ != nullptr) {
        // Both figures turn with the direction, with opposite signs because their skeletons face
        // opposite ways.
        hero_->setScaleX(forward ? -1.f : 1.f);
        hero_->setToSetupPose();
        hero_->setAnimation(0, "walk", true);
    }
    if (pet_ != nullptr) {
        pet_->setScaleX(forward ? 1.f : -1.f);
        pet_->setAnimation(0, "walk2", true);
    }
    // Each walk brings the chest in line with the current count: open and tappable with boxes
    // left, closed and dead to taps without.
    const bool boxes = boxCount() != 0;
    if (chest_ != nullptr) {
        chest_->setAnimation(0, boxes ? "baohe2" : "idle", true);
    }
    if (chestPanel_ != nullptr) {
        chestPanel_->setTouchEnabled(boxes);
    }
}

void RestForm::figuresStand() {
    if (hero_ != nullptr) {
        // Standing always faces forward, even after a walk back.
        hero_->setScaleX(-1.f);
        hero_->setToSetupPose();
        hero_->setAnimation(0, "idle", true);
    }
    if (pet_ != nullptr) {
        pet_->setScaleX(1.f);
        pet_->setToSetupPose();
        pet_->setAnimation(0, "idle", true);
    }
}

// --- Leaving ------------------------------------------------------------------------------------

void RestForm::leaveTo(int sceneId) {
    SceneManager::instance()->exChangeSceneAnimation_out();
    // The switch waits so that the closing animation started above has time to play. The wait runs
    // as an action of this form, so the form has to stay alive until then.
    runAction(engine::Sequence::create(engine::DelayTime::create(kSceneSwitchDelay), engine::CallFunc::create([sceneId] {
                                           SceneManager::instance()->onStatusChanged(sceneId);
                                       })));
}

void RestForm::playWalkAction() {
    // Also covers a hero who has just died: the death sequence sets the same flag and keeps
    // control of where the run goes.
    if (leaving_) {
        QEL_LOGI("RestForm: already leaving; the second walk-off is ignored");
        return;
    }
    leaving_ = true;
    pager_.hold();
    const Player* const player = EntityMgr::currentPlayer();
    // Decided before the walk starts and carried through it; without a player the way leads to the
    // selection scene.
    const int scene = player != nullptr ? play::sceneAfterRestStop(*player) : SCENE_SELECT;
    if (hero_ != nullptr) {
        hero_->setScaleX(-1.f);
        hero_->setToSetupPose();
        hero_->setAnimation(0, "walk", true);
    }
    if (holder_ == nullptr) {
        // With nothing to walk, the scene changes at once instead of waiting for a move that
        // cannot run.
        leaveTo(scene);
        return;
    }
    // A move still running on the holder would add to the walk-off and change where it ends.
    holder_->stopAllActions();
    // A full window width carries the hero past the right edge from any point on screen: from 256
    // in a 1280 window he ends at 1536.
    holder_->runAction(engine::Sequence::create(engine::MoveBy::create(kWalkOffSeconds, engine::Vec2(width_, 0.f)),
                                                engine::CallFunc::create([this, scene] { leaveTo(scene); })));
}

void RestForm::checkHeroBloodStatus() {
    const Player* const player = EntityMgr::currentPlayer();
    // The `leaving_` test keeps repeated notifications from restarting the death and lets a
    // walk-off already under way finish.
    if (player == nullptr || player->curBlood > 0.f || leaving_) {
        return;
    }
    leaving_ = true;
    pager_.hold();
    if (hero_ == nullptr) {
        // Without a hero no animation can report its end, so the effect is started directly.
        deadParticle();
        return;
    }
    hero_->setToSetupPose();
    // Played once; when it ends, the complete listener set in initRole() calls deadParticle().
    hero_->setAnimation(kDeathTrack, "dead", false);
}

void RestForm::deadParticle() {
    if (hero_ != nullptr) {
        hero_->runAction(engine::FadeOut::create(kDeathFadeSeconds));
    }
    mySpine* const effect = SpineCache::instance()->AddSpineAni(kDeathJson, kDeathAtlas);
    if (effect != nullptr && holder_ != nullptr) {
        // The bone's place in the skeleton, seen from the holder.
        const engine::Vec2 bone = hero_ != nullptr ? hero_->convertToWorldSpace(hero_->getBonePosition("bone"))
                                                   : holder_->convertToWorldSpace(engine::Vec2());
        // The bone goes through world space because the hero is mirrored and the holder scaled;
        // its raw position would put the effect in the wrong spot.
        effect->setPosition(holder_->convertToNodeSpace(bone));
        effect->setAnimation(0, "effect_death", false);
        holder_->addChild(effect);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kDeathEffectSeconds), engine::CallFunc::create([this, effect] {
                                           if (effect != nullptr) {
                                               effect->removeFromParent();
                                           }
                                           // Death always leads to the selection scene, while the
                                           // walk-off asks sceneAfterRestStop().
                                           leaveTo(SCENE_SELECT);
                                       })));
}
