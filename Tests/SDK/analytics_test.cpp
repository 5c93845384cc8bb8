// The analytics bridge: every event is one static call on the analytics class with the method name
// and signature the Java side declares, carrying its arguments in order.
#include <gtest/gtest.h>

#include <functional>

#include "SdkFixture.h"

namespace {

using Analytics = SdkFixture;

// Runs the analytics bridge against the scripted Java side that the fixture resets and refills
// before each test, then compares the calls JavaSide recorded with literal expectations. The first
// test walks a table whose rows pair a lambda making one report with the method name, signature
// and arguments that must be recorded for it. The second checks the text built for mission names,
// which needs no Java side. The last takes the class away again and expects an empty record.
TEST_F(Analytics, EveryEventIsOneCallWithItsNameSignatureAndArguments) {
    struct Case {
        // Takes the bridge as a parameter, so the rows can be built before the loop fetches the
        // singleton.
        std::function<void(SDKTalkingData&)> report;
        const char* method;
        const char* signature;
        std::vector<jni::Value> arguments;
    };
    using V = jni::Value;
    const std::string s = "x";
    // Expected texts are spelled out even where the report uses a constant, so changing the value
    // of kCauseDie or kSourcePet fails here. itemPurchase passes 2 and 9, two different ints, so
    // swapped arguments would show.
    const Case cases[] = {
        {[](SDKTalkingData& td) { td.initTD(12); }, "initTD", "(I)V", {V(jint{12})}},
        {[](SDKTalkingData& td) { td.onMissionBegin("m"); }, "onMissionBegin", "(Ljava/lang/String;)V", {V(std::string("m"))}},
        {[](SDKTalkingData& td) { td.onMissionCompleted("m"); }, "onMissionCompleted", "(Ljava/lang/String;)V",
         {V(std::string("m"))}},
        {[](SDKTalkingData& td) { td.onMissionFailed("m", SDKTalkingData::kCauseDie); }, "onMissionFailed",
         "(Ljava/lang/String;Ljava/lang/String;)V", {V(std::string("m")), V(std::string("die"))}},
        {[](SDKTalkingData& td) { td.virtualCurrencyReward(30, SDKTalkingData::kSourcePet); }, "virtualCurrencyReward",
         "(ILjava/lang/String;)V", {V(jint{30}), V(std::string("chongwu"))}},
        {[](SDKTalkingData& td) { td.itemPurchase("i", 2, 9); }, "itemPurchase", "(Ljava/lang/String;II)V",
         {V(std::string("i")), V(jint{2}), V(jint{9})}},
        {[](SDKTalkingData& td) { td.itemUse("i", 3); }, "itemUse", "(Ljava/lang/String;I)V",
         {V(std::string("i")), V(jint{3})}},
        {[](SDKTalkingData& td) { td.onEventGetGold(100); }, "onEventGetGold", "(I)V", {V(jint{100})}},
        {[](SDKTalkingData& td) { td.onEventUseGold(101); }, "onEventUseGold", "(I)V", {V(jint{101})}},
        {[](SDKTalkingData& td) { td.onEventGetToken(102); }, "onEventGetToken", "(I)V", {V(jint{102})}},
        {[](SDKTalkingData& td) { td.onEventUseToken(103); }, "onEventUseToken", "(I)V", {V(jint{103})}},
        {[s](SDKTalkingData& td) { td.onEventStrengthen(s); }, "onEventStrengthen", "(Ljava/lang/String;)V", {V(s)}},
        {[s](SDKTalkingData& td) { td.onEventSkillUp(s); }, "onEventSkillUp", "(Ljava/lang/String;)V", {V(s)}},
        {[s](SDKTalkingData& td) { td.onEventUseHomeNPC(s); }, "onEventUseHomeNPC", "(Ljava/lang/String;)V", {V(s)}},
        {[s](SDKTalkingData& td) { td.onEventUseRestNPC(s); }, "onEventUseRestNPC", "(Ljava/lang/String;)V", {V(s)}},
        {[s](SDKTalkingData& td) { td.onEventRandomRestNPC(s); }, "onEventRandomRestNPC", "(Ljava/lang/String;)V",
         {V(s)}},
        {[s](SDKTalkingData& td) { td.onEventRandomEvent(s); }, "onEventRandomEvent", "(Ljava/lang/String;)V", {V(s)}},
        {[s](SDKTalkingData& td) { td.onEventUseEvent(s); }, "onEventUseEvent", "(Ljava/lang/String;)V", {V(s)}},
        {[](SDKTalkingData& td) { td.onEventDiePlace(7, "m"); }, "onEventDiePlace", "(ILjava/lang/String;)V",
         {V(jint{7}), V(std::string("m"))}},
        {[](SDKTalkingData& td) { td.onEventUpgradePlace(8, "m"); }, "onEventUpgradePlace", "(ILjava/lang/String;)V",
         {V(jint{8}), V(std::string("m"))}},
    };
    for (const Case& c : cases) {
        // Without this the record would still hold the earlier rows' calls, and the size check
        // would fail from the second row on.
        jni::JavaSide::getInstance().clearCalls();
        c.report(*SDKTalkingData::instance());
        const std::vector<jni::JavaCall> calls = jni::JavaSide::getInstance().calls();
        // Must stop the test here: the checks below read calls[0], which does not exist when
        // nothing was recorded.
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].className, "com/qel/sdk/TalkingData");
        EXPECT_EQ(calls[0].methodName, c.method);
        EXPECT_EQ(calls[0].signature, c.signature);
        EXPECT_EQ(calls[0].arguments, c.arguments) << c.method;
    }
}

TEST_F(Analytics, MissionNamesRunChapterAndLevelTogether) {
    // Numbers are written as they are, without padding, and chapter 0 is not treated specially.
    EXPECT_EQ(SDKTalkingData::missionName(3, 12), "chapter3-level12");
    EXPECT_EQ(SDKTalkingData::missionName(0, 1), "chapter0-level1");
}

TEST_F(Analytics, WithoutTheJavaClassEveryEventIsDropped) {
    // SetUp installed this class, so it has to be removed before the first report.
    jni::JavaSide::getInstance().removeClass(jni::kTalkingDataClass);
    SDKTalkingData* const td = SDKTalkingData::instance();
    td->initTD(1);
    td->onMissionFailed("m", "die");
    td->onEventUpgradePlace(2, "m");
    EXPECT_EQ(jni::JavaSide::getInstance().callCount(), 0u);
}

}  // namespace
