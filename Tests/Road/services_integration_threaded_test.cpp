// The game services against the local game server, end to end: a player logs in through the socket
// proxy, the services change the model and send their requests, the server's ledger answers and
// the receive handlers apply the answers on the test's main thread, one message a frame. After the
// run the client's balances and bags must equal the server's ledger, also when the connection was
// closed in between and requests made offline went out, in order, after the next login.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Config/ConfigDataCenter.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "Engine/Director.h"
#include "Engine/FileUtils.h"
#include "Engine/NotificationCenter.h"
#include "Engine/System.h"
#include "Engine/UserDefault.h"
#include "Logic/Activation.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/HeroProperties.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/Mail.h"
#include "Logic/MessageRegistry.h"
#include "Logic/MiniGame.h"
#include "Logic/Pay.h"
#include "Logic/Player.h"
#include "Logic/Rest.h"
#include "Net/LoginSignature.h"
#include "Net/Messages.h"
#include "Net/NetUiHooks.h"
#include "Net/SocketProxy.h"
#include "TestServer/GameServer.h"
#include "Engine/support/FramePump.h"
#include "Engine/support/ServiceTestSupport.h"
#include "Road/LedgerAgreement.h"

namespace {

using Kind = testserver::TranscriptEntry::Kind;
using testsupport::pumpUntil;

class QuietNetHooks : public net::NetUiHooks {
public:
    void showNetTips() override {}
};

// A plain item stack's string as the client writes it (empty number lists as empty texts).
std::string plain(int index, int id, int count) {
    return std::to_string(index) + "|1|" + std::to_string(id) + "|" + std::to_string(count) + "|0|0|||";
}

class ServicesAgainstTheServer : public ::testing::Test {
protected:
    static constexpr int kHomeWindow = 1;

    void SetUp() override {
        testsupport::useGameData();
        ConfigDataCenter::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::NotificationCenter::getInstance()->reset();
        engine::sys::reset();
        engine::sys::setFixedTime(1700000000);
        store_ = ::testing::TempDir() + "qel_services_road_userdefault_" + std::to_string(::getpid()) + ".json";
        std::remove(store_.c_str());
        engine::UserDefault::getInstance()->reset();
        engine::UserDefault::getInstance()->setFilePath(store_);
        EntityMgr::destroyInstance();
        hooks_ = std::make_shared<QuietNetHooks>();
        net::setNetUiHooks(hooks_);

        server_.tokens()->remember("10001", "tok");
        server_.editState([this](testserver::PlayerState& state) {
            state.setBalances(5000, 300, 100);
            state.setBagItem("common_bag", 0, plain(0, 17, 3));
            state.setBagItem("common_bag", 2, plain(2, 18, 4));
            editLedger(state);
        });
        ASSERT_TRUE(server_.start());
        player();
        wirePorts();
        ASSERT_TRUE(proxy()->run());
        homeOpen_ = true;  // the first login answer asks for the login info
        logIn();
        ASSERT_TRUE(pumpUntil([&] { return server_.transcript().count(Kind::Received, "req_login_info") == 1; }));
        ASSERT_TRUE(allAnswered());
        homeOpen_ = false;
    }

    void TearDown() override {
        SocketProxy::destroyInstance();
        server_.stop();
        EntityMgr::destroyInstance();
        logic::resetPorts();
        net::setNetUiHooks(nullptr);
        engine::NotificationCenter::getInstance()->reset();
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->reset();
        std::remove(store_.c_str());
        engine::sys::reset();
        ConfigDataCenter::destroyInstance();
        engine::FileUtils::getInstance()->reset();
    }

    // The saved state a test starts from, beyond the balances and the two stacks.
    virtual void editLedger(testserver::PlayerState&) {}

    static testserver::GameServerOptions serverOptions() {
        testserver::GameServerOptions options;
        options.payCatalogue = testserver::loadPayCatalogue(QEL_SOURCE_DIR "/Data/Config/TblShop.json");
        return options;
    }

