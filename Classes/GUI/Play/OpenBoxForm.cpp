/*
 * Opens reward chests and lets their gifts fly out, either the stored chests one after another or
 * the single chest of a won level. An opening fills the image slots of the layout made for that
 * number of gifts and then starts their flight. The end of the chest's opening animation, or a
 * timer when there is no skeleton, leads to the next opening or to the end of the screen. The
 * chest and gift counters carry the state between these steps, and `finished_` stops later
 * callbacks once an ending is chosen.
 */
#include "GUI/Play/OpenBoxForm.h"

#include <algorithm>
#include <utility>

#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Config/ItemKinds.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "Engine/UIImageView.h"
#include "Engine/UIText.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "GUI/GameText.h"
#include "GUI/MessageBox.h"
#include "GUI/Notifications.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GUI/Play/Rules/RunExit.h"
#include "GUI/UIFactory.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "Logic/Role.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"

namespace {

constexpr const char* kGoldIcon = "res/uishop/shangcheng_jinbi_1.png";
constexpr const char* kStarIcon = "res/uiitemproperty/tankuang_xingji.png";
constexpr float kLevelFontSize = 18.f;
constexpr int kLevelZ = 11;
const engine::Vec2 kCountAt(75.f, 14.f);
constexpr float kNameBelow = -10.f;
constexpr const char* kCounterTail = "/10";

const SkeletonAnimation kOrangeDecoration{"res/spine/jinsezhuang.json", "res/spine/jinsezhuang.atlas", "jinsezhuang"};
const SkeletonAnimation kPurpleDecoration{"res/spine/zizhuang.json", "res/spine/zizhuang.atlas", "zizhuang"};


template <class T = engine::ui::Widget>
T* findIn(engine::Node* parent, const std::string& name) {
    return formkit::find<T>(parent, name, OpenBoxForm::kLayout);
}

// Slots are used again by later chests, so what the previous gift left under these tags has to go
// first. The inner loop is needed because one call removes one child, and a slot may hold several
// with the same tag.
void clearTags(engine::Node* slot, std::initializer_list<int> tags) {
    for (const int tag : tags) {
        while (slot->getChildByTag(tag) != nullptr) {
            slot->removeChildByTag(tag);
        }
    }
}

}  // namespace

OpenBoxForm* UIFactory::showOpenBoxForm(bool success) { return show<OpenBoxForm>(success); }

OpenBoxForm::OpenBoxForm(bool success) : Form(kWindowId), success_(success) {}

bool OpenBoxForm::init() {
    if (initWithLayout(kLayout) == nullptr) {
        return false;
    }
    initData();
    return true;
}

// --- setup ----------------------------------------------------------------------------------

void OpenBoxForm::initData() {
    engine::Node* const root = getRootNode();
    if (engine::ui::Widget* const backdrop = findIn(root, "Panel_geceng")) {
        formkit::scalePosition(backdrop);
        backdrop->setScale(QEL_SCALE_X, QEL_SCALE_Y);
    }
    // Serves only as the pattern that `addLabel` clones for the texts on the gifts.
    textTemplate_ = findIn<engine::ui::Text>(root, "Text_temp");
    counter_ = findIn<engine::ui::Text>(root, "Text_boxcount");
    formkit::scalePosition(counter_);
    chestPanel_ = findIn(root, "Panel_pos");
    formkit::scalePosition(chestPanel_);
    if (chestPanel_ != nullptr) {
        chestPanel_->setTouchEnabled(false);  // the screen takes no taps
    }
    // Panel_n holds n slots, so Panel_3 is expected to have Image_1, Image_2 and Image_3. The
    // positions are scaled once, here, because `playGiftAni` later takes a slot's position as the
    // place its gift must land on.
    for (int n = 1; n <= kGiftLayouts; ++n) {
        engine::Node* const layout = findIn(root, "Panel_" + std::to_string(n));
        for (int j = 1; j <= n && layout != nullptr; ++j) {
            engine::Node* const image = findIn(layout, "Image_" + std::to_string(j));
            formkit::scalePosition(image);
            formkit::showNode(image, false);
        }
    }
    chest_ = SpineCache::instance()->AddSpineAni(kChestJson, kChestAtlas);
    if (chest_ != nullptr && chestPanel_ != nullptr) {
        chest_->setPosition(chestPanel_->getContentSize().width / 2.f, 0.f);
        chestPanel_->addChild(chest_);
        // The listener is told of whatever track completes and passes the index on; the handler
        // acts on `kOpenTrack` alone.
        chest_->setCompleteListener(
            [this](const engine::skel::TrackEntry& entry, int) { onChestAnimationComplete(entry.getTrackIndex()); });
    }

    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        QEL_LOGE("OpenBoxForm: no player model; no chest to open");
        // Set before the delayed close, so that no opening can start while the form waits to be
        // removed.
        finished_ = true;
        closeLater();
        return;
    }
    if (success_) {
        // The won level's chest counts as one good chest, which makes `playAppear` choose the good
        // animations. The counter stays hidden, as no stored chests are involved.
        goodLeft_ = 1;
        commonLeft_ = 0;
        formkit::showNode(counter_, false);
        if (player->gameModel == play::kModelMain) {
            player->getBattle()->reqBattleMainTongguan();
        }
        playAppear();
        // The opening waits for `kAppearSeconds`, which leaves the appear animation time to be
        // seen before its track is cleared.
        runAction(engine::Sequence::create(engine::DelayTime::create(kAppearSeconds),
                                           engine::CallFunc::create([this] { delayOpenSuccessBox(0.f); })));
        return;
    }
    // Copies of the stored list sizes. Each opening lowers one of them, in step with the entry
    // that `calcGiftFunc` takes off the matching list.
    goodLeft_ = static_cast<int>(player->goodBoxInfo.size());
    commonLeft_ = static_cast<int>(player->commonBoxInfo.size());
    writeCounter();
    playAppear();
    runAction(engine::Sequence::create(engine::DelayTime::create(kAppearSeconds),
                                       engine::CallFunc::create([this] { delayOpenBox(0.f); })));
}

