/*
 * Sends play and economy events to the Java analytics class, one static call per event, without
 * waiting for an answer. The event methods pass their arguments in order to report, which makes
 * the call, and they share no state. missionName builds the text that identifies a battle level
 * and makes no call itself.
 */
#include "SDK/SDKTalkingData.h"

#include "Android/JavaClasses.h"
#include "Android/Jni.h"

// The template can be defined here, outside the header, because it is private and its callers are
// all in this source.
template <class... Args>
void SDKTalkingData::report(const char* const method, const Args&... arguments) {
    // The argument types decide which Java signature is looked up, so changing a parameter's type
    // or position must be matched on the Java side or the event is dropped.
    jni::callStatic<void>(jni::kTalkingDataClass, method, arguments...);
}

std::string SDKTalkingData::missionName(const int chapter, const int level) {
    // The numbers are neither padded nor checked: chapter 1 with level -1 gives
    // "chapter1-level-1".
    return "chapter" + std::to_string(chapter) + "-level" + std::to_string(level);
}

void SDKTalkingData::initTD(const int heroLevel) { report("initTD", heroLevel); }
void SDKTalkingData::onMissionBegin(std::string mission) { report("onMissionBegin", mission); }
void SDKTalkingData::onMissionCompleted(std::string mission) { report("onMissionCompleted", mission); }
void SDKTalkingData::onMissionFailed(std::string mission, std::string cause) {
    report("onMissionFailed", mission, cause);
}
void SDKTalkingData::virtualCurrencyReward(const int amount, std::string source) {
    report("virtualCurrencyReward", amount, source);
}
void SDKTalkingData::itemPurchase(std::string item, const int count, const int price) {
    report("itemPurchase", item, count, price);
}
void SDKTalkingData::itemUse(std::string item, const int count) { report("itemUse", item, count); }
void SDKTalkingData::onEventGetGold(const int amount) { report("onEventGetGold", amount); }
void SDKTalkingData::onEventUseGold(const int amount) { report("onEventUseGold", amount); }
void SDKTalkingData::onEventGetToken(const int amount) { report("onEventGetToken", amount); }
void SDKTalkingData::onEventUseToken(const int amount) { report("onEventUseToken", amount); }
void SDKTalkingData::onEventStrengthen(std::string name) { report("onEventStrengthen", name); }
void SDKTalkingData::onEventSkillUp(std::string name) { report("onEventSkillUp", name); }
void SDKTalkingData::onEventUseHomeNPC(std::string name) { report("onEventUseHomeNPC", name); }
void SDKTalkingData::onEventUseRestNPC(std::string name) { report("onEventUseRestNPC", name); }
void SDKTalkingData::onEventRandomRestNPC(std::string name) { report("onEventRandomRestNPC", name); }
void SDKTalkingData::onEventRandomEvent(std::string name) { report("onEventRandomEvent", name); }
void SDKTalkingData::onEventUseEvent(std::string name) { report("onEventUseEvent", name); }
void SDKTalkingData::onEventDiePlace(const int heroLevel, std::string mission) {
    // The hero level goes first and the mission second; the Java method must take them in this
    // order.
    report("onEventDiePlace", heroLevel, mission);
}
void SDKTalkingData::onEventUpgradePlace(const int heroLevel, std::string mission) {
    report("onEventUpgradePlace", heroLevel, mission);
}
