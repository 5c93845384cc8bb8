// The local game server's answers through the real client: the answer rule over field names
// (costs, gains, balances, bag changes, refusals), strict decoding, and the scripted misbehaviour
// the client must survive (forced results, delays, silence, merged answers, pushes, drops).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Director.h"
#include "Engine/Scheduler.h"
#include "Net/LoginSignature.h"
#include "Net/Messages.h"
#include "Net/NetUiHooks.h"
#include "Net/SocketProxy.h"
#include "TestServer/GameServer.h"

namespace {

using namespace std::chrono_literals;
using Kind = testserver::TranscriptEntry::Kind;

class QuietHooks : public net::NetUiHooks {
public:
    void showNetTips() override { ++netTips; }
    int netTips = 0;
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        hooks_ = std::make_shared<QuietHooks>();
        net::setNetUiHooks(hooks_);
        server_.tokens()->remember("10001", "tok");
        ASSERT_TRUE(server_.start());
        proxy()->setEndpointSource([this]() -> std::optional<SocketProxy::ServerEndpoint> {
            return SocketProxy::ServerEndpoint{"127.0.0.1", server_.port(), 200};
        });
        proxy()->setDispatchFunction([this](INetPacket& message) {
            names_.push_back(message.PacketName());
            if (auto* answer = dynamic_cast<ack_equip_strengthen*>(&message)) strengthen_.push_back(*answer);
            if (auto* login = dynamic_cast<ack_login_server*>(&message); login != nullptr && login->result == 0) {
                proxy()->setOnline(true);
                proxy()->reSend();
            }
            return true;
        });
        ASSERT_TRUE(proxy()->run());
        req_login_server login;
        login.user_id = "10001";
        login.login_sign = net::loginSignature("tok", "10001");
        proxy()->sendPacket(&login, false);
        ASSERT_TRUE(pumpUntil([&] { return proxy()->isOnline(); }));
        names_.clear();
    }
    void TearDown() override {
        SocketProxy::destroyInstance();
        server_.stop();
        net::setNetUiHooks(nullptr);
    }
    static SocketProxy* proxy() { return SocketProxy::instance(); }
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Director::getInstance()->getScheduler()->update(1.f / 60);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    ack_equip_strengthen strengthen(int goldCost, int bagIndex, const std::string& item) {
        const std::size_t before = strengthen_.size();
        req_equip_strengthen request;
        request.gold_cost = goldCost;
        request.material.key = -1;
        request.worn_entry.key = -1;
        request.bag_entry.key = bagIndex;
        request.bag_entry.value = item;
        proxy()->sendPacket(&request, false);
        EXPECT_TRUE(pumpUntil([&] { return strengthen_.size() > before; }));
        return strengthen_.empty() ? ack_equip_strengthen{} : strengthen_.back();
    }

    testserver::GameServer server_;
    std::shared_ptr<QuietHooks> hooks_;
    std::vector<std::string> names_;
    std::vector<ack_equip_strengthen> strengthen_;
};

TEST_F(ServerFixture, CostsMoveTheBalanceAndRefusalsChangeNothing) {
    server_.editState([](testserver::PlayerState& state) { state.setBalances(100, 0, 0); });
    struct Case {
        int cost;
        int result;
        int gold;
    };
    for (const Case& c : {Case{30, 0, 70}, Case{-5, 3, 70}, Case{500, 5, 70}, Case{70, 0, 0}}) {
        SCOPED_TRACE(c.cost);
        const ack_equip_strengthen answer = strengthen(c.cost, -1, "");
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(answer.gold, c.gold);
        EXPECT_EQ(server_.state().gold(), c.gold);
    }
}

