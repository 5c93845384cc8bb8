#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Logic/Achieve.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/Cook.h"
#include "Logic/Mail.h"
#include "Logic/MessageRegistry.h"
#include "Logic/Pet.h"
#include "LogicFixture.h"
#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"

class HandlersTest : public LogicFixture {
protected:
    template <class T>
    void deliver(T& message) {
        ASSERT_TRUE(logic::dispatchReceived(message)) << message.PacketName();
    }
};

// The client decodes and handles the heartbeat request and every arrival but twenty-nine answers;
// the frame reader decodes exactly the registry's keys and drops the others unread.
TEST_F(HandlersTest, RegistryHandlesTheHeartbeatRequestAndAllButTwentyNineArrivals) {
    const std::set<std::string> dropped = {
        "ack_ptbag_sort", "ack_xzbag_sort", "ack_szbag_sort", "ack_pet_feed", "ack_pet_chat",
        "ack_pet_refresh", "ack_equip_clothing", "ack_equip_xiliansave", "ack_xz_clothing",
        "ack_xz_compose", "ack_skill_fiton", "ack_skill_newunlock", "ack_shenqi_fiton",
        "ack_shenqi_firstfiton", "ack_role_attr_allot", "ack_role_head_change", "ack_role_head_status",
        "ack_role_battle_status", "ack_role_tishengstatus", "ack_task_refurbish", "ack_achieve_refurbish",
        "ack_exchange_zhenbaogebuy", "ack_cooking_fiton", "ack_cooking_upgrade", "ack_battle_main_start",
        "ack_battle_xz_sweepstart", "ack_battle_giveup", "ack_rest_RandomEventRec", "ack_rest_chihou"};
    ASSERT_EQ(dropped.size(), 29u);
    int handled = 0;
    for (const net::MessageInfo& info : net::messageCatalogue()) {
        const std::string name = info.name;
        const bool arrives = info.direction != net::Direction::ToServer;
        const bool expected = name == "req_heartbeat" ||
                              (arrives && info.kind != net::MessageKind::Request && dropped.count(name) == 0);
        EXPECT_EQ(logic::isHandledKey(info.key), expected) << name;
        EXPECT_EQ(hander_recvpacketfun(info.mainId, info.subId) != nullptr, expected) << name;
        const std::unique_ptr<INetPacket> made(create_recvpacket(info.mainId, info.subId));
        EXPECT_EQ(made != nullptr, expected) << name;
        if (made) {
            EXPECT_STREQ(made->PacketName(), info.name);
        }
        handled += expected ? 1 : 0;
    }
    EXPECT_EQ(handled, 73);
    EXPECT_EQ(get_Fun_HanderNetPacket().size(), 73u);
    EXPECT_EQ(create_recvpacket(4, 3), nullptr);
    EXPECT_EQ(hander_recvpacketfun(4, 3), nullptr);

    // ack_equip_strengthen (20, 4) is decoded, ack_equip_clothing (20, 2) dropped unread.
    const auto frameOf = [](INetPacket&& message) {
        std::vector<char> bytes(64);
        ByteArray out(bytes.data(), static_cast<int>(bytes.size()));
        message.build(out);
        bytes.resize(static_cast<std::size_t>(out.writePosition()));
        return bytes;
    };
    ack_equip_strengthen strengthen;
    strengthen.gold = 77;
    const std::vector<char> decoded = frameOf(std::move(strengthen));
    const std::unique_ptr<INetPacket> back = net::decodeReceivedFrame(decoded.data(), decoded.size(), &logic::isHandledKey);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<const ack_equip_strengthen&>(*back).gold, 77);
    const std::vector<char> unread = frameOf(ack_equip_clothing());
    EXPECT_EQ(net::decodeReceivedFrame(unread.data(), unread.size(), &logic::isHandledKey), nullptr);
    EXPECT_EQ(net::decodeReceivedFrame(decoded.data(), decoded.size(), nullptr), nullptr);
}