void OpenBoxForm::playAppear() {
    if (chest_ == nullptr) {
        return;
    }
    // One good chest left is enough to choose the good look, because good chests are opened first:
    // with 1 good and 3 common left it is chuxian2, with 0 good and 3 common it is chuxian1. The
    // looping idle is queued behind the appear animation on the same track. With both counts at 0
    // nothing is set.
    const char* const appear = goodLeft_ > 0 ? "chuxian2" : "chuxian1";
    const char* const idle = goodLeft_ > 0 ? "idle2" : "idle1";
    if (goodLeft_ > 0 || commonLeft_ > 0) {
        chest_->setAnimation(0, appear, false);
        chest_->addAnimation(0, idle, true);
    }
}

void OpenBoxForm::writeCounter() {
    if (counter_ != nullptr) {
        // With 3 good and 4 common chests left this reads "7/10"; the tail is fixed text and
        // limits nothing here.
        counter_->setString(std::to_string(goodLeft_ + commonLeft_) + kCounterTail);
    }
}

// --- stored chests --------------------------------------------------------------------------

void OpenBoxForm::delayOpenBox(float) {
    // A callback that arrives after an ending was chosen must not open another chest.
    if (finished_) {
        return;
    }
    const Player* const player = EntityMgr::currentPlayer();
    if (goodLeft_ + commonLeft_ <= 0 || player == nullptr) {
        // Nothing to open (the lists were empty): the screen goes as after the last chest.
        finished_ = true;
        formkit::showNode(chestPanel_, false);
        notify::post(NOTIFY_UPDATEBOXSTATUS);
        closeLater();
        return;
    }
    if (player->getBag()->isCommonBagFull()) {
        // Tested before every chest, the first included: a full bag opens none, they stay stored.
        finished_ = true;
        showMessageBoxID(textid::Dialog39);
        notify::post(NOTIFY_UPDATEBOXSTATUS);
        closeLater();
        return;
    }
    if (chest_ != nullptr) {
        // Stops the looping idle and returns to the setup pose, so that the opening does not mix
        // with what played before.
        chest_->setToSetupPose();
        chest_->clearTracks();
    }
    // Common chests get their turn only when `goodLeft_` has reached 0.
    const bool good = goodLeft_ > 0;
    if (chest_ != nullptr) {
        chest_->setAnimation(kOpenTrack, good ? "open2" : "open1", false);
    }
    // Has to run before `playGiftAni`, which flies as many slots as this call has filled.
    calcGiftFunc(good);
    if (good) {
        --goodLeft_;
    } else {
        --commonLeft_;
    }
    SoundManage::instance()->playSound(good ? "sound_box1" : "sound_box2");
    writeCounter();
    playGiftAni();
    endOpeningWithoutChest();
}

