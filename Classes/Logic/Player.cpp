/*
 * Builds the player's modules, takes in the login answer and keeps the rules for balances,
 * tutorial status, hero vectors and achievement progress. `init` has to run first, because it
 * creates the modules that the login answer and the other rules call into. Rises in gold or daibi
 * and refreshes of the total vector feed `chengjiuLogic`, which records progress in the
 * achievement module and marks a tier claimable. The module list is one macro file, included once
 * to create the modules and once to hand them their login part.
 */
#include "Logic/GrantPayload.h"
#include "Logic/Player.h"

#include <type_traits>
#include <utility>

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/GameLevel.h"
#include "Config/HeroProperty.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/Scheduler.h"
#include "Engine/System.h"
#include "Engine/UserDefault.h"
#include "GUI/Notifications.h"
#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/NumberLists.h"
#include "Logic/Services.h"
#include "Net/Messages.h"

namespace {

constexpr const char* kTimerKey = "Player::onTimer";

// The base vector from the hero table.
std::vector<float> baseVectorOf(const HeroProperty& hero) {
    // Every slot starts at 0, and a table list that is too short leaves its slots at 0. The writes
    // below reach slot 16, so the property count must be at least 17.
    std::vector<float> base(logic::kHeroPropertyCount, 0.0f);
    const auto part = [](const std::vector<int>& list, std::size_t i) {
        return i < list.size() ? static_cast<float>(list[i]) : 0.0f;
    };
    base[0] = static_cast<float>(hero.blood);
    base[1] = part(hero.attack, 0);
    base[2] = part(hero.defence, 0);
    base[3] = hero.dodgeRate;
    base[4] = hero.critRate;
    base[5] = hero.critAttack;
    // Entries 1 to 4 of the attack list go to slots 6 to 9 and those of the defence list to slots
    // 10 to 13; for i = 1 that is 6 and 10. Slot 14 is not written and stays 0.
    for (std::size_t i = 1; i <= 4; ++i) {
        base[5 + i] = part(hero.attack, i);
        base[9 + i] = part(hero.defence, i);
    }
    base[15] = hero.attackTime;
    base[16] = hero.attackSpeed;
    return base;
}

// A module works on the player's values, or keeps only its own (the bag, the damage record).
template <class T>
logic::Owned<T> makeModule(Player& player) {
    // `if constexpr` drops the branch that does not fit, so a module without a `Player&`
    // constructor still compiles. The choice follows the constructor alone and needs no entry in
    // the module list.
    if constexpr (std::is_constructible_v<T, Player&>) {
        return logic::Owned<T>(new T(player));
    } else {
        return logic::Owned<T>(new T());
    }
}

// Sets a status entry (grown with zeros) and sends the whole vector in the family's message.
template <class Message>
void setStatusAndSend(std::vector<int>& status, int index, bool flag, net::wt::ints Message::*field) {
    // The entry is set before the vector is copied, so the message already holds the change.
    // `field` also decides which message type is sent.
    logic::setValueAt(status, index, flag ? 1 : 0);
    Message message;
    message.*field = status;
    logic::net_calls::send(message, false);
}

bool statusAt(const std::vector<int>& status, int index) { return logic::valueAt(status, index) != 0; }

// Property achievement id per total property index 0-13; -1 none.
constexpr int kPropertyAchievement[14] = {15, 13, 14, -1, 24, 25, 16, 18, 20, 22, 17, 19, 21, 23};

}  // namespace

Player::Player() = default;

// The timer callback holds `this`, so it must be removed before the object goes away, or the
// scheduler would call into a destroyed player. The key and target have to match those used in
// `init`.
Player::~Player() { engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this); }

bool Player::init(const Player* tablesFrom) {
    if (tablesFrom != nullptr) {
        initGameData(*tablesFrom);
    } else {
        initGameData();
    }
    // The timer is scheduled after the game data is set up, so `onTimer` cannot run before the
    // modules exist.
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { onTimer(dt); }, this, 1.0f,
                                                              false, kTimerKey);
    return true;
}

void Player::initGameData() {
    logic::Owned<GameLevelList> levels(new GameLevelList());
    levels->initGameLevelList();
    initGameData(std::make_shared<const HeroProperty>(), std::move(levels));
}

void Player::initGameData(const Player& tablesFrom) {
    // The raw pointer is about to be wrapped in a second owner, which releases one reference when
    // it ends. The extra `retain` pays for that; without it both players would give up the same
    // reference. The hero table needs no such step, as its shared pointer counts its own copies.
    tablesFrom.gameLevelList_->retain();
    initGameData(tablesFrom.heroProperty_, logic::Owned<GameLevelList>(tablesFrom.gameLevelList_.get()));
}