TEST_F(HandlersTest, FirstRegistrationOfAKeyWins) {
    const int key = net::messageKey(4, 0);
    const HanderNetPacketFun handlerBefore = get_Fun_HanderNetPacket().at(key);
    regit_msg(key, &logic::handleAs<ack_heartbeat, &hander_ack_heartbeat>);
    EXPECT_EQ(get_Fun_HanderNetPacket().at(key), handlerBefore);
}

namespace {
struct Probe {
    int calls = 0;
    int result = 0;
};
Probe probe;
void probeHandler(const ack_equip_clothing& message) {
    ++probe.calls;
    probe.result = message.result;
}

// A message of no catalogue class under the key of a handled one.
struct Impostor final : INetPacket {
    explicit Impostor(std::int32_t key) : INetPacket(key >> 16, key & 0xffff) {}
    const char* PacketName() const override { return "impostor"; }
    std::string tostring() const override { return "impostor{}"; }
};
}  // namespace

// A row's entry hands its handler the message as the row's class, once cast; a message of another
// class (or none) reaches no handler.
TEST_F(HandlersTest, AHandlerRowIsCalledWithItsType) {
    probe = Probe{};
    const HanderNetPacketFun entry = &logic::handleAs<ack_equip_clothing, &probeHandler>;
    ack_equip_clothing mine;
    mine.result = 42;
    entry(&mine, 0);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.result, 42);
    ack_equip_xiliansave other;
    entry(&other, 0);
    entry(nullptr, 0);
    EXPECT_EQ(probe.calls, 1);

    // Every registered row: a stranger under its key changes nothing and sends nothing.
    Player& p = player();
    p.gold = p.gouyu = p.daibi = 100;
    openWindows = {WINDOW_HOME, WINDOW_MAIL, WINDOW_ROLE};
    int* const refreshes = watch("NOTIFY_REFRESHGOLDCOUNT");
    for (const auto& [key, handler] : get_Fun_HanderNetPacket()) {
        Impostor stranger(key);
        handler(&stranger, 0);
        handler(nullptr, 0);
    }
    EXPECT_EQ(p.gold, 100);
    EXPECT_EQ(p.gouyu, 100);
    EXPECT_EQ(p.daibi, 100);
    EXPECT_EQ(*refreshes, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(exitWindows.empty());
    EXPECT_EQ(waitingHidden, 0);

    // The same entry under dispatch: the strengthen answer's balance rule, given another class.
    ack_equip_resolve resolve;
    resolve.gold = 5;
    hander_recvpacketfun(20, 4)(&resolve, 0);
    EXPECT_EQ(p.gold, 100);
}

// The balance rules of a selection of answers: set takes the server's value, lower only a smaller
// one, a non-zero result changes nothing; every applied answer posts the currency refresh.
TEST_F(HandlersTest, CurrencyAnswersSetOrOnlyLower) {
    Player& p = player();
    int* const refreshes = watch("NOTIFY_REFRESHGOLDCOUNT");
    const auto reset = [&p] {
        p.gold = 100;
        p.gouyu = 100;
        p.daibi = 100;
    };

    reset();
    ack_equip_strengthen higher;
    higher.gold = 150;
    deliver(higher);
    EXPECT_EQ(p.gold, 100);
    EXPECT_EQ(*refreshes, 1);
    ack_equip_strengthen lower;
    lower.gold = 60;
    deliver(lower);
    EXPECT_EQ(p.gold, 60);
    EXPECT_EQ(*refreshes, 2);

    reset();
    ack_exchange_daibibuy mixed;
    mixed.gold = 300;
    mixed.gouyu = 200;
    mixed.daibi = 150;
    deliver(mixed);
    EXPECT_EQ(p.gold, 300);
    EXPECT_EQ(p.gouyu, 200);
    EXPECT_EQ(p.daibi, 100);
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 1);  // the gold gain

    reset();
    ack_battle_main_reset spends;
    spends.gouyu = 90;
    spends.gold = 120;
    spends.daibi = 80;
    deliver(spends);
    EXPECT_EQ(p.gouyu, 90);
    EXPECT_EQ(p.gold, 100);
    EXPECT_EQ(p.daibi, 80);

    reset();
    const int before = *refreshes;
    ack_mail_reward refused;
    refused.result = 3;
    refused.gold = 1;
    deliver(refused);
    EXPECT_EQ(p.gold, 100);
    EXPECT_EQ(*refreshes, before);
}

