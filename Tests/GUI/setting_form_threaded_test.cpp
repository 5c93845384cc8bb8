// Gift codes typed into the settings screen against the local login web service, through the
// engine's HTTP client: the exact request, a valid code's rewards in the bags, on the reward panel
// and in the report to the game server; unknown and used codes with their texts; a transport
// failure and an unreadable answer with the HTTP proxy's boxes.
#include <functional>

#include "Engine/HttpClient.h"
#include "Engine/support/FramePump.h"
#include "GUI/GuiNetHooks.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "SettingFormFixture.h"
#include "TestServer/LoginWebService.h"

namespace {

class SettingWebTest : public SettingFormTest {
protected:
    void SetUp() override {
        SettingFormTest::SetUp();
        installGuiNetHooks();
        ASSERT_TRUE(web_.start());
        net::HttpProxy::instance()->setBaseUrls(web_.baseUrl(), web_.baseUrl() + "pay/");
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        web_.stop();
        SettingFormTest::TearDown();
    }

    // Types the code and taps the submit button.
    void redeem(SettingForm* form, const std::string& code) {
        type(form, code);
        ASSERT_TRUE(submit(form)->isEnabled());
        ASSERT_TRUE(tapNode(submit(form)));
    }

    // Runs frames until the answer has been handled and the waiting form is gone (the deadline
    // only guards against a hang).
    static bool pumpUntil(const std::function<bool()>& done) {
        return testsupport::pumpUntil([&done] { return done() && open(WINDOW_WAIT) == nullptr; }, [] { step(1); });
    }

    testserver::LoginWebService web_{std::make_shared<testserver::TokenBook>()};
};

TEST_F(SettingWebTest, AValidCodeIsPostedGrantedShownAndReported) {
    web_.addGiftCode("QEL2024ABC", "2*500*0,1*1*3");
    player()->getBattle()->initGameChapterLevel({0, 4, 1});
    SettingForm* const form = openScreen();
    openGiftPanel(form);
    redeem(form, "QEL2024ABC");
    EXPECT_NE(open(WINDOW_WAIT), nullptr);
    EXPECT_FALSE(submit(form)->isEnabled());
    ASSERT_TRUE(pumpUntil([&] { return successPanel(form)->isVisible(); }));

    const auto entries = web_.transcript().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "gifts");
    EXPECT_EQ(entries[0].text, "{channel=qel,code=QEL2024ABC,grade=7,id=gifts,level=5,userId=10001,}");

    const obj_bag_item* const item = bag()->getCommonBagItemByTypeAndId(logic::kItemPlain, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->count, 3);
    ASSERT_NE(lastReport(), nullptr);
    EXPECT_EQ(lastReport()->gold_gain, 500);
    ASSERT_EQ(lastReport()->common_changes.size(), 1u);
    EXPECT_EQ(lastReport()->common_changes[0].value, Bag::changeBagItemToString(*item));
    EXPECT_EQ(icons(form).size(), 2u);
    EXPECT_FALSE(giftPanel(form)->isVisible());
    EXPECT_TRUE(submit(form)->isEnabled());
}

TEST_F(SettingWebTest, UnknownAndUsedCodesShowTheirTexts) {
    web_.addGiftCode("ONCEONLY01", "3*10*0");
    struct Case {
        const char* code;
        const char* textId;  // null: granted
    };
    const Case cases[] = {{"NOSUCHCODE", "item84"}, {"ONCEONLY01", nullptr}, {"ONCEONLY01", "item86"}};
    for (const Case& c : cases) {
        SettingForm* const form = openScreen();
        openGiftPanel(form);
        const std::size_t reports = sent.size();
        redeem(form, c.code);
        if (c.textId == nullptr) {
            ASSERT_TRUE(pumpUntil([&] { return successPanel(form)->isVisible(); })) << c.code;
            EXPECT_EQ(sent.size(), reports + 1) << c.code;
        } else {
            ASSERT_TRUE(pumpUntil([&] { return errorTip(form)->isVisible(); })) << c.code;
            EXPECT_EQ(errorTip(form)->getString(), getTabText(c.textId)) << c.code;
            EXPECT_FALSE(submit(form)->isEnabled()) << c.code;
            EXPECT_EQ(sent.size(), reports) << c.code;
        }
        form->removeFromParentAndCleanup(true);
        step(1);
    }
}

TEST_F(SettingWebTest, AnAnswerAfterTheScreenClosedStillGrantsAndTheScreenOpensAgain) {
    web_.addGiftCode("LATEANSWER", "1*2*5");
    SettingForm* const form = openScreen();
    openGiftPanel(form);
    redeem(form, "LATEANSWER");
    form->removeFromParentAndCleanup(true);
    ASSERT_TRUE(pumpUntil([&] { return !sent.empty(); }));
    const obj_bag_item* const item = bag()->getCommonBagItemByTypeAndId(logic::kItemPlain, 2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->count, 5);
    ASSERT_NE(lastReport(), nullptr);
    EXPECT_EQ(lastReport()->common_changes.size(), 1u);
    // The proxy keeps its last request for a retry; that does not keep the closed screen open.
    step(1);
    EXPECT_EQ(open(WINDOW_SETTING), nullptr);
    EXPECT_NE(UIFactory::instance()->showSettingForm(), nullptr);
}

TEST_F(SettingWebTest, TransportFailuresAndBadAnswersShowTheProxysBoxes) {
    struct Case {
        const char* body;
        int status;
        const char* textId;
        int window;
    };
    const Case cases[] = {
        {"", 500, "Dialog22", WINDOW_DIALOG},                 // the transfer failed: retry or quit
        {"not json", 200, "Dialog25", WINDOW_DIALOG},         // unreadable
        {R"({"ackMsgFlag":2})", 200, "Dialog51", WINDOW_DIALOG},
    };
    for (const Case& c : cases) {
        web_.setRawAnswer("gifts", c.body, c.status);
        SettingForm* const form = openScreen();
        openGiftPanel(form);
        redeem(form, "ABCDE12345");
        ASSERT_TRUE(pumpUntil([&] { return open(c.window) != nullptr; })) << c.textId;
        EXPECT_EQ(text(open(c.window), "Text_content"), getMessageStringID(c.textId)) << c.textId;
        EXPECT_FALSE(submit(form)->isEnabled()) << c.textId;
        EXPECT_FALSE(errorTip(form)->isVisible()) << c.textId;
        EXPECT_TRUE(sent.empty()) << c.textId;
        EXPECT_TRUE(bag()->items(logic::kBagCommon).empty()) << c.textId;
        open(c.window)->removeFromParentAndCleanup(true);
        form->removeFromParentAndCleanup(true);
        step(1);
    }
}

}  // namespace
