// The fight side of the HUD: bars, rage, the three cards, the ultimate, the dish, auto-battle and
// the per-frame update. The screen side (layouts per scene, menu, buttons, marks, level texts) is
// in MenuLayout.cpp.
#include "GUI/Play/MenuControl.h"

#include <algorithm>

#include "Common/QelLayout.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/HeroProperty.h"
#include "Config/TableColumns.h"
#include "Engine/Actions.h"
#include "Engine/Label.h"
#include "Engine/Log.h"
#include "Engine/ProgressTimer.h"
#include "Engine/Sprite.h"
#include "Engine/UIHelper.h"
#include "Engine/UIImageView.h"
#include "Engine/UILoadingBar.h"
#include "Engine/UIText.h"
#include "GUI/FormKit.h"
#include "GUI/Form.h"
#include "GUI/GameText.h"
#include "GUI/SmallForms.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Config/TextIds.h"
#include "GUI/Play/HudRules.h"
#include "GUI/Play/PlayForm.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/HeroProperties.h"
#include "Logic/Player.h"
#include "Logic/Skill.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Spine/mySpine.h"

namespace {

constexpr const char* kSoundUltimate = "role_sound_oyi";
constexpr const char* kSoundEat = "role_sound_eat";
constexpr float kCountTextHeight = 0.2f;
// Both halves of a card's turn carry this tag. `refreshSkillSlot` stops a running turn by it, and
// `chargeCards` looks for it to leave a turning card's picture and touches alone.
constexpr int kCardTurnActionTag = 7001;

// Null when there is no current player, so callers test the result before using it.
Battle* theBattle() {
    Player* const player = EntityMgr::currentPlayer();
    return player != nullptr ? player->getBattle() : nullptr;
}

// An index outside the property list reads as 0. The callers that divide by the maximum blood
// therefore have to handle a zero maximum.
float propertyOf(const Player& player, int index) {
    return index >= 0 && index < static_cast<int>(player.totalProperty.size())
               ? player.totalProperty[static_cast<std::size_t>(index)]
               : 0.f;
}

int intAt(const std::vector<int>& values, int index, int fallback) {
    return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(index)] : fallback;
}

const rapidjson::Value* skillRow(int skill) { return ConfigDataCenter::rowAt(ConfigDataCenter::instance()->skillItems(), skill); }
const rapidjson::Value* dishRow(int dish) { return ConfigDataCenter::rowAt(ConfigDataCenter::instance()->cookItems(), dish); }
const rapidjson::Value* formationRow(int row) {
    return ConfigDataCenter::rowAt(ConfigDataCenter::instance()->tblShenqiShangzhen(), row);
}

// A skill without an entry in the player's levels counts as level 1, and so does a dish in
// `dishLevel`.
int skillLevel(const Player& player, int skill) { return intAt(player.skillLevels, skill, 1); }

// The deployed formation row, or -1.
int deployedFormation(const Player& player) { return intAt(player.shenqiSlots, 0, -1); }

int dishLevel(const Player& player, int dish) { return intAt(player.cookGrades, dish, 1); }

// An empty file name keeps the picture already shown instead of loading nothing.
void setImage(engine::ui::ImageView* image, const std::string& file) {
    if (image != nullptr && !file.empty()) {
        image->loadTexture(file);
    }
}

}  // namespace

MenuControl::MenuControl() = default;

// The observers hold lambdas that capture `this`, so they are stopped before the members go away.
MenuControl::~MenuControl() {
    observers_.stopObserving();
    unscheduleUpdate();
}