TEST_F(HandlersTest, BoughtGouyuCountsOnlyWhenItRises) {
    Player& p = player();
    p.gouyu = 100;
    ack_pay_gouyu raise;
    raise.gouyu = 150;
    deliver(raise);
    EXPECT_EQ(p.gouyu, 150);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(5), 50);
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 1);
    ack_pay_gouyu drop;
    drop.gouyu = 20;
    deliver(drop);
    EXPECT_EQ(p.gouyu, 20);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(5), 50);
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 1);
}

TEST_F(HandlersTest, PayResultHidesTheWaitingFormAndNamesTheItem) {
    Player& p = player();
    int bought = -1;
    int marker = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        &marker, [&bought](void* object) { bought = *static_cast<int*>(object); }, "NOTIFY_RMBBUY_OK");
    notify_pay_result result;
    result.item_id = "7";
    result.gouyu = 640;
    deliver(result);
    EXPECT_EQ(p.gouyu, 640);
    EXPECT_EQ(bought, 7);
    EXPECT_EQ(waitingHidden, 1);
}

TEST_F(HandlersTest, LoginServerAnswer) {
    player();
    int* const networkOk = watch("NOTIFY_NETWORK_OK");
    ack_login_server refused;
    refused.result = 1;
    deliver(refused);
    EXPECT_FALSE(online);
    EXPECT_EQ(reSends, 0);

    // From the title screen the offline queue goes out first, then the player-data request,
    // which belongs to this connection only.
    std::size_t sentAtReSend = 99;
    logic::netPort().reSend = [&] {
        ++reSends;
        sentAtReSend = sent.size();
    };
    openWindows = {WINDOW_HOME};
    ack_login_server fromHome;
    deliver(fromHome);
    EXPECT_TRUE(online);
    EXPECT_EQ(reSends, 1);
    ASSERT_EQ(sentCount("req_login_info"), 1);
    EXPECT_EQ(sentAtReSend, 0u);
    EXPECT_TRUE(sent.back().dropWhenOffline);
    EXPECT_EQ(*networkOk, 0);

    openWindows.clear();
    ack_login_server reconnect;
    deliver(reconnect);
    EXPECT_EQ(sentCount("req_login_info"), 1);
    EXPECT_EQ(reSends, 2);
    EXPECT_EQ(*networkOk, 1);
}

TEST_F(HandlersTest, HeartbeatDisconnectAndMailNotices) {
    Player& p = player();
    req_heartbeat ask;
    deliver(ask);
    ASSERT_EQ(sentCount("ack_heartbeat"), 1);
    EXPECT_FALSE(sent.back().dropWhenOffline);
    connected = true;
    notify_heartbeat closeNotice;
    deliver(closeNotice);
    EXPECT_EQ(closes, 1);
    notify_disconnect_tip tip;
    tip.text = "anything";
    deliver(tip);
    EXPECT_EQ(exitWindows, (std::vector<std::string>{"Dialog24"}));

    int* const marks = watch("NOTIFY_CHANGETANHAO");
    notify_new_mail first;
    first.mail.id = 9;
    first.mail.title = "first";
    deliver(first);
    notify_new_mail again;
    again.mail.id = 9;
    again.mail.title = "second";
    deliver(again);
    EXPECT_EQ(p.getMail()->mails.at(9).title, "first");
    EXPECT_EQ(*marks, 2);
}