void Player::initGameData(std::shared_ptr<const HeroProperty> hero, logic::Owned<GameLevelList> levels) {
    heroProperty_ = std::move(hero);
    gameLevelList_ = std::move(levels);
    // The tables and base vector are in place before the modules are made, since a module may
    // receive this player in its constructor.
    baseProperty = baseVectorOf(*heroProperty_);
    heroBodySize = heroProperty_->bodyRect;
// Expands to one assignment per entry of the list; the getter and login arguments are unused in
// this expansion. Running it again would replace every listed module with a fresh one.
#define QEL_PLAYER_MODULE(type, member, getter, login) member = makeModule<type>(*this);
#include "Logic/PlayerModules.def"
#undef QEL_PLAYER_MODULE
}

void Player::resetHeartBeat() {
    heartbeatMark = static_cast<int>(engine::sys::time());
    heartbeatAnswered = true;
}

// --- login answer ---

void Player::fillLoginInfo(const ack_login_info& info) {
    // The balances are assigned directly rather than through the refresh methods, so what the
    // player already owned at login does not count as newly earned for the achievements.
    gold = info.gold;
    gouyu = info.gouyu;
    daibi = info.daibi;
    // A level of 0 in the answer is read as level 1.
    level = info.level == 0 ? 1 : info.level;
    exp = info.exp;
    attrResetCount = info.attr_reset_count;
    // The blood is measured against the total vector, so it comes after it.
    initVecHeroProperty(info.current_property.values());
    refreshVecTotalHeroProperty(info.total_property.values());
    initVecHeroXingzhouProperty(info.star_property.values());
    initVecTaozhuangProperty(info.set_bonus_property.values());
    initCurrHeroBlood(info.blood);

    freePoints = info.free_points;
    nickname = info.nickname;
    nickChanged = info.nick_changed;
    rage = info.rage;
    headIcon = info.head_icon;
    std::vector<int> hints = hintFlags;
    // The list is grown to `kTipCount` before the indexed write below; hints that were already
    // held keep their values.
    if (hints.size() < static_cast<std::size_t>(logic::kTipCount)) {
        hints.resize(logic::kTipCount, 0);
    }
    hints[logic::kTipJyChapter] = info.upgrade_hint;
    hintFlags = hints;

    goodBoxInfo = info.good_boxes.values();
    commonBoxInfo = info.common_boxes.values();
    restGuideFlag = info.rest_guide != 0;
    logic::whenListGiven(info.guide_status, [this](const std::vector<int>& list) { initGameGuideStatus(list); });
    logic::whenListGiven(info.guide_item_status, [this](const std::vector<int>& list) { initGameGuideItemStatus(list); });
    logic::whenListGiven(info.story_status, [this](const std::vector<int>& list) { initNextStoryIDStatus(list); });

// The list's `login` word is pasted onto `LOGIN_PART_` and selects one of these two macros.
// `NoLoginPart` expands to nothing, so such a module needs no `fillLoginInfo`. An entry with
// another word has no macro to match and fails to compile.
#define LOGIN_PART_LoginPart(member) member->fillLoginInfo(info);
#define LOGIN_PART_NoLoginPart(member)
#define QEL_PLAYER_MODULE(type, member, getter, login) LOGIN_PART_##login(member)
#include "Logic/PlayerModules.def"
#undef QEL_PLAYER_MODULE
#undef LOGIN_PART_NoLoginPart
#undef LOGIN_PART_LoginPart
}

// --- currencies ---

void Player::refreshGoldCount(int value) {
    // Only a rise counts: from 100 to 250 passes 150 to achievement 4 and reports it. The
    // subtraction is done in long long because the difference of two ints may not fit in an int.
    // The balance is assigned last, as the difference needs the old one.
    if (value > gold) {
        chengjiuLogic(4, logic::clampToInt(static_cast<long long>(value) - gold));
        achieve_->reqAchieveRefurbish();
    }
    gold = value;
}

void Player::refreshDaibiCount(int value) {
    // The same rule as for gold, with achievement 6.
    if (value > daibi) {
        chengjiuLogic(6, logic::clampToInt(static_cast<long long>(value) - daibi));
        achieve_->reqAchieveRefurbish();
    }
    daibi = value;
}

// Gouyu feeds no achievement here, so the new balance is simply stored.
void Player::refreshGouyuCount(int value) { gouyu = value; }

void Player::refreshGoldCountforCost(int value) {
    // After a cost the balance may only go down: with 500 held, 300 is taken over, while 700 is
    // ignored and leaves 500. No achievement progress arises on this path.
    if (value < gold) {
        gold = value;
    }
}

void Player::refreshGouyuCountforCost(int value) {
    if (value < gouyu) {
        gouyu = value;
    }
}

void Player::refreshDaibiCountforCost(int value) {
    if (value < daibi) {
        daibi = value;
    }
}