TEST_F(ServerFixture, BagEntriesChangeTheStoredBagAndLoginInfoShowsIt) {
    strengthen(0, 4, "0|1001|1|0|0|{}|{}|{}|3");
    EXPECT_EQ(server_.state().bagItem("common_bag", 4), "0|1001|1|0|0|{}|{}|{}|3");
    strengthen(0, 4, "");
    EXPECT_EQ(server_.state().bagItem("common_bag", 4), "");
    strengthen(0, 7, "1|2002|5|0|0|{}|{}|{}|0");
    std::unique_ptr<ack_login_info> info;
    proxy()->setDispatchFunction([&](INetPacket& message) {
        if (auto* answer = dynamic_cast<ack_login_info*>(&message)) info = std::make_unique<ack_login_info>(*answer);
        return true;
    });
    req_login_info ask;
    proxy()->sendPacket(&ask, false);
    ASSERT_TRUE(pumpUntil([&] { return info != nullptr; }));
    ASSERT_EQ(info->common_bag.size(), 1u);
    EXPECT_EQ(info->common_bag[0].key, 7);
}

TEST_F(ServerFixture, GainsComeFromTheServerWithinItsLimit) {
    server_.editState([](testserver::PlayerState& state) { state.setBalances(0, 0, 10); });
    std::vector<int> daibi;
    proxy()->setDispatchFunction([&](INetPacket& message) {
        if (auto* answer = dynamic_cast<ack_minigame_result_jiushen*>(&message)) daibi.push_back(answer->result == 0 ? answer->daibi : -1);
        return true;
    });
    for (const int reward : {5, 2000000, -1}) {
        req_minigame_result_jiushen request;
        request.reward = reward;
        proxy()->sendPacket(&request, false);
    }
    ASSERT_TRUE(pumpUntil([&] { return daibi.size() == 3; }));
    EXPECT_EQ(daibi, (std::vector<int>{15, -1, -1}));
}

TEST_F(ServerFixture, ScriptedResultDelaySilenceAndMergedAnswers) {
    server_.setResult("req_equip_strengthen", 9);
    EXPECT_EQ(strengthen(1, -1, "").result, 9);
    server_.resetMisbehaviour();

    server_.setSilent("req_equip_strengthen", true);
    req_equip_strengthen quiet;
    proxy()->sendPacket(&quiet, false);
    ASSERT_TRUE(server_.transcript().waitFor(Kind::Received, "req_equip_strengthen", 2, 2s));
    server_.setSilent("req_equip_strengthen", false);

    // Two answers merged into one write, the first delayed: both arrive, in order.
    server_.setMergeAnswers(2);
    server_.setDelay("req_equip_strengthen", 20ms);
    const std::size_t before = strengthen_.size();
    req_equip_strengthen first;
    first.gold_cost = 1;
    req_equip_strengthen second;
    second.gold_cost = 2;
    proxy()->sendPacket(&first, false);
    proxy()->sendPacket(&second, false);
    ASSERT_TRUE(pumpUntil([&] { return strengthen_.size() == before + 2; }));
    EXPECT_EQ(strengthen_[before + 1].gold, strengthen_[before].gold - 2);
}

TEST_F(ServerFixture, PushesReachTheClientAndAHeartbeatRequestIsAnswered) {
    for (const char* push : {"notify_refresh", "notify_new_mail", "notify_pay_result", "notify_disconnect_tip",
                             "notify_heartbeat", "req_heartbeat"}) {
        ASSERT_TRUE(server_.push(push));
    }
    ASSERT_TRUE(pumpUntil([&] { return names_.size() == 6; }));
    EXPECT_EQ(names_, (std::vector<std::string>{"notify_refresh", "notify_new_mail", "notify_pay_result",
                                                "notify_disconnect_tip", "notify_heartbeat", "req_heartbeat"}));
    ack_heartbeat beat;
    proxy()->sendPacket(&beat, false);
    ASSERT_TRUE(server_.transcript().waitFor(Kind::Received, "ack_heartbeat", 1, 2s));
}

TEST_F(ServerFixture, ScriptedDropClosesAndTheNewConnectionMustLogInAgain) {
    server_.dropOn("req_rank");
    req_rank rank;
    proxy()->sendPacket(&rank, false);
    ASSERT_TRUE(pumpUntil([&] { return hooks_->netTips == 1; }));
    EXPECT_FALSE(proxy()->isConnected());
    ASSERT_TRUE(proxy()->connect());
    ASSERT_TRUE(server_.transcript().waitFor(Kind::Event, "connect", 2, 2s));
    // Not logged in on the new connection: refused with 1.
    EXPECT_EQ(strengthen(1, -1, "").result, 1);
}

}  // namespace