// The one-second timer on a fixed clock against a fake connection.
TEST_F(HandlersTest, HeartbeatTable) {
    Player& p = player();
    connected = false;
    runSeconds(100);  // offline: the mark follows the clock
    EXPECT_EQ(sentCount("req_heartbeat"), 0);
    connected = true;
    runSeconds(20);
    EXPECT_EQ(sentCount("req_heartbeat"), 0);
    EXPECT_EQ(closes, 0);
    runSeconds(1);  // 21 s of silence
    ASSERT_EQ(sentCount("req_heartbeat"), 1);
    EXPECT_TRUE(sent.back().dropWhenOffline);
    EXPECT_FALSE(p.heartbeatAnswered);
    runSeconds(20);
    EXPECT_EQ(closes, 0);
    runSeconds(1);  // no answer for 21 s more
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sentCount("req_heartbeat"), 1);

    // Traffic every 5 s: never a heartbeat.
    connected = true;
    p.resetHeartBeat();
    for (int i = 0; i < 12; ++i) {
        runSeconds(5);
        ack_heartbeat traffic;
        logic::dispatchReceived(traffic);
        p.resetHeartBeat();  // what the proxy does after a handled message
    }
    EXPECT_EQ(sentCount("req_heartbeat"), 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(HandlersTest, ExchangeHintAtTheThreeHourMark) {
    Player& p = player();
    p.getBattle()->initGameChapterLevel({0, 10, 10});  // NPC 9 needs chapter 1 level 6
    p.saveJiaoyisuoRefreshTime(static_cast<int>(kStartTime));
    runSeconds(1);  // hint vector still empty: nothing happens
    EXPECT_TRUE(p.hintFlags.empty());
    p.hintFlags.assign(10, 0);
    engine::sys::setFixedTime(kStartTime + 10799);
    p.refreshJiaoyisuoTishengStatus();
    EXPECT_EQ(p.hintFlags[5], 0);
    int* const tips = watch("NOTIFY_REFRESHTISHENGTIPS");
    engine::sys::setFixedTime(kStartTime + 10800);
    p.refreshJiaoyisuoTishengStatus();
    EXPECT_EQ(p.hintFlags[5], 1);
    EXPECT_EQ(*tips, 1);
    EXPECT_TRUE(p.isUnlockNPC(7));
    EXPECT_TRUE(p.isUnlockNPC(9));
}

TEST_F(HandlersTest, TrialAndCookHints) {
    Player& p = player();
    p.getBattle()->initGameChapterLevel({0, 10, 10});
    p.hintFlags.assign(10, 0);
    p.getBattle()->setWDSLCount(9);
    p.refreshTishengStatus();
    EXPECT_EQ(p.hintFlags[8], 1);
    p.getBattle()->setWDSLCount(10);
    p.refreshTishengStatus();
    EXPECT_EQ(p.hintFlags[8], 0);

    // Dish 0 at rank 4 is final: never a cook hint, whatever the bag holds.
    p.level = 99;
    p.getCook()->initCookLevel({4, 4, 4}, {1, 1, 1});
    auto material = std::make_unique<obj_bag_item>();
    material->type = logic::kItemPlain;
    material->id = 6;
    material->count = 99;
    p.getBag()->addBagItem(logic::kBagCommon, std::move(material));
    EXPECT_FALSE(p.getCookTishengStatus());
    p.getCook()->initCookLevel({1, 4, 4}, {1, 1, 1});  // rank 1 star 1 needs 6 x 2
    EXPECT_TRUE(p.getCookTishengStatus());
}

// The pet rule: a pet at home is out; an away pet comes back once its away minutes are used up
// by the time since feeding, and no sooner than 1800 s after its find was last collected.
TEST_F(HandlersTest, PetRuleBringsTheAwayPetBack) {
    struct Case {
        const char* name;
        int state;
        int awayMinutes;
        int minutesSinceFood;
        int secondsSinceCollect;
        bool out;
        int stateAfter;
        int minutesAfter;
        int refreshes;
    };
    const Case cases[] = {
        {"at home", 0, 30, 10, 0, true, 0, 30, 0},
        {"away, collected 1800 s ago", -2, 30, 10, 1800, true, -1, 20, 1},
        {"away, collected 1799 s ago", -2, 30, 10, 1799, false, -2, 30, 0},
        {"away time over", -2, 30, 30, 3600, false, -2, 30, 0},
    };
    Player& p = player();
    const int now = static_cast<int>(kStartTime);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        p.getPet()->petAwayOverLatch = false;
        p.savePetStopTime(0);
        p.savePetToStopTime(0);
        p.getPet()->petOutputKind = c.state;
        p.getPet()->petFood = c.awayMinutes;
        p.savePetFoodTime(now - c.minutesSinceFood * 60);
        p.savePetClickAchieveTime(now - c.secondsSinceCollect);
        EXPECT_EQ(p.getPetSystemIsHaveOut(), c.out);
        EXPECT_EQ(p.getPet()->petOutputKind, c.stateAfter);
        EXPECT_EQ(p.getPet()->petFood, c.minutesAfter);
        EXPECT_EQ(sentCount("req_pet_refresh"), c.refreshes);
    }
    // The last case ran out of away time: the stop time is kept and the latch holds from now on.
    EXPECT_EQ(p.getPetStopTime(), now);
    EXPECT_TRUE(p.getPet()->petAwayOverLatch);
    p.savePetClickAchieveTime(now - 7200);
    p.savePetFoodTime(now);
    EXPECT_FALSE(p.getPetSystemIsHaveOut());

    // Hint 1 follows the rule only once the pet's NPC is unlocked (chapter 2, level 1).
    p.hintFlags.assign(10, 0);
    p.getPet()->petOutputKind = 0;
    int* const tips = watch("NOTIFY_REFRESHTISHENGTIPS");
    p.refreshPetSystemTip();
    EXPECT_EQ(p.hintFlags[1], 0);
    EXPECT_EQ(*tips, 0);
    p.getBattle()->initGameChapterLevel({0, 10, 1});
    p.refreshPetSystemTip();
    EXPECT_EQ(p.hintFlags[1], 1);
    EXPECT_EQ(*tips, 1);
}