// --- tutorial and story status ---

bool Player::getGameGuideStatus(int index) const { return statusAt(guideStatus, index); }
bool Player::getGameGuideItemStatus(int index) const { return statusAt(guideItemStatus, index); }
bool Player::getNextStoryIDStatus(int index) const { return statusAt(storyStatus, index); }

void Player::setGameGuideStatus(int index, bool flag) {
    setStatusAndSend(guideStatus, index, flag, &req_basecfg_GameGuideStatus::guide_status);
}

void Player::setGameGuideItemStatus(int index, bool flag) {
    setStatusAndSend(guideItemStatus, index, flag, &req_basecfg_GameGuideItemStatus::guide_item_status);
}

void Player::setNextStoryIDStatus(int index, bool flag) {
    setStatusAndSend(storyStatus, index, flag, &req_basecfg_NextStoryIDStatus::story_status);
}

void Player::reqBasecfgPrepareItems(int index, bool flag, int gouyuGain, int goldGain, int daibiGain,
                                    const std::vector<obj_bag_keyValue>& changesA,
                                    const std::vector<obj_bag_keyValue>& changesB) {
    // This call already sends the status vector in a message of its own. The message below carries
    // the same vector again, together with the gains and bag changes.
    setGameGuideItemStatus(index, flag);
    req_basecfg_prepareitems message;
    // The payload is filled gold, gouyu, daibi, while the parameters start with gouyu.
    logic::putGrant(message, {goldGain, gouyuGain, daibiGain, changesA, changesB, {}});
    message.guide_item_status = guideItemStatus;
    logic::net_calls::send(message, false);
}

void Player::saveIsInGameGuideXiuxi(bool flag) {
    restGuideFlag = flag;
    req_basecfg_IsInGameGuideXiuxi message;
    message.rest_guide = flag ? 1 : 0;
    logic::net_calls::send(message, false);
}

// --- chest lists ---

std::string Player::changeBoxInfo(const std::vector<std::string>& rewards) { return logic::joinText(rewards, "|"); }

std::vector<std::string> Player::getCommonBoxInfo() const {
    // Only the last entry of the list is read, and it is cut at the same "|" that `changeBoxInfo`
    // joins with. The emptiness test is needed because `back()` on an empty vector is undefined.
    return commonBoxInfo.empty() ? std::vector<std::string>{} : logic::splitText(commonBoxInfo.back(), "|");
}

std::vector<std::string> Player::getGoodBoxInfo() const {
    return goodBoxInfo.empty() ? std::vector<std::string>{} : logic::splitText(goodBoxInfo.back(), "|");
}

// --- hero vectors ---

void Player::initVecHeroProperty(const std::vector<float>& list) {
    // An empty list falls back to the hero table's base vector; a short one is padded to the full
    // property count.
    ownProperty = list.empty() ? baseProperty : logic::paddedTo(list, logic::kHeroPropertyCount);
    logic::clampNegativesToZero(ownProperty);
}

void Player::refreshVecTotalHeroProperty(const std::vector<float>& list) {
    if (list.size() > static_cast<std::size_t>(logic::kHeroPropertyCount)) {
        QEL_LOGE("total property list of %zu values cut to %d", list.size(), logic::kHeroPropertyCount);
    }
    totalProperty = list.empty() ? baseProperty : logic::paddedTo(list, logic::kHeroPropertyCount);
    // From here on the vector has exactly `kHeroPropertyCount` entries, which the blood lookup
    // below and the achievement loop over slots 0 to 13 rely on.
    totalProperty.resize(logic::kHeroPropertyCount, 0.0f);
    logic::clampNegativesToZero(totalProperty);
    const float maxBlood = totalProperty[logic::kPropMaxBlood];
    // Blood is only lowered here: 800 with a new maximum of 600 becomes 600, while a higher
    // maximum leaves it unchanged.
    if (curBlood > maxBlood) {
        curBlood = maxBlood;
    }
    // Without a HUD neither the refill nor the notification happens. In scenes 3 and 7 the blood
    // is set to the maximum before it is posted, so listeners get the refilled value.
    if (logic::screen_calls::hasHud()) {
        const int scene = logic::screen_calls::currentSceneId();
        if (scene == 3 || scene == 7) {
            curBlood = maxBlood;
        }
        notify::post(HERO_BLOOD_CHANGED, HeroBlood{curBlood, maxBlood});
    }
    raisePropertyAchievements();
}

void Player::raisePropertyAchievements() {
    for (int i = 0; i < 14; ++i) {
        const int id = kPropertyAchievement[i];
        if (id < 0) {
            continue;
        }
        // The property loses its fraction first: 55.7 against a count of 40 is read as 55 and
        // passes on 15. A property that has dropped below the count passes nothing, so lost
        // strength takes no progress back.
        const int reached = static_cast<int>(totalProperty[static_cast<std::size_t>(i)]);
        const int count = achieve_->getChengjiuCount(id);
        if (count < reached) {
            chengjiuLogic(id, reached - count);
        }
    }
}