MenuControl* MenuControl::create() {
    MenuControl* const menu = new MenuControl();
    // A menu that failed to initialise is not in the autorelease pool yet, so it is deleted
    // directly and the caller gets null.
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool MenuControl::init() {
    if (!BaseControl::init()) {
        return false;
    }
    // These are registered before the layout is loaded, so a handler can run while its widgets are
    // still null. That is why `setBloodStatus` and `refreshAngryValue` test their bars first.
    observers_.observe(NOTIFY_STOPUPDATE, [this] { stopupdate(); });
    observers_.observe(NOTIFY_STARTUPDATE, [this] { startupdate(); });
    observers_.observe(NOTIFY_REFRESHTOTALNUQIVALUE, [this] { refreshTotalNuqiValue(); });
    observers_.observe(NOTIFY_SHOWZHEZHAOLAYOUT, [this] { showZhezhaoLayout(); });
    observers_.observe(NOTIFY_HIDEZHEZHAOLAYOUT, [this] { hideZhezhaoLayout(); });
    observers_.observe(NOTIFY_CHANGEHEADICON, [this] { changeHeadIcon(); });
    observers_.observe(NOTIFY_CHANGETANHAO, [this] { refreshTanhao(); });
    observers_.observe(HERO_BLOOD_CHANGED, [this](const HeroBlood& blood) { setBloodStatus(blood.blood); });

    if (!loadLayout()) {
        return false;
    }
    // The skills are dealt before the cards are bound: `bindCards` reads `slotSkills_` to choose
    // each picture and to hide the empty slots.
    initSkillSlot();
    bindCards();
    initAutoAttack();
    initCookSlot();
    bindLayoutWidgets();
    initMasksAndPortrait();
    Player* const player = EntityMgr::currentPlayer();
    // Set before `refreshAngryValue` below, which ends in `isAoyiAffordable` and decides from this
    // flag whether the ultimate's button is visible.
    aoyiAvailable_ = player != nullptr && deployedFormation(*player) != -1;
    createGoldBar();
    refreshHeroLevel();
    changeHeadIcon();
    // The total has to be known before the rage bar is drawn, because the bar shows rage as a
    // share of it.
    totalNuqi_ = calcTotalNuqiValue();
    refreshAngryValue();
    scheduleUpdate();
    requestMailOnce();
    return true;
}

HudHeroView MenuControl::heroView() const {
    return heroViewOfBattle();
}

// --- Bars and rage ------------------------------------------------------------------------------

void MenuControl::setBloodStatus(float hp) {
    Player* const player = EntityMgr::currentPlayer();
    if (bloodBar_ == nullptr || player == nullptr) {
        return;
    }
    const float maximum = propertyOf(*player, logic::kPropMaxBlood);
    // The bar takes a percentage: 150 blood of a maximum of 600 gives 25. A maximum of zero shows
    // an empty bar and avoids the division.
    bloodBar_->setPercent(maximum > 0.f ? hp / maximum * 100.f : 0.f);
}

void MenuControl::addAngryValue(float n) {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    // The rage itself lives on the player. The growth rule receives the gain, the hero's bonus
    // property and the HUD's total, so `totalNuqi_` must be current when this is called.
    player->rage = play::grownRage(player->rage, n, propertyOf(*player, logic::kPropRageBonus), totalNuqi_);
    refreshAngryValue();
}

// Draws the bar from the player's rage (30 of a total of 120 gives 25 percent), then updates the
// card frames and the ultimate's button even if the bar is missing. Call it after each change of
// rage or of the total.
void MenuControl::refreshAngryValue() {
    Player* const player = EntityMgr::currentPlayer();
    if (angryBar_ != nullptr && player != nullptr) {
        angryBar_->setPercent(totalNuqi_ > 0.f ? player->rage / totalNuqi_ * 100.f : 0.f);
    }
    refreshSkillKuangAni();
}

// Adds the deployed formation's extra rage to the hero's base value: a base of 100 and an extra of
// 20 give a total of 120. Without a player the total is 0, which `refreshAngryValue` shows as an
// empty bar.
float MenuControl::calcTotalNuqiValue() const {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return 0.f;
    }
    const HeroProperty* const hero = player->getHeroProperty();
    float total = hero != nullptr ? hero->baseNuqiValue : 0.f;
    const int formation = deployedFormation(*player);
    if (formation != -1) {
        const rapidjson::Value* const row = formationRow(formation);
        if (row == nullptr) {
            QEL_LOGE("HUD: no formation row %d; its rage is left out", formation);
        }
        total += config::readFloat(row, cols::TblShenqiShangzhen::AddNuqiValue);
    }
    return total;
}

// For a change of formation or hero: the player's current rage stays as it is, only the total and
// so the filled share of the bar change.
void MenuControl::refreshTotalNuqiValue() {
    totalNuqi_ = calcTotalNuqiValue();
    refreshAngryValue();
}

void MenuControl::updateLevelLoadingBar() {
    Player* const player = EntityMgr::currentPlayer();
    if (levelBar_ == nullptr || player == nullptr) {
        return;
    }
    // Experience is measured against the row of the next level, so a level 4 hero reads the row of
    // level 5.
    const rapidjson::Value* const row =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblHeroLevel(), player->level + 1);
    const float need = config::readFloat(row, cols::TblHeroLevel::NeedExperience);
    // With 30 experience of the 120 needed the bar stands at 25. When no positive need is found it
    // is shown full.
    levelBar_->setPercent(need > 0.f ? static_cast<float>(player->exp) / need * 100.f : 100.f);
}

// --- Food -----------------------------------------------------------------------------------

bool MenuControl::isCookUnlimited() const { return cookTotalUses_ < 0; }

// Starts or halts the charging that `chargeCards` does for the food card. With no uses left the
// call changes nothing, so a used-up dish cannot start charging again.
void MenuControl::setCookStatus(bool on) {
    if (cookUsesLeft_ > 0 || isCookUnlimited()) {
        cookRunning_ = on;
    }
}

