// The model of the logged-in player: balances, the hero's level, property vectors and blood,
// progress and tutorial status, upgrade hints, chest lists, the values the screens of one run
// share, the device-local flags, and the 21 service modules (PlayerModules.def) through which the
// screens change this state and tell the game server. One Player exists, owned by the entity
// manager; it is filled by the login answer (its own part, then each module's), changed by the
// modules and the receive handlers, and read by the screens and the battle. A value that only one
// module's screens share lives in that module, not here. The modules are only declared here:
// include the header of the module you use. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Ref.h"
#include "Engine/Types.h"
#include "Net/MessagesFwd.h"
#include "Net/NetRecords.h"

class HeroProperty;
class GameLevelList;
#define QEL_PLAYER_MODULE(type, member, getter, login) class type;
#include "Logic/PlayerModules.def"
#undef QEL_PLAYER_MODULE

namespace logic {

// The keys of the device-local flags.
#define QEL_PERSISTED_FLAG(type, getter, saver, constant, key, fallback) inline constexpr const char* constant = key;
#include "Logic/PersistedFlags.def"
#undef QEL_PERSISTED_FLAG

// The upgrade-hint slots.
enum ETishengTip {
    kTipJyChapter = 0,
    kTipPet = 1,
    kTipShenqi = 2,
    kTipCook = 3,
    kTipLiaolidian = 4,
    kTipJiaoyisuo = 5,
    kTipZyCopy = 6,
    kTipMission = 7,
    kTipWdsl = 8,
    kTipChihou = 9,
};
constexpr int kTipCount = 10;

// Seconds of silence after which the timer sends a heartbeat (or closes the connection).
constexpr int kHeartbeatSilenceSeconds = 20;

// Releases a module's birth reference.
struct RefRelease {
    template <class T>
    void operator()(T* ref) const {
        if (ref != nullptr) {
            ref->release();
        }
    }
};
template <class T>
using Owned = std::unique_ptr<T, RefRelease>;

}  // namespace logic

class Player : public engine::Ref {
public:
    Player();
    ~Player() override;

    // --- life cycle and heartbeat ---
    // Builds the game data and starts the one-second timer; true. With `tablesFrom`, the parts
    // read from the tables alone (the hero row, the level list) are shared with that player, which
    // was built over the same tables, instead of read again.
    bool init(const Player* tablesFrom = nullptr);
    void initGameData();
    void initGameData(const Player& tablesFrom);
    void reInitGameData() {}
    // Heartbeat mark = now, answered.
    void resetHeartBeat();
    void onTimer(float dt);

    // --- currencies ---
    // Set the balance; a gain of gold or daibi counts toward its achievement first.
    void refreshGoldCount(int value);
    void refreshGouyuCount(int value);
    void refreshDaibiCount(int value);
    // Take the value only when it is lower than the balance.
    void refreshGoldCountforCost(int value);
    void refreshGouyuCountforCost(int value);
    void refreshDaibiCountforCost(int value);

    // --- tutorial and story status ---
    void initGameGuideStatus(const std::vector<int>& list) { guideStatus = list; }
    void initGameGuideItemStatus(const std::vector<int>& list) { guideItemStatus = list; }
    void initNextStoryIDStatus(const std::vector<int>& list) { storyStatus = list; }
    bool getGameGuideStatus(int index) const;
    bool getGameGuideItemStatus(int index) const;
    bool getNextStoryIDStatus(int index) const;
    // Entry = flag (the vector grown with zeros), then the whole vector is sent.
    void setGameGuideStatus(int index, bool flag);
    void setGameGuideItemStatus(int index, bool flag);
    void setNextStoryIDStatus(int index, bool flag);
    void reqBasecfgPrepareItems(int index, bool flag, int gouyu, int gold, int daibi,
                                const std::vector<obj_bag_keyValue>& changesA,
                                const std::vector<obj_bag_keyValue>& changesB);
    void saveIsInGameGuideXiuxi(bool flag);

    // --- chest lists ---
    static std::string changeBoxInfo(const std::vector<std::string>& rewards);
    std::vector<std::string> getCommonBoxInfo() const;
    std::vector<std::string> getGoodBoxInfo() const;

    // --- hero vectors ---
    void initVecHeroProperty(const std::vector<float>& list);
    void refreshVecTotalHeroProperty(const std::vector<float>& list);
    void initVecHeroXingzhouProperty(const std::vector<float>& list);
    void initVecTaozhuangProperty(const std::vector<float>& list);
    void initCurrHeroBlood(float blood);

    // --- achievements ---
    void chengjiuLogic(int id, int amount);

