/*
 * Runs the pay service between two scripted ends: the game server, played through ServiceFixture,
 * and the Java payment SDK, whose "Pay" calls land in handed as JSON text. An order goes to the
 * server, an accepted answer starts the payment in the SDK, and a later pay result sets the
 * balance. The gouyu exchanges leave the SDK out and take one request and one answer. The user and
 * server ids in the payment JSON come from the login made in SetUp, so that has to come before an
 * order.
 */
#include <gtest/gtest.h>

#include <memory>

#include <rapidjson/document.h>

#include "Android/JavaClasses.h"
#include "Android/Jni.h"
#include "Engine/Log.h"
#include "Logic/Login.h"
#include "Logic/Pay.h"
#include "SDK/SDKMgr.h"
#include "ServiceFixture.h"

// The pay service with the Java side's payment SDK scripted: what reaches its "Pay" is recorded.
class PayTest : public ServiceFixture {
protected:
    // Drops what an earlier test left in the singletons before installing this test's script. The
    // login data gives user u-42 and server 5, the ids the payment JSON is checked for.
    void SetUp() override {
        ServiceFixture::SetUp();
        SDKMgr::destroyInstance();
        jni::JavaSide::getInstance().reset();
        // The callback captures this fixture, so it may run only while the fixture lives.
        script->onPay = [this](const std::string& json) { handed.push_back(json); };
        jni::installSdkApi(script);
        rapidjson::Document web;
        web.Parse(R"({"version":0,"userId":"u-42","serverIp":"127.0.0.1","serverId":5,"serverProt":1,"token":"t"})");
        player().getLogin()->loginServerCallback(true, web, nullptr);
    }
    // The player goes first, while the SDK manager and the Java side still exist, and the base
    // fixture goes last.
    void TearDown() override {
        EntityMgr::destroyInstance();
        SDKMgr::destroyInstance();
        jni::JavaSide::getInstance().reset();
        ServiceFixture::TearDown();
    }

    std::shared_ptr<jni::SdkApiScript> script = std::make_shared<jni::SdkApiScript>();
    std::vector<std::string> handed;
};

// The whole top-up: order, the server's order id handed to the platform, and the credit that only
// the server's pay result brings.
TEST_F(PayTest, OrderToPaymentToPayResult) {
    Player& p = player();
    p.gouyu = 10;
    int bought = -1;
    // The notification's object is read as a pointer to int: item id "3.0" arrives as 3.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&bought](void* object) { bought = *static_cast<int*>(object); }, "NOTIFY_RMBBUY_OK");
    int* const refreshes = watch("NOTIFY_REFRESHGOLDCOUNT");

    p.getPay()->onOrder("3.0", 60.0f);
    const req_pay_order& order = last<req_pay_order>();
    EXPECT_EQ(order.shop_key, "3.0");
    EXPECT_FLOAT_EQ(order.price, 60.0f);
    EXPECT_FALSE(sent.back().dropWhenOffline);

    // A non-zero result refuses the order, so no payment starts even though the answer carries a
    // shop key and an order id.
    ack_pay_order refused;
    refused.result = 3;
    refused.shop_key = "3.0";
    refused.order_id = "o-1";
    deliver(refused);
    EXPECT_TRUE(handed.empty());

    ack_pay_order accepted;
    accepted.shop_key = "3.0";
    accepted.order_id = "o-77";
    deliver(accepted);
    ASSERT_EQ(handed.size(), 1u);
    rapidjson::Document json;
    json.Parse(handed[0].c_str());
    ASSERT_TRUE(json.IsObject()) << handed[0];
    EXPECT_STREQ(json["orderId"].GetString(), "o-77");
    EXPECT_STREQ(json["itemId"].GetString(), "3.0");
    // The server id was the number 5 in the login data but is a string in the payment JSON.
    EXPECT_STREQ(json["serverId"].GetString(), "5");
    EXPECT_STREQ(json["userId"].GetString(), "u-42");
    EXPECT_EQ(p.gouyu, 10) << "nothing is credited before the pay result";

    notify_pay_result paid;
    paid.item_id = "3.0";
    // This is the whole new balance and not a gain: added to the 10 held, it would give 1020.
    paid.gouyu = 1010;
    deliver(paid);
    EXPECT_EQ(p.gouyu, 1010);
    EXPECT_EQ(bought, 3);
    EXPECT_EQ(*refreshes, 1);
    EXPECT_EQ(waitingHidden, 1);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(PayTest, OrderIdIsNeverLogged) {
    std::vector<std::string> lines;
    // The sink writes to a local vector, so it has to be removed before the test returns.
    engine::setLogSink([&lines](engine::LogLevel, const std::string&, const std::string& text) { lines.push_back(text); });
    player().getPay()->onOrder("3.0", 60.0f);
    ack_pay_order accepted;
    accepted.shop_key = "3.0";
    accepted.order_id = "secret-order-9";
    deliver(accepted);
    player().getPay()->onPay("", "3.0");
    engine::setLogSink(nullptr);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("secret-order-9"), std::string::npos) << line;
    }
    // The recorded text of the sent messages must not show the order id either.
    for (const SentMessage& message : sent) {
        EXPECT_EQ(message.text.find("secret-order-9"), std::string::npos) << message.text;
    }
    EXPECT_EQ(handed.size(), 1u) << "an empty order id starts no payment";
}

// The exchanges take the gouyu off at once; the answers lower gouyu only and set the bought currency.
TEST_F(PayTest, ExchangesTakeGouyuAtOnceAndAnswersOnlyLowerIt) {
    Player& p = player();
    p.gouyu = 120;
    p.gold = 5;
    // The request leaves 120 - 50 = 70. The answer's 100 is higher and is ignored, while gold is
    // set to the answer's 10005.
    p.getPay()->reqPayGold(50, 10000);
    EXPECT_EQ(p.gouyu, 70);
    EXPECT_EQ(last<req_pay_gold>().gouyu_cost, 50);
    EXPECT_EQ(last<req_pay_gold>().gold_amount, 10000);
    ack_pay_gold answer;
    answer.gouyu = 100;
    answer.gold = 10005;
    deliver(answer);
    EXPECT_EQ(p.gouyu, 70);
    EXPECT_EQ(p.gold, 10005);

    // Here 70 - 30 = 40, and the answer's 35 is lower, so it is taken.
    p.getPay()->reqPayDaibi(30, 40);
    EXPECT_EQ(p.gouyu, 40);
    ack_pay_daibi daibi;
    daibi.gouyu = 35;
    daibi.daibi = 40;
    deliver(daibi);
    EXPECT_EQ(p.gouyu, 35);
    EXPECT_EQ(p.daibi, 40);

    const std::size_t before = sent.size();
    // 500 is more than the 35 held, and taking off -5 would raise the balance; both are refused
    // before a request is sent.
    p.getPay()->reqPayGold(500, 1);
    p.getPay()->reqPayDaibi(-5, 1);
    EXPECT_EQ(p.gouyu, 35) << "a cost the balance cannot cover, or a negative one, is refused";
    EXPECT_EQ(sent.size(), before);
}