void MenuControl::initCookSlot() {
    cookSlot_ = formkit::findNode(jinengPanel_, "Image_4", kLayout);
    cookImage_ = formkit::find<engine::ui::ImageView>(cookSlot_, "Image_jineng", kLayout);
    Player* const player = EntityMgr::currentPlayer();
    Battle* const battle = theBattle();
    const int dish = player != nullptr ? player->carriedDish : -1;
    const rapidjson::Value* const row = dish >= 0 ? dishRow(dish) : nullptr;
    // A carried dish whose row is missing is treated like no dish: `carriedDish_` becomes -1 and
    // the slot is hidden. `onCookLogic` and the auto-battle both test that value.
    if (dish >= 0 && row == nullptr) {
        QEL_LOGE("HUD: no dish row %d; the food card stays hidden", dish);
    }
    // A negative number of usable dishes means no limit, see `isCookUnlimited`. Without a battle
    // the number is 0 and the dish cannot be eaten.
    cookTotalUses_ = battle != nullptr ? battle->dishesUsable : 0;
    cookUsesLeft_ = cookTotalUses_;
    if (row == nullptr) {
        carriedDish_ = -1;
        formkit::showNode(cookSlot_, false);
        cookCooldown_ = kEmptySlotCooldown;
    } else {
        carriedDish_ = dish;
        const int level = dishLevel(*player, dish);
        setImage(cookImage_, play::levelLine(config::readStr(row, cols::TblCook::IconImg), level));
        cookCooldown_ = play::levelEntry(qel::QelUtils::ReadFloatList(config::readStr(row, cols::TblCook::SkillCDTime)),
                                         level, kEmptySlotCooldown);
    }
    // Tests for exactly zero, since a negative count stands for unlimited use and must keep
    // charging.
    if (cookUsesLeft_ == 0) {
        cookRunning_ = false;
    }
    // The counter is made only for a limited dish with uses left. An unlimited one gets no text,
    // as its negative count would be meaningless on screen.
    if (cookUsesLeft_ > 0 && cookSlot_ != nullptr) {
        engine::ui::Text* const count = engine::ui::Text::create(cookCountText(), kGameFont, 18.f);
        if (count != nullptr) {
            count->setTextColor(engine::Color4B(255, 255, 255, 255));
            count->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
            count->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            const engine::Size size = cookSlot_->getContentSize();
            count->setPosition(engine::Vec2(size.width / 2.f, size.height * kCountTextHeight));
            cookSlot_->addChild(count, kCountTextZ);
            cookCountText_ = count;
        }
    }
    if (cookImage_ != nullptr) {
        formkit::bindButton(cookImage_, [this] { onCookLogic(); });
        // The card takes touches at once only if charging is already on and a dish is carried.
        // Otherwise `chargeCards` enables it when the charge first reaches 100.
        cookImage_->setTouchEnabled(cookRunning_ && carriedDish_ >= 0);
    }
}

// Uses left over uses in total, so a dish eaten once out of three times reads "2/3".
std::string MenuControl::cookCountText() const {
    return std::to_string(cookUsesLeft_) + "/" + std::to_string(cookTotalUses_);
}

// Eats the carried dish, for a tap as well as for the auto-battle. It does not look at the charge
// itself: for a tap the touch switch guards that, for the auto-battle the decision made from
// `cookProgress_` and the uses left.
void MenuControl::onCookLogic() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr || carriedDish_ < 0) {
        return;
    }
    if (!isCookUnlimited()) {
        if (cookUsesLeft_ <= 0) {
            return;
        }
        --cookUsesLeft_;
        formkit::setText(cookCountText_, cookCountText());
    }
    if (cookImage_ != nullptr) {
        cookImage_->setTouchEnabled(false);
        setImage(cookImage_, play::levelLine(config::readStr(dishRow(carriedDish_), cols::TblCook::IconDis),
                                             dishLevel(*player, carriedDish_)));
    }
    cookProgress_ = 0.f;
    // Charging stays halted until `setCookStatus(true)` is called. After the last use that call is
    // ignored, because `cookUsesLeft_` is 0, so the card keeps its spent picture and takes no more
    // touches.
    cookRunning_ = false;
    if (cookMask_ != nullptr) {
        cookMask_->setPercentage(100.f);
    }
    SoundManage::instance()->playSound(kSoundEat);
    // Posted last, so whoever handles the meal finds the use already counted and the card already
    // spent.
    notify::post(NOTIFY_HUIFULOGIC, carriedDish_);
}

// --- Hero level and skills --------------------------------------------------------------------

void MenuControl::refreshSkillStatus() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr || player->getSkill() == nullptr) {
        return;
    }
    const rapidjson::Value& skills = ConfigDataCenter::instance()->skillItems();
    if (!skills.IsArray()) {
        return;
    }
    // Starts from the skills already listed as new, so that saving adds to that list rather than
    // replacing it.
    std::vector<int> unlocked = player->newSkills;
    bool added = false;
    for (rapidjson::SizeType id = 0; id < skills.Size(); ++id) {
        // The row's index is the skill id. Only the first unlock level counts here, and it must
        // equal the hero's level: a list beginning 5, 8 unlocks the skill at level 5, while 8 does
        // not matter to this test.
        const std::vector<int> levels = qel::QelUtils::ReadIntList(config::readStr(&skills[id], cols::TblSkill::UnlockLevel));
        if (!levels.empty() && levels.front() == player->level) {
            unlocked.push_back(static_cast<int>(id));
            added = true;
        }
    }
    if (added) {
        player->getSkill()->saveNewSkill(unlocked);
    }
}