    // --- upgrade hints ---
    bool isUnlockNPC(int slot) const;
    void refreshTishengStatus();
    void refreshJiaoyisuoTishengStatus();
    void refreshPetSystemTip();
    void setPetSystemTipType(int value);
    bool getPetSystemIsHaveOut();
    bool getShenqiTishengStatus() const;
    bool getCookTishengStatus() const;

    // --- device-local flags ---
#define QEL_PERSISTED_FLAG(type, getter, saver, constant, key, fallback) \
    type getter() const;                                                 \
    void saver(type value);
#include "Logic/PersistedFlags.def"
#undef QEL_PERSISTED_FLAG

    // --- login answer ---
    // The player's own part of the login answer (balances, hero vectors and blood, names, hints,
    // chests, tutorial and story status), then each module's part.
    void fillLoginInfo(const ack_login_info& info);

    // --- modules ---
#define QEL_PLAYER_MODULE(type, member, getter, login) \
    type* getter() const { return member.get(); }
#include "Logic/PlayerModules.def"
#undef QEL_PLAYER_MODULE
    const HeroProperty* getHeroProperty() const { return heroProperty_.get(); }
    GameLevelList* getGameLevelList() const { return gameLevelList_.get(); }

    // --- heartbeat state ---
    int heartbeatMark = 0;
    bool heartbeatAnswered = true;

    // --- battle entry ---
    int gameModel = 0;       // EGameModel of the level being played
    int zyCopyType = 0;
    int jyChapter = 1;
    int copyLevelId = 0;
    int jyLevelIndex = 0;
    engine::Size heroBodySize{0.0f, 0.0f};

    // --- rest stop and the values the screens of a run share ---
    int restLevelId = -1;
    int restTappedSlot = 0;       // hidden-event values of the rest stop
    int wandererState = 0;
    int riddlesDone = 0;          // values reset when a rest stop opens
    int diceGameWon = 0;
    int restMiniGame = 0;         // 1 dice, 2 goldfish, other slingshot
    int slingshotPlaysLeft = 0;
    int nextLevelId = 0;          // level within the current chapter, -1 the chapter's last
    int soulShopRefreshCount = 0;
    bool dealerRefreshFlag = true;
    int heishiResultItem = 0;
    bool scoutAppeased = false;
    bool townEntryAfterLogin = false;
    int starComposeMode = 0;
    std::vector<int> soulOfferTypes;
    std::vector<int> soulOfferAmounts;
    std::vector<int> soulOfferPrices;
    std::vector<bool> soulOfferSold;
    bool autoBattleAllowed = false;
    bool chapterRunInterrupted = false;
    int bagSortTime = 0;
    int starBagSortTime = 0;

    // --- hero ---
    std::vector<float> baseProperty;
    int gouyu = 0;
    int gold = 0;
    int daibi = 0;
    int level = 1;
    int exp = 0;
    int attrResetCount = 0;
    float curBlood = 0.0f;
    std::vector<float> ownProperty;     // the current vector: base plus attribute points
    std::vector<float> totalProperty;   // entry 0 is the maximum blood
    std::vector<float> starProperty;    // 12 star-item effect values
    std::vector<int> attrPoints;
    int freePoints = 0;
    std::vector<int> soulStones;
    std::string nickname;
    int nickChanged = 0;
    float rage = 0.0f;
    int headIcon = 0;
    std::vector<int> hintFlags;
    std::vector<float> setBonusProperty;  // 22 set-bonus values
    std::vector<int> equippedSkills;
    int carriedDish = -1;
    std::vector<int> skillLevels;
    std::vector<int> cookStars;
    std::vector<int> cookGrades;
    std::vector<int> shenqiStages;
    std::vector<int> shenqiStars;
    std::vector<int> shenqiSlots;     // formation row, carried artifact rows; -1 empty
    std::vector<int> newSkills;       // unlocked skills
    std::vector<std::string> commonBoxInfo;
    std::vector<std::string> goodBoxInfo;
    bool restGuideFlag = false;
    std::vector<int> guideStatus;
    std::vector<int> guideItemStatus;
    std::vector<int> storyStatus;

private:
    // Total property entry i raised by the property achievements.
    void raisePropertyAchievements();
    // The game data over the given table parts: the values taken from the hero row, then the modules.
    void initGameData(std::shared_ptr<const HeroProperty> hero, logic::Owned<GameLevelList> levels);

    // Read from the tables only and never changed, so players built over the same tables may share them.
    std::shared_ptr<const HeroProperty> heroProperty_;
#define QEL_PLAYER_MODULE(type, member, getter, login) logic::Owned<type> member;
#include "Logic/PlayerModules.def"
#undef QEL_PLAYER_MODULE
    logic::Owned<GameLevelList> gameLevelList_;
};