void Player::initVecHeroXingzhouProperty(const std::vector<float>& list) {
    // The length must match exactly. A shorter or longer list is not padded or cut but replaced as
    // a whole by zeros, and so is an empty one.
    starProperty = list.size() == static_cast<std::size_t>(logic::kStarEffectCount)
                       ? list
                       : std::vector<float>(logic::kStarEffectCount, 0.0f);
}

void Player::initVecTaozhuangProperty(const std::vector<float>& list) {
    // The same exact-length rule as for the star vector.
    setBonusProperty = list.size() == static_cast<std::size_t>(logic::kSetBonusCount)
                           ? list
                           : std::vector<float>(logic::kSetBonusCount, 0.0f);
}

void Player::initCurrHeroBlood(float blood) {
    // A positive value is taken as it stands. Zero or less means starting from the maximum of the
    // total vector, which must therefore be set before this call.
    if (blood > 0.0f) {
        curBlood = blood;
        return;
    }
    curBlood = totalProperty.empty() ? 0.0f : totalProperty[logic::kPropMaxBlood];
    // On the first login the hero starts at half, for example 150 of 300. The stored flag is
    // cleared at once, so later logins without blood start at the full maximum.
    if (getIsFirstLogin()) {
        curBlood /= 2.0f;
        saveIsFirstLogin(false);
    }
}

// --- achievements ---

void Player::chengjiuLogic(int id, int amount) {
    const int tier = achieve_->getAchieverLevel(id);
    const int state = achieve_->getIsGetChengjiu(id);
    // Progress is taken in states 0 and 2 only. State 1, set below when a threshold is reached,
    // blocks further progress while the claim waits, and a tier above 3 ends it for good.
    if ((state != 0 && state != 2) || tier > 3) {
        return;
    }
    const rapidjson::Value* const row = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->tblChengjiu(), id);
    if (row == nullptr) {
        QEL_LOGE("achievement %d has no table row; progress ignored", id);
        return;
    }
    const std::vector<int> thresholds = logic::intList(config::readStr(row, cols::TblChengjiuTable::infocount), "|");
    // Tiers 0 and 1 both use the first threshold. With "100|500|2000", tier 2 is measured against
    // 500 and tier 3 against 2000.
    const std::size_t tierIndex = tier > 0 ? static_cast<std::size_t>(tier - 1) : 0;
    // The amount is handed over before the check below, which reads the count back from the module
    // instead of working it out here.
    achieve_->setChengjiuCount(id, amount);
    // A tier without a threshold is never reached: the progress counts, the claim waits.
    if (tierIndex >= thresholds.size()) {
        QEL_LOGE("achievement %d has no threshold for tier %d; not claimable", id, tier);
        return;
    }
    if (achieve_->getChengjiuCount(id) >= thresholds[tierIndex]) {
        achieve_->setIsGetChengjiu(id, 1);
        notify::post(NOTIFY_CHANGETANHAO);
        // Reaching the first threshold from tier 0 moves the achievement to tier 1. For the other
        // tiers only the claim state changes here.
        if (tier == 0) {
            achieve_->setAchieverLevel(id, 1);
        }
    }
}

// --- device-local flags ---

namespace {
// The overloads are chosen by the type of the fallback, which also decides whether the key is read
// as a bool or as an integer.
bool readFlag(const char* key, bool fallback) { return engine::UserDefault::getInstance()->getBoolForKey(key, fallback); }
int readFlag(const char* key, int fallback) { return engine::UserDefault::getInstance()->getIntegerForKey(key, fallback); }
void writeFlag(const char* key, bool value) {
    engine::UserDefault::getInstance()->setBoolForKey(key, value);
    // Each write is flushed at once, so a saved flag does not wait for a later save; saving flags
    // in a tight loop would flush every time.
    engine::UserDefault::getInstance()->flush();
}
void writeFlag(const char* key, int value) {
    engine::UserDefault::getInstance()->setIntegerForKey(key, value);
    engine::UserDefault::getInstance()->flush();
}
}  // namespace

// Each entry of the list becomes a getter and a saver on the same key. The cast gives the fallback
// the declared type, so reading and writing use the same overload kind; without it an integer
// fallback for a bool flag would pick the integer reader.
#define QEL_PERSISTED_FLAG(type, getter, saver, constant, key, fallback) \
    type Player::getter() const { return readFlag(logic::constant, static_cast<type>(fallback)); } \
    void Player::saver(type value) { writeFlag(logic::constant, value); }
#include "Logic/PersistedFlags.def"
#undef QEL_PERSISTED_FLAG