// --- Cards --------------------------------------------------------------------------------------

void MenuControl::initSkillSlot() {
    // Deals the opening hand. The candidates are kept because `showNewSkillSlot` draws later cards
    // from the same list.
    Player* const player = EntityMgr::currentPlayer();
    candidates_ = play::cardCandidates(player != nullptr ? player->equippedSkills : std::vector<int>());
    candidateCount_ = static_cast<int>(candidates_.size());
    const std::vector<int> dealt = play::dealCards(candidates_, kSlotCount);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        slotSkills_[static_cast<std::size_t>(slot)] = dealt[static_cast<std::size_t>(slot)];
        slotCooldowns_[static_cast<std::size_t>(slot)] = cooldownOf(dealt[static_cast<std::size_t>(slot)]);
        slotCosts_[static_cast<std::size_t>(slot)] = rageCostOf(dealt[static_cast<std::size_t>(slot)]);
        // The opening cards begin fully charged and can be used at once, unlike the cards drawn
        // later, which begin at 0.
        slotProgress_[static_cast<std::size_t>(slot)] = 100.f;
    }
}

// Seconds a card needs to charge, taken from the skill's list by the skill's level. An empty slot
// and a skill without a row both get the empty slot's cooldown.
float MenuControl::cooldownOf(int skill) const {
    Player* const player = EntityMgr::currentPlayer();
    if (skill == -1 || player == nullptr) {
        return kEmptySlotCooldown;
    }
    const rapidjson::Value* const row = skillRow(skill);
    if (row == nullptr) {
        QEL_LOGE("HUD: no skill row %d; its card charges like an empty one", skill);
        return kEmptySlotCooldown;
    }
    return play::levelEntry(qel::QelUtils::ReadFloatList(config::readStr(row, cols::TblSkill::SkillCDTime)),
                            skillLevel(*player, skill), 0.f);
}

// Rage cost by skill level. An empty slot costs 0, so code that compares costs with the rage has
// to test for -1 first, as `refreshSkillKuangAni` does.
int MenuControl::rageCostOf(int skill) const {
    Player* const player = EntityMgr::currentPlayer();
    if (skill == -1 || player == nullptr) {
        return 0;
    }
    return play::levelEntry(qel::QelUtils::ReadIntList(config::readStr(skillRow(skill), cols::TblSkill::NeedNuqi)),
                            skillLevel(*player, skill), 0);
}

std::string MenuControl::skillImage(int skill, bool ready) const {
    return config::readStr(skillRow(skill), ready ? cols::TblSkill::IconImg : cols::TblSkill::IconDis);
}

// Called each frame for a charged card, so it loads a texture only when the picture really
// changes. `cardShowsReady_` holds 1 for the ready picture and 0 for the dimmed one; the -1 set
// with the card back matches neither and forces the next load.
void MenuControl::showCardImage(int slot, bool ready) {
    const std::size_t i = static_cast<std::size_t>(slot);
    const int shown = ready ? 1 : 0;
    if (cardImages_[i] == nullptr || slotSkills_[i] == -1 || cardShowsReady_[i] == shown) {
        return;
    }
    setImage(cardImages_[i], skillImage(slotSkills_[i], ready));
    cardShowsReady_[i] = shown;
}

void MenuControl::bindCards() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::size_t i = static_cast<std::size_t>(slot);
        // The layout counts from one: slot 0 is "Image_1". "Image_4" is the food card and belongs
        // to `initCookSlot`.
        engine::ui::ImageView* const holder =
            formkit::find<engine::ui::ImageView>(jinengPanel_, "Image_" + std::to_string(slot + 1), kLayout);
        cardSlots_[i] = holder;
        cardImages_[i] = formkit::find<engine::ui::ImageView>(holder, "Image_jineng", kLayout);
        if (holder == nullptr || cardImages_[i] == nullptr) {
            continue;
        }
        holder->setTag(slot);
        const int skill = slotSkills_[i];
        // A slot left empty by the deal is hidden and gets no button, rage frame or mask. The
        // per-frame code therefore tests these pointers before using them.
        if (skill == -1) {
            holder->setVisible(false);
            continue;
        }
        showCardImage(slot, true);
        formkit::bindButton(cardImages_[i], [this, slot] { onJinengButtonClicked(slot); });
        const engine::Size size = holder->getContentSize();
        const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
        rageFrames_[i] = mySpine::create(kRageFrameJson, kRageFrameAtlas);
        if (rageFrames_[i] != nullptr) {
            rageFrames_[i]->setAnimation(0, "idle", true);
            rageFrames_[i]->setPosition(centre);
            // Hidden until `refreshSkillKuangAni` finds the card touchable and affordable.
            rageFrames_[i]->setVisible(false);
            holder->addChild(rageFrames_[i], 2);
        }
        cardMasks_[i] = makeMask(holder);
    }
}