    void wirePorts() {
        proxy()->setEndpointSource([this]() -> std::optional<SocketProxy::ServerEndpoint> {
            return SocketProxy::ServerEndpoint{"127.0.0.1", server_.port(), 200};
        });
        proxy()->setDecodedKeys(&logic::isHandledKey);
        proxy()->setDispatchFunction([this](INetPacket& message) {
            if (std::string(message.PacketName()) == "ack_heartbeat") ++heartbeats_;
            return logic::dispatchReceived(message);
        });
        proxy()->setHeartbeatMark([] { EntityMgr::instance()->getPlayer()->resetHeartBeat(); });
        logic::NetPort& net = logic::netPort();
        net.send = [](INetPacket& message, bool drop) { SocketProxy::instance()->sendPacket(&message, drop); };
        net.isConnected = [] { return SocketProxy::instance()->isConnected(); };
        net.close = [] { SocketProxy::instance()->close(); };
        net.setOnline = [](bool online) { SocketProxy::instance()->setOnline(online); };
        net.reSend = [] { SocketProxy::instance()->reSend(); };
        logic::ScreenPort& screens = logic::screenPort();
        screens.isWindowOpen = [this](int id) { return homeOpen_ && id == kHomeWindow; };
        screens.hideWaitingForm = [] {};
        screens.showMessageBox = [this](const char* id) { boxes_.push_back(id); };
        screens.showMessageBoxWith = [this](const char* id, const std::string& arg) {
            boxes_.push_back(std::string(id) + ": " + arg);
        };
    }

    static SocketProxy* proxy() { return SocketProxy::instance(); }
    Player& player() { return *EntityMgr::instance()->createPlayer(); }

    void logIn() {
        req_login_server login;
        login.user_id = "10001";
        login.login_sign = net::loginSignature("tok", "10001");
        proxy()->sendPacket(&login, true);
    }

    // Waits until the client has handled the answers of everything it sent so far: the answer of a
    // heartbeat sent now comes behind them and is dispatched after them.
    bool allAnswered() {
        const int before = heartbeats_;
        req_heartbeat beat;
        proxy()->sendPacket(&beat, false);
        return pumpUntil([&] { return heartbeats_ > before; });
    }

    std::map<int, std::string> serverBag(const char* bag) { return ledger::serverBag(server_.state(), bag); }
    void expectClientEqualsLedger() { ledger::expectClientEqualsLedger(player(), server_.state()); }

    // Puts `count` of plain item `id` into the common bag as a bought or won item would go; the
    // entry of the slot it went to.
    obj_bag_keyValue gain(int id, int count) {
        Bag* const bag = player().getBag();
        const int index = bag->saveNewBagItem_Common(*bag->createBagItem(1, id, count, 0, 0));
        EXPECT_GE(index, 0);
        return logic::slotChange(*bag->getCommonBagItemByIdx(index));
    }