void OpenBoxForm::calcGiftFunc(bool good) {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    // A reference, so taking the opened chest off below changes the player's own list.
    std::vector<std::string>& chests = good ? player->goodBoxInfo : player->commonBoxInfo;
    // Reset before the check for an empty list: if there is nothing to open, `playGiftAni` then
    // finds zero gifts and does not replay those of the previous chest.
    giftsShown_ = 0;
    giftsInOpening_ = 0;
    if (chests.empty()) {
        QEL_LOGE("OpenBoxForm: no stored %s chest is left to open", good ? "good" : "common");
        return;
    }
    // The newest entry is opened first, which lets `pop_back` drop it without moving the others.
    // Its text is a list of rewards separated by "|".
    const std::vector<std::string> rewards = formkit::splitList(chests.back(), "|");
    int gold = 0;
    std::vector<obj_bag_keyValue> commonChanges;
    std::vector<obj_bag_keyValue> starChanges;
    Battle* const battle = player->getBattle();
    // What did not fit is named to the player by the bag; the gifts show what was granted.
    const std::vector<std::string> granted = battle->openBoxInfo(rewards, gold, commonChanges, starChanges);
    // The gifts of a stored chest are drawn from the granted texts. Equipment left in this list
    // would be drawn again by `showCopyEquipInfo` at the next won level.
    battle->newEquipment.clear();
    // Counts granted rewards, including kinds that get no picture: 3 granted with one of them
    // undrawable selects Panel_3 and fills its first two slots. The value is kept so that
    // `playGiftAni` finds the same layout again.
    giftsInOpening_ = static_cast<int>(granted.size());
    engine::Node* const layout = giftLayout(giftsInOpening_);
    formkit::showNode(layout, true);
    for (const std::string& text : granted) {
        logic::Reward reward;
        if (Bag::readReward(text, reward)) {
            saveThingInfo({reward.type, reward.id, reward.count}, layout);
        }
    }
    chests.pop_back();
    // Sent after the chest has left the stored list, with the same gold and change lists that were
    // handed to `openBoxInfo`.
    player->getRole()->reqRoleOpenbox(gold, commonChanges, starChanges);
}

// --- the chest of a won level ---------------------------------------------------------------

void OpenBoxForm::delayOpenSuccessBox(float) {
    if (chest_ != nullptr) {
        chest_->setToSetupPose();
        chest_->clearTracks();
        chest_->setAnimation(kOpenTrack, "open2", false);
    }
    calcCopySuccessGiftFunc();
    // With both counts at 0 the completion handler takes the path that ends the screen and does
    // not look for a stored chest.
    goodLeft_ = 0;
    playGiftAni();
    endOpeningWithoutChest();
}

void OpenBoxForm::endOpeningWithoutChest() {
    if (chest_ != nullptr) {
        return;  // the chest's opening animation ends the opening
    }
    // Without the chest skeleton (logged when it failed to load) the opening lasts as long as
    // the chest's would, so the sequence still runs to its end.
    runAction(engine::Sequence::create(engine::DelayTime::create(kOpenSecondsWithoutChest),
                                       engine::CallFunc::create([this] { onChestAnimationComplete(kOpenTrack); })));
}

void OpenBoxForm::calcCopySuccessGiftFunc() {
    const Player* const player = EntityMgr::currentPlayer();
    // Read before `showCopyEquipInfo` empties the list. An equipment entry counts towards the
    // layout here, although its picture is drawn from `newEquipment`.
    giftsInOpening_ = player != nullptr ? static_cast<int>(player->getBattle()->pendingRewards.size()) : 0;
    engine::Node* const layout = giftLayout(giftsInOpening_);
    formkit::showNode(layout, true);
    giftsShown_ = 0;
    showCopyEquipInfo(layout);
}

void OpenBoxForm::showCopyEquipInfo(engine::Node* layout) {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    Battle* const battle = player->getBattle();
    for (const std::string& text : battle->pendingRewards) {
        logic::Reward reward;
        if (!Bag::readReward(text, reward)) {
            continue;
        }
        // Equipment texts fall through both branches on purpose: the second loop draws the actual
        // pieces, which carry the prefixes their names need.
        if (reward.type == logic::kItemPlain || reward.type == logic::kItemStar) {
            if (engine::Node* const slot = nextSlot(layout)) {
                drawItem(slot, reward.type, reward.id, reward.count);
            }
        } else if (reward.type == logic::kItemGold) {
            if (engine::Node* const slot = nextSlot(layout)) {
                // For gold the amount travels in the reward's id field, not in its count.
                drawGold(slot, reward.id);
            }
        }
    }
    for (const logic::BagItemPtr& item : battle->newEquipment) {
        if (item == nullptr || item->type != logic::kItemEquip) {
            continue;
        }
        if (engine::Node* const slot = nextSlot(layout)) {
            drawEquip(slot, *item);
        }
    }
    // What has been shown is forgotten, so it cannot appear again in the chest of a later level.
    battle->pendingRewards.clear();
    battle->newEquipment.clear();
}