// The mask covers the part of the cooldown still to run, so it starts at 0 for a ready card. It
// sits at z 1, below the rage frame at z 2. The result is null if the picture cannot be loaded,
// and the card then works without a mask.
engine::ProgressTimer* MenuControl::makeMask(engine::Node* holder) const {
    if (holder == nullptr) {
        return nullptr;
    }
    engine::Sprite* const image = engine::Sprite::create(kMaskImage);
    engine::ProgressTimer* const mask = image != nullptr ? engine::ProgressTimer::create(image) : nullptr;
    if (mask == nullptr) {
        QEL_LOGE("HUD: the cooldown mask %s could not be made", kMaskImage);
        return nullptr;
    }
    mask->setType(engine::ProgressType::Radial);
    mask->setReverseDirection(true);
    mask->setPercentage(0.f);
    const engine::Size size = holder->getContentSize();
    mask->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    holder->addChild(mask, 1);
    return mask;
}

// The path of a tap. The test of the hero's state is made here because `releaseSkill` does not
// make it; `autoReleaseSkill` makes the same test for its own releases.
void MenuControl::onJinengButtonClicked(int slot) {
    const HudHeroView hero = heroView();
    if (!hero.present || !hero.canPlaySkill || getSlotSkill(slot) == -1) {
        return;
    }
    releaseSkill(slot);
}

void MenuControl::releaseSkill(int slot) {
    Player* const player = EntityMgr::currentPlayer();
    // Read into a local first, since `refreshSkillSlot` at the end empties the slot. An invalid
    // slot yields -1 and returns before the arrays are indexed.
    const int skill = getSlotSkill(slot);
    if (skill == -1 || player == nullptr) {
        return;
    }
    const std::size_t i = static_cast<std::size_t>(slot);
    // Closes the release lock, which is shared: no other card and not the ultimate can be touched
    // until `lockDuration_` has passed again.
    lockElapsed_ = 0.f;
    // Touches go off at once, so a quick second tap cannot release the same card. `chargeCards`
    // turns them on again for the next card once it is charged.
    if (cardImages_[i] != nullptr) {
        cardImages_[i]->setTouchEnabled(false);
    }
    showCardImage(slot, false);
    slotProgress_[i] = 0.f;
    notify::post(NOTIFY_SKILLLOGIC, skill);
    // A release is not refused for lack of rage. The payment returns the rage that remains and
    // whether the skill goes off empowered, which is stored on the battle.
    const play::RagePayment paid = play::payCardCost(player->rage, slotCosts_[i]);
    player->rage = paid.rage;
    if (Battle* const battle = theBattle()) {
        battle->skillEmpowered = paid.empowered;
    }
    refreshAngryValue();
    refreshSkillSlot(slot);
}

void MenuControl::refreshSkillSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    const std::size_t i = static_cast<std::size_t>(slot);
    // The slot counts as empty from now until the new card is drawn, so `chargeCards` and the rage
    // frames pass over it and `releaseSkill` refuses it.
    slotSkills_[i] = -1;
    engine::ui::ImageView* const card = cardImages_[i];
    // Without a picture there is nothing to turn, so the new skill is drawn immediately.
    if (card == nullptr) {
        showNewSkillSlot(slot);
        return;
    }
    // Two turns at once would both scale the card, so an unfinished one is stopped first.
    card->stopActionByTag(kCardTurnActionTag);
    // The card narrows to nothing, changes to its back while it cannot be seen, widens again and
    // waits out the rest of the release lock before the new skill is drawn. With a lock of 1
    // second and half turns of 0.2 the wait is 0.6; a turn longer than the lock waits 0.
    engine::Action* const turn = engine::Sequence::create(
        engine::ScaleTo::create(kCardTurnHalf, 0.f, 1.f),
        engine::CallFunc::create([this, card, i] {
            card->loadTexture(kCardBackImage);
            cardShowsReady_[i] = -1;
        }),
        engine::ScaleTo::create(kCardTurnHalf, 1.f, 1.f),
        engine::DelayTime::create(std::max(0.f, lockDuration_ - 2.f * kCardTurnHalf)),
        engine::CallFunc::create([this, slot] { showNewSkillSlot(slot); }));
    if (turn != nullptr) {
        turn->setTag(kCardTurnActionTag);
        card->runAction(turn);
    }
}

// Second part of the exchange: draws a skill, fills the slot's cooldown and cost, and turns the
// card face up. Charging starts from 0 in the next running frame, while the card is still turning.
void MenuControl::showNewSkillSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    const std::size_t i = static_cast<std::size_t>(slot);
    const int skill = play::drawCardSkill(candidates_);
    slotSkills_[i] = skill;
    slotCooldowns_[i] = cooldownOf(skill);
    slotCosts_[i] = rageCostOf(skill);
    slotProgress_[i] = 0.f;
    engine::ui::ImageView* const card = cardImages_[i];
    // If nothing could be drawn, the slot stays empty and the card keeps showing its back.
    if (card == nullptr || skill == -1) {
        return;
    }
    // The face is changed at the middle of the turn, when the width is 0. It is the ready picture
    // although the card is still charging; the mask shows the cooldown, and touches stay off until
    // `chargeCards` finds the card full.
    engine::Action* const turn = engine::Sequence::create(
        engine::ScaleTo::create(kCardTurnHalf, 0.f, 1.f),
        engine::CallFunc::create([this, slot] { showCardImage(slot, true); }),
        engine::ScaleTo::create(kCardTurnHalf, 1.f, 1.f));
    if (turn != nullptr) {
        turn->setTag(kCardTurnActionTag);
        card->runAction(turn);
    }
}