    testserver::GameServer server_{std::make_shared<testserver::TokenBook>(), serverOptions()};
    std::shared_ptr<QuietNetHooks> hooks_;
    bool homeOpen_ = false;
    int heartbeats_ = 0;
    std::vector<std::string> boxes_;

private:
    std::string store_;
};

TEST_F(ServicesAgainstTheServer, ClientAndLedgerAgreeAfterARunWithAReconnectAndOfflineRequests) {
    Player& p = player();
    EXPECT_EQ(p.gold, 5000);
    EXPECT_EQ(p.gouyu, 300);
    expectClientEqualsLedger();

    // Online: spends, gains, a purchase into the bag, a top-up and a mail with attachments.
    p.getPay()->reqPayGold(50, 1000);
    p.getMiniGame()->reqMiniGameResult_jiushen(7);
    ASSERT_TRUE(p.getRest()->reqRestLiulangzheBuy(120, gain(19, 2)));
    p.getPay()->onOrder("1.0", 6.f);
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(p.gold, 5000 + 1000 - 120);
    EXPECT_EQ(p.gouyu, 300 - 50 + 60);
    EXPECT_EQ(p.daibi, 107);
    expectClientEqualsLedger();

    const int mailId = server_.deliverMail("Gift", "For the hero", "2*0*300,1*17*5");
    ASSERT_TRUE(pumpUntil([&] { return p.getMail()->findMail(mailId) != nullptr; }));
    p.getMail()->reqMailAttach({mailId});
    // The take's answer puts the attachments into the bags and reports them.
    ASSERT_TRUE(pumpUntil([&] { return server_.transcript().count(Kind::Received, "req_mail_reward") == 1; }));
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(p.gold, 5000 + 1000 - 120 + 300);
    EXPECT_EQ(serverBag("common_bag").at(0), plain(0, 17, 8));
    expectClientEqualsLedger();

    // Offline: the connection closes, the player goes on; nothing reaches the server yet.
    proxy()->close();
    ASSERT_TRUE(server_.transcript().waitFor(Kind::Event, "disconnect", 1, testsupport::kPumpLimit));
    const std::size_t receivedBefore = server_.transcript().names(Kind::Received).size();
    p.getPay()->reqPayGold(10, 200);
    p.getMiniGame()->reqMiniGameResult_caidengmi(3);
    Bag* const bag = p.getBag();
    p.getRest()->reqRestShougouSell(40, bag->spendMaterial(bag->getCommonBagItemByTypeAndId(1, 18), 4));
    p.getBag()->sortCommonBagList();
    EXPECT_EQ(proxy()->offlineQueueSize(), 4u);
    EXPECT_EQ(p.gouyu, 300 - 50 + 60 - 10);  // the cost is off at once, the gains wait for the answers

    // Reconnect and log in: the offline requests follow the login, in the order they were made.
    ASSERT_TRUE(proxy()->connect());
    logIn();
    ASSERT_TRUE(pumpUntil([] { return proxy()->isOnline() && proxy()->offlineQueueSize() == 0; }));
    ASSERT_TRUE(allAnswered());
    // (Raised gold and daibi balances send the achievement counters afterwards.)
    std::vector<std::string> received = server_.transcript().names(Kind::Received);
    received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(receivedBefore));
    ASSERT_GE(received.size(), 5u);
    received.resize(5);
    EXPECT_EQ(received, (std::vector<std::string>{"req_login_server", "req_pay_gold", "req_minigame_result_caidengmi",
                                                  "req_rest_shougou_sell", "req_ptbag_sort"}));
    EXPECT_EQ(p.gold, 5000 + 1000 - 120 + 300 + 200 + 40);
    EXPECT_EQ(p.daibi, 110);
    EXPECT_EQ(serverBag("common_bag").count(2), 0u);  // the sold stack is gone, and the bag renumbered
    expectClientEqualsLedger();
    EXPECT_TRUE(boxes_.empty());
}

// Committed rewards on a nearly full bag: every path grants what fits (the currencies always),
// tells the player the rest, and leaves the client's balances and bags equal to the ledger's.
class ServicesOnANearlyFullBag : public ServicesAgainstTheServer {
protected:
    // Common bag: slots 1 and 149 free (0 and 2 hold the stacks of 17 and 18); star-item bag: two
    // slots free.
    void editLedger(testserver::PlayerState& state) override {
        for (int index = 3; index < logic::kBagSlots - 1; ++index) {
            state.setBagItem("common_bag", index, std::to_string(index) + "|0|1001|1|0|0|||");
        }
        for (int index = 0; index < logic::kBagSlots - 2; ++index) {
            state.setBagItem("star_bag", index, std::to_string(index) + "|4|101|1|0|0|||");
        }
    }

    // The player was told exactly once, since the last look, that something was not kept.
    void expectToldOnce() {
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].rfind(std::string(logic::kNotStoredTextId) + ": ", 0), 0u) << boxes_[0];
        boxes_.clear();
    }
};

