// The analytics bridge: the game reports play and economy events to the analytics SDK on the Java
// side, one static call on "com/qel/sdk/TalkingData" per event, named as the method and with the
// signature that follows from its arguments (ints as I, texts as Java strings). Nothing is read
// back; when the Java class or method is missing the event is dropped. Stateless; main thread.
#pragma once

#include <string>

#include "Common/Singleton.h"
#include "Engine/Ref.h"

class SDKTalkingData : public qel::Singleton<SDKTalkingData, engine::Ref> {
public:
    // The mission name of a battle level: "chapter3-level12".
    static std::string missionName(int chapter, int level);

    void initTD(int heroLevel);
    void onMissionBegin(std::string mission);
    void onMissionCompleted(std::string mission);
    // `cause` is "die" for a hero's death.
    void onMissionFailed(std::string mission, std::string cause);
    // Gouyu received, with the source tag of the reporting screen (kSource...).
    void virtualCurrencyReward(int amount, std::string source);
    void itemPurchase(std::string item, int count, int price);
    void itemUse(std::string item, int count);
    void onEventGetGold(int amount);
    void onEventUseGold(int amount);
    void onEventGetToken(int amount);
    void onEventUseToken(int amount);
    void onEventStrengthen(std::string name);
    void onEventSkillUp(std::string name);
    void onEventUseHomeNPC(std::string name);
    void onEventUseRestNPC(std::string name);
    void onEventRandomRestNPC(std::string name);
    void onEventRandomEvent(std::string name);
    void onEventUseEvent(std::string name);
    void onEventDiePlace(int heroLevel, std::string mission);
    void onEventUpgradePlace(int heroLevel, std::string mission);

    // Source tags of `virtualCurrencyReward`.
    static constexpr const char* kSourceAchievement = "chengjiu";
    static constexpr const char* kSourceMission = "renwu";
    static constexpr const char* kSourceTokenShop = "daibishop";
    static constexpr const char* kSourceGoldfish = "laojinyu";
    static constexpr const char* kSourceRestaurant = "liaoliyouxi";
    static constexpr const char* kSourcePet = "chongwu";
    static constexpr const char* kSourceRestReward = "xiuxiguanjiangli";
    // The cause of a failed mission when the hero dies.
    static constexpr const char* kCauseDie = "die";

private:
    friend class qel::Singleton<SDKTalkingData, engine::Ref>;
    SDKTalkingData() = default;

    template <class... Args>
    static void report(const char* method, const Args&... arguments);
};