// True when the stun blocks this slot: the hero is stunned and the card is not the one skill that
// may be used in that state.
bool MenuControl::isHeroXuanhun(int slot) const {
    return heroView().state == play::kHeroStateStunned && getSlotSkill(slot) != play::kSkillUsableWhileStunned;
}

void MenuControl::refreshSkillKuangAni() {
    Player* const player = EntityMgr::currentPlayer();
    // Rage is cut to a whole number before it is compared, so 29.9 does not light the frame of a
    // card that costs 30.
    const int rage = player != nullptr ? static_cast<int>(player->rage) : 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::size_t i = static_cast<std::size_t>(slot);
        if (rageFrames_[i] == nullptr || slotSkills_[i] == -1) {
            continue;
        }
        const bool takesTouches = cardImages_[i] != nullptr && cardImages_[i]->isTouchEnabled();
        // A lit frame means that the card can be tapped now and its cost is covered. It reads the
        // card's touch switch, so it must run after that switch has been updated.
        rageFrames_[i]->setVisible(takesTouches && slotCosts_[i] <= rage);
    }
    if (aoyiButton_ != nullptr) {
        aoyiButton_->setVisible(isAoyiAffordable());
    }
}

// False once the ultimate has been used, however much rage there is, because `onAoyiButtonClicked`
// clears `aoyiAvailable_`. The rage is cut to a whole number here too: 99.9 does not pay for 100.
bool MenuControl::isAoyiAffordable() const {
    Player* const player = EntityMgr::currentPlayer();
    if (!aoyiAvailable_ || player == nullptr) {
        return false;
    }
    const int formation = deployedFormation(*player);
    if (formation == -1) {
        return false;
    }
    const float need = config::readFloat(formationRow(formation), cols::TblShenqiShangzhen::NeedNuqiValue);
    return static_cast<float>(static_cast<int>(player->rage)) >= need;
}

// --- Ultimate -----------------------------------------------------------------------------------

void MenuControl::onAoyiButtonClicked() {
    Player* const player = EntityMgr::currentPlayer();
    const int formation = player != nullptr ? deployedFormation(*player) : -1;
    const rapidjson::Value* const row = formation != -1 ? formationRow(formation) : nullptr;
    // A second tap while the portrait plays is refused; it would spend the rage twice and take the
    // pause again.
    if (row == nullptr || portraitPlaying_) {
        return;
    }
    SoundManage::instance()->playSound(kSoundUltimate);
    aoyiAvailable_ = false;
    // Keeps the cards and the ultimate's button from taking touches, as `chargeCards` reads this
    // flag. `endPortrait` does not set it back.
    skillsEnabled_ = false;
    formkit::showNode(aoyiButton_, false);
    formkit::showNode(aoyiOverlay_, true);
    formkit::showNode(portraitHolder_, true);
    // Must be true before any call to `endPortrait`, which otherwise returns early and leaves the
    // pause taken on the next line in force.
    portraitPlaying_ = true;
    portraitPause_.take();
    player->rage =
        play::rageAfterSpending(player->rage, config::readFloat(row, cols::TblShenqiShangzhen::NeedNuqiValue));
    refreshAngryValue();

    const std::string file = config::readStr(row, cols::TblShenqiShangzhen::LihuiAniFile);
    const std::string animation = config::readStr(row, cols::TblShenqiShangzhen::LihuiAniName);
    // Clears whatever an earlier portrait left in the holder before the new one is added.
    if (portraitHolder_ != nullptr) {
        portraitHolder_->removeAllChildren();
    }
    mySpine* const portrait = mySpine::create(file + ".json", file + ".atlas");
    if (portrait == nullptr || portraitHolder_ == nullptr || portrait->setAnimation(0, animation, false) == nullptr) {
        // Without its portrait the ultimate still goes off.
        QEL_LOGE("HUD: the portrait %s / %s could not be played", file.c_str(), animation.c_str());
        // The same ending as after a played portrait, reached at once: the overlay goes, the pause
        // is released and the ultimate is posted.
        endPortrait(formation);
        return;
    }
    portraitHolder_->addChild(portrait);
    // The animation does not loop, and its completion ends the portrait. The formation is
    // captured, so the ultimate posted is the one that was paid for even if the deployed one
    // changes meanwhile.
    portrait->setCompleteListener([this, formation](const engine::skel::TrackEntry&, int) { endPortrait(formation); });
}