// --- drawing a gift -------------------------------------------------------------------------

engine::Node* OpenBoxForm::giftLayout(int rewards) const {
    // Null means there is nothing to draw, and the callers pass it on: `nextSlot` then gives no
    // slot and `playGiftAni` returns early.
    if (rewards <= 0) {
        return nullptr;
    }
    if (rewards > kGiftLayouts) {
        QEL_LOGW("OpenBoxForm: a chest of %d rewards shows the first %d", rewards, kGiftLayouts);
    }
    return findIn(getRootNode(), "Panel_" + std::to_string(std::min(rewards, kGiftLayouts)));
}

engine::Node* OpenBoxForm::nextSlot(engine::Node* layout) {
    // `giftsShown_` is both the number of slots handed out and the last image number used: at 2
    // the next slot is Image_3. It moves on only when the image exists, so the flight later covers
    // exactly the slots that were given out.
    if (layout == nullptr || giftsShown_ >= kGiftLayouts) {
        return nullptr;
    }
    engine::Node* const slot = engine::ui::seekNodeByName(layout, "Image_" + std::to_string(giftsShown_ + 1));
    if (slot == nullptr) {
        return nullptr;  // more gifts than the layout holds
    }
    ++giftsShown_;
    return slot;
}

void OpenBoxForm::saveThingInfo(const std::vector<int>& values, engine::Node* layout) {
    // The values are type, id and count, in that order. The checks on size, count and type come
    // before a slot is taken, so a reward they refuse leaves no gap between the gifts.
    if (values.size() < 3) {
        QEL_LOGE("OpenBoxForm: a reward of %zu values is not drawn", values.size());
        return;
    }
    const int type = values[0];
    const int id = values[1];
    const int count = values[2];
    if (count < 1) {
        return;
    }
    // Gouyu and daibi have no gift picture: they take no slot.
    if (type != logic::kItemGold && type != logic::kItemEquip && type != logic::kItemPlain && type != logic::kItemStar) {
        return;
    }
    engine::Node* const slot = nextSlot(layout);
    if (slot == nullptr) {
        return;
    }
    if (type == logic::kItemGold) {
        drawGold(slot, id);
        return;
    }
    const Player* const player = EntityMgr::currentPlayer();
    // Only the equipment branch uses this item, because `drawEquip` reads prefixes from it; the
    // other kinds are drawn from their id and count.
    const logic::BagItemPtr copy = player != nullptr ? player->getBag()->createBagItem(type, id, count, 0, 0) : nullptr;
    if (type == logic::kItemEquip) {
        if (copy != nullptr) {
            drawEquip(slot, *copy);
        }
        return;
    }
    drawItem(slot, type, id, count);
}

void OpenBoxForm::addLabel(engine::Node* slot, const std::string& text, const engine::Vec2& at, int tag, int quality) {
    if (textTemplate_ == nullptr) {
        return;
    }
    // Cloning keeps the look set up in the layout. A quality of 0 leaves the template's colour as
    // it is, and the tag is what `clearTags` later finds the label by.
    auto* const label = dynamic_cast<engine::ui::Text*>(textTemplate_->clone());
    if (label == nullptr) {
        return;
    }
    label->setString(text);
    label->setPosition(at);
    label->setVisible(true);
    if (quality > 0) {
        const engine::Color3B colour = ItemPresentation::qualityColor(quality);
        label->setTextColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
    }
    slot->addChild(label, 0, tag);
}

void OpenBoxForm::drawGold(engine::Node* slot, int amount) {
    clearTags(slot, {kCountTag, kNameTag, kQualityTag});
    if (auto* const image = dynamic_cast<engine::ui::ImageView*>(slot)) {
        image->loadTexture(kGoldIcon);
    }
    // The fade-in of `playGiftAni` starts from here; at full opacity the gift would be visible at
    // the chest before its turn to fly.
    slot->setOpacity(0);
    addLabel(slot, std::to_string(amount), kCountAt, kCountTag, 0);
    addLabel(slot, getTabText(textid::item15), engine::Vec2(slot->getContentSize().width / 2.f, kNameBelow), kNameTag,
             EQUIP_QUALITY_ORANGE);
}