// The artifact hint: the first artifact's upgrade row (rank x 10 + level) names the gold and, for
// an upgrade (level below 10), the upgrade material, for a breakthrough the breakthrough one.
TEST_F(HandlersTest, ArtifactHintNeedsTheGoldAndTheRightMaterial) {
    struct Case {
        const char* name;
        int rank;
        int level;
        int gold;
        int itemId;
        int count;
        bool hint;
    };
    // Artifact 0: upgrade material 13, breakthrough material 14; row 11 costs 5500 gold and 22
    // of 13, row 20 costs 10000 gold and 2 of 14.
    const Case cases[] = {
        {"upgrade paid", 1, 1, 5500, 13, 22, true},
        {"one gold short", 1, 1, 5499, 13, 22, false},
        {"one material short", 1, 1, 5500, 13, 21, false},
        {"breakthrough material for an upgrade", 1, 1, 5500, 14, 22, false},
        {"breakthrough paid", 1, 10, 10000, 14, 2, true},
        {"upgrade material for a breakthrough", 1, 10, 10000, 13, 40, false},
    };
    Player& p = player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.getBag()->removeCommonBag();
        auto material = std::make_unique<obj_bag_item>();
        material->type = logic::kItemPlain;
        material->id = c.itemId;
        material->count = c.count;
        p.getBag()->addBagItem(logic::kBagCommon, std::move(material));
        p.shenqiStages = {c.rank};
        p.shenqiStars = {c.level};
        p.gold = c.gold;
        EXPECT_EQ(p.getShenqiTishengStatus(), c.hint);
    }
}