// The common end of the portrait, after it has played or failed to start. The flag lets it run
// once per ultimate, so the pause is released once and the logic posted once.
void MenuControl::endPortrait(int formation) {
    if (!portraitPlaying_) {
        return;
    }
    portraitPlaying_ = false;
    formkit::showNode(aoyiOverlay_, false);
    formkit::showNode(portraitHolder_, false);
    if (portraitHolder_ != nullptr) {
        portraitHolder_->removeAllChildren();
    }
    // Released before the post, so the ultimate's logic does not start under the portrait's own
    // pause.
    portraitPause_.release();
    notify::post(NOTIFY_AOYILOGIC, formation);
}

// --- Auto-battle ----------------------------------------------------------------------------

bool MenuControl::isAutoAttackPermitted() const {
    Player* const player = EntityMgr::currentPlayer();
    Battle* const battle = theBattle();
    // Chapter 0 rules auto-battle out even for a player who is otherwise allowed to use it.
    return player != nullptr && battle != nullptr && player->autoBattleAllowed && battle->getCurrGameChapter() != 0;
}

// Runs at start and again after each switch. The widget is looked up and its listener added only
// while the pointer is null, so switching does not stack listeners; the picture and the timer are
// set each time.
void MenuControl::initAutoAttack() {
    if (autoAttackImage_ == nullptr) {
        autoAttackImage_ = formkit::find<engine::ui::ImageView>(jinengPanel_, "Image_autoattack", kLayout);
        if (autoAttackImage_ != nullptr) {
            autoAttackImage_->setTouchEnabled(true);
            autoAttackImage_->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
                onAutoAttackTouch(type);
            });
        }
    }
    // The locked picture wins over the on state, so a switch left on still looks locked where
    // auto-battle is not permitted.
    const char* const image = !isAutoAttackPermitted() ? kAutoAttackLocked : (autoAttackOn_ ? kAutoAttackOnImage : kAutoAttackOff);
    setImage(autoAttackImage_, image);
    // Sets the timer just short of the interval so that the first action comes almost at once:
    // with an interval of 1 second it starts at 0.99, and a frame of 0.016 takes it past 1.
    autoAttackTimer_ = autoAttackInterval_ - 0.01f;
}

void MenuControl::onAutoAttackTouch(engine::ui::TouchEventType type) {
    if (!isAutoAttackPermitted()) {
        // While locked, the button only explains itself: the tip is open as long as the finger is
        // down, and lifting it or sliding off closes it.
        if (type == engine::ui::TouchEventType::Began) {
            UIFactory::instance()->showSmallTipForm(kTipAutoBattle, getTabText(textid::item89));
        } else if (type == engine::ui::TouchEventType::Ended || type == engine::ui::TouchEventType::Canceled) {
            closeTooltip();
        }
        return;
    }
    if (type == engine::ui::TouchEventType::Ended) {
        onAutoAttackButtonClicked();
    }
}

void MenuControl::onAutoAttackButtonClicked() {
    if (!isAutoAttackPermitted()) {
        return;
    }
    autoAttackOn_ = !autoAttackOn_;
    initAutoAttack();
}

void MenuControl::autoReleaseSkill(float dt) {
    if (!autoAttackOn_ || !isAutoAttackPermitted()) {
        return;
    }
    const HudHeroView hero = heroView();
    // Returns before the timer is advanced, so the interval stands still while the hero cannot use
    // a skill.
    if (!hero.present || !hero.canPlaySkill) {
        return;
    }
    autoAttackTimer_ += dt;
    if (!play::hasReached(autoAttackTimer_, autoAttackInterval_)) {
        return;
    }
    // Reset whatever the decision turns out to be, so after a choice to do nothing the next one
    // also comes a full interval later.
    autoAttackTimer_ = 0.f;
    Player* const player = EntityMgr::currentPlayer();
    Battle* const battle = theBattle();
    // The decision sees only this copy of the state and returns an action; the changes are made
    // below. The player is not tested again because `isAutoAttackPermitted` has already required
    // one.
    play::AutoBattleView view;
    view.blood = player->curBlood;
    view.maxBlood = propertyOf(*player, logic::kPropMaxBlood);
    view.dishCarried = carriedDish_ >= 0;
    view.cookProgress = cookProgress_;
    view.cookUsesLeft = cookUsesLeft_;
    view.cookUnlimited = isCookUnlimited();
    view.touchingMonster = battle != nullptr && battle->heroTouchesMonster;
    view.slotSkills.assign(slotSkills_.begin(), slotSkills_.end());
    view.slotProgress.assign(slotProgress_.begin(), slotProgress_.end());
    const play::AutoBattleAction action = play::autoBattleDecision(view);
    if (action.kind == play::AutoBattleAction::Eat) {
        onCookLogic();
    } else if (action.kind == play::AutoBattleAction::Release) {
        releaseSkill(action.slot);
    }
}

// --- Per frame ----------------------------------------------------------------------------------