TEST_F(ServicesOnANearlyFullBag, EveryCommittedGrantKeepsWhatFitsAndAgreesWithTheLedger) {
    Player& p = player();
    Bag* const bag = p.getBag();
    ASSERT_EQ(bag->freeCommonSlots(), 2);
    ASSERT_EQ(bag->freeXingzhouSlots(), 2);
    expectClientEqualsLedger();

    // A part that ends at a rest stop (chapter 1, level 3): its rewards are granted with the
    // settlement; one equipment, two materials and a star item for two free slots.
    Battle& battle = *p.getBattle();
    battle.saveCurrGameChapter(1);
    battle.initGameChapterLevel({0, 2, -1, -1, -1, -1});
    p.nextLevelId = 3;
    p.totalProperty.assign(logic::kHeroPropertyCount, 0.0f);
    engine::sys::queueRandom01({0.0f, 0.0f, 0.99f, 0.99f, 1.0f, 0.95f, 0.5f, 0.5f, 0.34f});
    const play::Settlement settled = play::LevelSettlement(p).showJiesuanLogic();
    ASSERT_TRUE(settled.partRewardsGranted);
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(server_.transcript().count(Kind::Received, "req_battle_main_tongguan"), 1);
    EXPECT_EQ(bag->freeCommonSlots(), 0);
    EXPECT_EQ(bag->freeXingzhouSlots(), 1);
    expectToldOnce();
    expectClientEqualsLedger();

    // A dungeon end: the gold, the stack and one star item are kept; the equipment and the second
    // star item are not.
    const int goldBefore = p.gold;
    p.getBattle()->pendingRewards = {"{0,1001,1}", "{4,101,1}", "{4,111,1}", "{2,500,500}", "{1,17,2}"};
    battle.reqBattleJYEnd();
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(p.gold, goldBefore + 500);
    EXPECT_EQ(p.getBattle()->pendingRewards, (std::vector<std::string>{"{4,101,1}", "{2,500,500}", "{1,17,2}"}));
    EXPECT_EQ(bag->getCommonBagItemByIdx(0)->count, 5);
    expectToldOnce();
    expectClientEqualsLedger();

    // The chapter-clear rewards on the full bag: the gold and the stack.
    p.getBattle()->pendingRewards = {"{2,300,300}", "{1,18,1}", "{0,1003,1}"};
    battle.reqBattleMainTongguan();
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(p.gold, goldBefore + 800);
    EXPECT_EQ(bag->getCommonBagItemByIdx(2)->count, 5);
    expectToldOnce();
    expectClientEqualsLedger();

    // A gift code the web service has used up: gold, gouyu, daibi and the stack.
    p.getActivation()->saveGifts({{logic::kItemGold, 0, 40}, {logic::kItemGouyu, 0, 5}, {logic::kItemDaibi, 0, 3},
                                  {logic::kItemEquip, 1001, 1}, {logic::kItemPlain, 17, 1}});
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(p.gold, goldBefore + 840);
    EXPECT_EQ(p.gouyu, 305);
    EXPECT_EQ(p.daibi, 103);
    expectToldOnce();
    expectClientEqualsLedger();

    // A mail whose attachments the server marks taken: the currencies and the stack are kept.
    const int mailId = server_.deliverMail("Gift", "For the hero", "2*0*100,0*1001*1,1*18*2,3*0*7");
    ASSERT_TRUE(pumpUntil([&] { return p.getMail()->findMail(mailId) != nullptr; }));
    p.getMail()->reqMailAttach({mailId});
    ASSERT_TRUE(pumpUntil([&] { return server_.transcript().count(Kind::Received, "req_mail_reward") == 1; }));
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(p.getMail()->findMail(mailId)->status, 2);
    EXPECT_EQ(p.gold, goldBefore + 940);
    EXPECT_EQ(p.gouyu, 312);
    EXPECT_EQ(bag->getCommonBagItemByIdx(2)->count, 7);
    expectToldOnce();
    expectClientEqualsLedger();

    // A tutorial grant, which marks its item done for good.
    logic::BagGrant guide;
    bag->grantWhatFits({{logic::kItemGold, 0, 200}, {logic::kItemPlain, 5, 3}, {logic::kItemStar, 121, 1}}, guide);
    p.reqBasecfgPrepareItems(5, true, guide.gouyu, guide.gold, guide.daibi, guide.commonChanges, guide.starChanges);
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(p.gold, goldBefore + 1140);
    expectToldOnce();
    expectClientEqualsLedger();

    // Two amounts at the int range: the client's sum stops there; the server refuses the gain,
    // and both keep the balance they had.
    EXPECT_EQ(p.getActivation()->saveGifts({{logic::kItemGold, 0, INT_MAX}, {logic::kItemGold, 0, INT_MAX}}).gold, INT_MAX);
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(p.gold, goldBefore + 1140);
    expectClientEqualsLedger();
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