void OpenBoxForm::drawItem(engine::Node* slot, int type, int id, int count) {
    const rapidjson::Value* const row = logic::itemRowOf(type, id);
    if (row == nullptr) {
        QEL_LOGE("OpenBoxForm: no table row for reward %d of type %d", id, type);
        return;
    }
    clearTags(slot, {kCountTag, kNameTag, kQualityTag});
    if (auto* const image = dynamic_cast<engine::ui::ImageView*>(slot)) {
        image->loadTexture(config::readStr(row, cols::ItemColumns::IconImg));
    }
    slot->setOpacity(0);
    const int quality = config::readInt(row, cols::ItemColumns::Quality);
    addLabel(slot, std::to_string(count), kCountAt, kCountTag, 0);
    // The two item tables keep the name under different columns, while icon and quality are read
    // through columns common to both.
    const std::string name = type == logic::kItemStar ? config::readStr(row, cols::TblXingzhouItem::MaterialName)
                                                      : config::readStr(row, cols::TblItem::MaterialName);
    addLabel(slot, name, engine::Vec2(slot->getContentSize().width / 2.f, kNameBelow), kNameTag, quality);
    addQualityDecoration(slot, quality);
}

void OpenBoxForm::drawEquip(engine::Node* slot, const obj_bag_item& item) {
    const rapidjson::Value* const row = logic::itemRowOf(logic::kItemEquip, item.id);
    if (row == nullptr) {
        QEL_LOGE("OpenBoxForm: no equipment row %d", item.id);
        return;
    }
    if (auto* const image = dynamic_cast<engine::ui::ImageView*>(slot)) {
        image->loadTexture(config::readStr(row, cols::ItemColumns::IconImg));
    }
    slot->setOpacity(0);
    clearTags(slot, {kCountTag, kNameTag, kQualityTag, kStarTag, kLevelTag});
    const int quality = config::readInt(row, cols::ItemColumns::Quality);
    std::string name = config::readStr(row, cols::TblEquip::EquipName);
    const std::vector<int>& prefixes = item.prefix_ids;
    // Orange equipment keeps its table name. Other qualities put the name of their first prefix in
    // front, so with prefix ids 12 and 40 only row 12 is used.
    if (quality != EQUIP_QUALITY_ORANGE && !prefixes.empty()) {
        const rapidjson::Value* const prefix =
            ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblPrefix(), prefixes.front());
        name = config::readStr(prefix, cols::TblEquipValue::Name) + name;
    }
    const engine::Size size = slot->getContentSize();
    addLabel(slot, name, engine::Vec2(size.width / 2.f, kNameBelow), kNameTag, quality);
    addQualityDecoration(slot, quality);
    if (engine::Sprite* const star = engine::Sprite::create(kStarIcon)) {
        star->setPosition(0.35f * size.width, 0.85f * size.height);
        slot->addChild(star, 0, kStarTag);
    }
    engine::ui::Text* const level =
        engine::ui::Text::create(std::to_string(config::readInt(row, cols::ItemColumns::LevelID)), kGameFont, kLevelFontSize);
    if (level != nullptr) {
        level->setTextColor(engine::Color4B(255, 255, 255, 255));
        level->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        // On a slot of 100 by 100 the number is placed at (38, 85) and the star at (35, 85).
        // `kLevelZ` against the star's order of 0 keeps the number on top.
        level->setPosition(engine::Vec2(0.38f * size.width, 0.85f * size.height));
        slot->addChild(level, kLevelZ, kLevelTag);
    }
}

void OpenBoxForm::addQualityDecoration(engine::Node* slot, int quality) {
    const engine::Size size = slot->getContentSize();
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    // These two qualities get an animated skeleton, placed at order -1 so that it is drawn behind
    // the gift's picture and labels. The others are left to `setSlotQualityImg`.
    if (quality == EQUIP_QUALITY_ORANGE || quality == EQUIP_QUALITY_PURPLE) {
        const SkeletonAnimation& skeleton = quality == EQUIP_QUALITY_ORANGE ? kOrangeDecoration : kPurpleDecoration;
        if (mySpine* const node = SpineCache::instance()->AddSpineAni(skeleton, true)) {
            node->setPosition(centre);
            slot->addChild(node, -1, kQualityTag);
        }
        return;
    }
    setSlotQualityImg(quality, slot);
}

// --- the gifts fly out ----------------------------------------------------------------------