void MenuControl::update(float dt) {
    // Stopping halts the cards, the dish and the auto-battle. The level bar, the healing at rest
    // and the status arrows go on.
    if (!stopped_) {
        chargeCards(dt);
    }
    updateLevelLoadingBar();
    autoHuifuFunc(dt);
    // Auto-battle acts only while the battle runs: not under the pause screen, a story, the guide
    // or the ultimate's portrait, which all stop the update.
    if (!stopped_) {
        autoReleaseSkill(dt);
    }
    refreshStatusArrows();
}

void MenuControl::chargeCards(float dt) {
    // Capped at the lock's length, where the lock counts as open. `releaseSkill` puts it back to
    // 0.
    lockElapsed_ = std::min(lockDuration_, lockElapsed_ + dt);
    const bool stunned = heroView().state == play::kHeroStateStunned;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::size_t i = static_cast<std::size_t>(slot);
        const int skill = slotSkills_[i];
        if (skill == -1) {
            continue;
        }
        slotProgress_[i] = play::chargedProgress(slotProgress_[i], dt, slotCooldowns_[i]);
        const bool usable = play::isCardUsable({skill, slotProgress_[i], isReleaseLockOpen(), skillsEnabled_, stunned});
        engine::ui::ImageView* const card = cardImages_[i];
        // Only a full card that is not turning has its picture and touches set here. Without the
        // test for the turn, a card that charges faster than it turns would be changed in the
        // middle of it.
        if (card != nullptr && slotProgress_[i] >= 100.f && card->getActionByTag(kCardTurnActionTag) == nullptr) {
            showCardImage(slot, usable);
            card->setTouchEnabled(usable);
        }
        if (cardMasks_[i] != nullptr) {
            // The mask is the reverse of the charge: a card charged to 30 percent is still covered
            // by 70.
            cardMasks_[i]->setPercentage(100.f - slotProgress_[i]);
        }
    }
    if (aoyiButton_ != nullptr) {
        aoyiButton_->setTouchEnabled(skillsEnabled_ && isReleaseLockOpen());
    }
    // Comes after the loop because the frames depend on the touch switches just set there.
    refreshSkillKuangAni();
    if (cookRunning_) {
        // The picture and the touches are changed only in the frame in which the charge reaches
        // 100, not in each frame after it.
        const bool wasCharged = cookProgress_ >= 100.f;
        cookProgress_ = play::chargedProgress(cookProgress_, dt, cookCooldown_);
        if (cookProgress_ >= 100.f && !wasCharged) {
            Player* const player = EntityMgr::currentPlayer();
            if (cookImage_ != nullptr && player != nullptr && carriedDish_ >= 0) {
                cookImage_->setTouchEnabled(true);
                setImage(cookImage_, play::levelLine(config::readStr(dishRow(carriedDish_), cols::TblCook::IconImg),
                                                     dishLevel(*player, carriedDish_)));
            }
        }
        if (cookMask_ != nullptr) {
            cookMask_->setPercentage(100.f - cookProgress_);
        }
    }
}

// Heals only in the rest scene, by half a percent of the maximum blood per second: with a maximum
// of 1000 that is 5 per second, so an empty bar fills in 200 seconds. The result is capped at the
// maximum.
void MenuControl::autoHuifuFunc(float dt) {
    if (SceneManager::instance()->getCurrentSceneId() != SCENE_REST) {
        return;
    }
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    const float maximum = propertyOf(*player, logic::kPropMaxBlood);
    player->curBlood = std::min(maximum, player->curBlood + maximum * 0.005f * dt);
    setBloodStatus(player->curBlood);
}

// The frame update stays scheduled; only the flag changes, and the battle screen's rage ticking
// stops if that screen exists. Stops are not counted, so a single `startupdate` undoes several of
// them.
void MenuControl::stopupdate() {
    stopped_ = true;
    if (PlayForm* const battle = PlayForm::getInstance()) {
        battle->setRageTicking(false);
    }
}

void MenuControl::startupdate() {
    stopped_ = false;
    if (PlayForm* const battle = PlayForm::getInstance()) {
        battle->setRageTicking(true);
    }
}

// --- Queries ----------------------------------------------------------------------------------


void MenuControl::closeTooltip() {
    // The cast gives null both when no tip is open and when the form is of another type, so
    // closing twice does no harm.
    if (auto* const tip = dynamic_cast<SmallTipForm*>(UIManager::instance()->findForm(WINDOW_SMALL_TIP))) {
        tip->closeSmallTipForm();
    }
}

bool MenuControl::isReleaseLockOpen() const { return play::hasReached(lockElapsed_, lockDuration_); }

// A slot out of range reads as -1, the same as an empty one, which lets callers use one test for
// both.
int MenuControl::getSlotSkill(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slotSkills_[static_cast<std::size_t>(slot)] : -1;
}
float MenuControl::getSlotProgress(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slotProgress_[static_cast<std::size_t>(slot)] : 0.f;
}
float MenuControl::getSlotCooldown(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slotCooldowns_[static_cast<std::size_t>(slot)] : 0.f;
}
engine::ui::ImageView* MenuControl::getCardImage(int slot) const {
    return slot >= 0 && slot < kSlotCount ? cardImages_[static_cast<std::size_t>(slot)] : nullptr;
}