void OpenBoxForm::hideGiftIconImg() {
    engine::Node* const root = getRootNode();
    // Goes through all layouts and not just the current one, since the next chest may use another:
    // after a chest of 3 gifts and then one of 2, the images of Panel_3 would otherwise stay in
    // view.
    for (int n = 1; n <= kGiftLayouts; ++n) {
        engine::Node* const layout = engine::ui::seekNodeByName(root, "Panel_" + std::to_string(n));
        for (int j = 1; j <= n && layout != nullptr; ++j) {
            formkit::showNode(engine::ui::seekNodeByName(layout, "Image_" + std::to_string(j)), false);
        }
    }
}

void OpenBoxForm::playGiftAni() {
    hideGiftIconImg();
    engine::Node* const layout = giftLayout(giftsInOpening_);
    if (layout == nullptr || chestPanel_ == nullptr) {
        return;
    }
    // The chest panel's position is given in its parent's space and the gifts move in the layout's
    // space, so the starting point is converted by way of world coordinates.
    const engine::Vec2 from = layout->convertToNodeSpace(chestPanel_->getParent()->convertToWorldSpace(chestPanel_->getPosition()));
    for (int i = 1; i <= giftsShown_; ++i) {
        engine::Node* const image = engine::ui::seekNodeByName(layout, "Image_" + std::to_string(i));
        if (image == nullptr) {
            continue;
        }
        // The landing place must be read before the image is moved to the chest, or the gift would
        // fly from the chest to the chest.
        const engine::Vec2 own = image->getPosition();
        image->stopAllActions();
        image->setPosition(from);
        image->setVisible(true);
        // Image 1 starts at once, image 2 after one `kGiftStagger` and image 3 after two. Fading
        // and moving run side by side and last equally long.
        image->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i - 1) * kGiftStagger),
            engine::Spawn::create(engine::FadeIn::create(kGiftFlySeconds), engine::MoveTo::create(kGiftFlySeconds, own))));
    }
}

// --- after an opening -----------------------------------------------------------------------

void OpenBoxForm::onChestAnimationComplete(int track) {
    if (track != kOpenTrack || finished_) {
        return;
    }
    // The gifts of the finished opening go before anything else is decided, so they are out of
    // sight on each of the paths below.
    hideGiftIconImg();
    if (chest_ != nullptr) {
        chest_->setToSetupPose();
        chest_->clearTracks();
    }
    // The counts are already lowered, so this shows the chest that is next in line, or sets
    // nothing after the last one. It remains in view when a full bag ends the run; otherwise
    // `delayOpenBox` clears it for the next opening.
    playAppear();
    if (goodLeft_ + commonLeft_ > 0) {
        const Player* const player = EntityMgr::currentPlayer();
        if (player != nullptr && !player->getBag()->isCommonBagFull()) {
            delayOpenBox(0.f);
            return;
        }
        finished_ = true;
        showMessageBoxID(textid::Dialog39);
        notify::post(NOTIFY_UPDATEBOXSTATUS);
        closeLater();
        return;
    }
    finished_ = true;
    formkit::showNode(chestPanel_, false);
    notify::post(NOTIFY_UPDATEBOXSTATUS);
    // The chest of a won level leads on to another scene, while the stored chests only take this
    // form away.
    if (success_) {
        leaveBattleLater();
    } else {
        closeLater();
    }
}

void OpenBoxForm::closeLater() {
    // The callback removes the form from inside one of the form's own actions. The captured
    // reference keeps the form alive until that call has returned, and it is given up together
    // with the action.
    engine::RefPtr<OpenBoxForm> self(this);
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseSeconds),
                                       engine::CallFunc::create([self] { self->removeFromParentAndCleanup(true); })));
}

void OpenBoxForm::leaveBattleLater() {
    const Player* const player = EntityMgr::currentPlayer();
    // Chosen now and captured by value, so the last callback needs neither the form nor the player
    // after the delays. Without a player the way leads to the town.
    const int scene = player != nullptr ? play::sceneAfterVictoryChest(player->gameModel, player->restLevelId) : play::kSceneTown;
    // The outgoing transition is started first and given `kTransitionSeconds` to play before the
    // scene is switched.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kCloseSeconds), engine::CallFunc::create([] { SceneManager::instance()->exChangeSceneAnimation_out(); }),
        engine::DelayTime::create(play::kTransitionSeconds),
        engine::CallFunc::create([scene] { SceneManager::instance()->onStatusChanged(scene); })));
}
