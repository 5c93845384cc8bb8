// The balance table of the battle, role, rest-stop, pet, mini-game and achievement answers: with
// every balance at 100, an answer carrying 150 raises only the balances it sets, an answer carrying
// 60 lowers every balance it names, a refused answer changes nothing, and each applied answer posts
// the currency refresh once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ServiceFixture.h"

namespace {

// Per currency: 'S' set, 'L' lowered only, '-' untouched.
struct AnswerCase {
    const char* name;
    std::function<std::unique_ptr<INetPacket>(int value, int result)> make;
    char gold;
    char gouyu;
    char daibi;
};

template <class T>
std::function<std::unique_ptr<INetPacket>(int, int)> answer(std::initializer_list<std::int32_t T::*> fields) {
    const std::vector<std::int32_t T::*> list(fields);
    return [list](int value, int result) {
        auto message = std::make_unique<T>();
        message->result = result;
        for (std::int32_t T::*field : list) {
            (*message).*field = value;
        }
        return message;
    };
}

int expected(char rule, int before, int value) {
    switch (rule) {
        case 'S':
            return value;
        case 'L':
            return value < before ? value : before;
        default:
            return before;
    }
}

const AnswerCase kCases[] = {
    {"ack_battle_main_end", answer<ack_battle_main_end>({&ack_battle_main_end::gold}), 'S', '-', '-'},
    {"ack_battle_main_tongguan", answer<ack_battle_main_tongguan>({&ack_battle_main_tongguan::gold}), 'S', '-', '-'},
    {"ack_battle_jy_end", answer<ack_battle_jy_end>({&ack_battle_jy_end::gold}), 'S', '-', '-'},
    {"ack_battle_xz_end", answer<ack_battle_xz_end>({&ack_battle_xz_end::gold}), 'S', '-', '-'},
    {"ack_battle_wd_end", answer<ack_battle_wd_end>({&ack_battle_wd_end::gold}), 'S', '-', '-'},
    {"ack_battle_zy_end", answer<ack_battle_zy_end>({&ack_battle_zy_end::gouyu, &ack_battle_zy_end::gold}), 'S', 'L',
     '-'},
    {"ack_battle_zy_sweep", answer<ack_battle_zy_sweep>({&ack_battle_zy_sweep::gouyu, &ack_battle_zy_sweep::gold}),
     'S', 'L', '-'},
    {"ack_battle_main_reset",
     answer<ack_battle_main_reset>(
         {&ack_battle_main_reset::gouyu, &ack_battle_main_reset::gold, &ack_battle_main_reset::daibi}),
     'L', 'L', 'L'},
    {"ack_battle_jy_reset", answer<ack_battle_jy_reset>({&ack_battle_jy_reset::gouyu}), '-', 'L', '-'},
    {"ack_battle_xz_sweepend", answer<ack_battle_xz_sweepend>({&ack_battle_xz_sweepend::gouyu}), '-', 'L', '-'},
    {"ack_role_attr_reset", answer<ack_role_attr_reset>({&ack_role_attr_reset::gouyu}), '-', 'S', '-'},
    {"ack_role_battle_fuhuo", answer<ack_role_battle_fuhuo>({&ack_role_battle_fuhuo::gouyu}), '-', 'S', '-'},
    {"ack_role_head_unlock", answer<ack_role_head_unlock>({&ack_role_head_unlock::gold, &ack_role_head_unlock::gouyu}),
     'L', 'L', '-'},
    {"ack_role_openbox", answer<ack_role_openbox>({&ack_role_openbox::gold}), 'S', '-', '-'},
    {"ack_role_nickname_change", answer<ack_role_nickname_change>({&ack_role_nickname_change::gouyu}), '-', 'S', '-'},
    {"ack_achieve_result", answer<ack_achieve_result>({&ack_achieve_result::gouyu}), '-', 'S', '-'},
    {"ack_rest_reward_jiangli",
     answer<ack_rest_reward_jiangli>({&ack_rest_reward_jiangli::gouyu, &ack_rest_reward_jiangli::gold}), 'S', 'S', '-'},
    {"ack_rest_liulangzhe_buy", answer<ack_rest_liulangzhe_buy>({&ack_rest_liulangzhe_buy::gold}), 'L', '-', '-'},
    {"ack_rest_shougou_sell", answer<ack_rest_shougou_sell>({&ack_rest_shougou_sell::gold}), 'S', '-', '-'},
    {"ack_rest_huifu", answer<ack_rest_huifu>({&ack_rest_huifu::daibi}), '-', '-', 'L'},
    {"ack_pet_interaction", answer<ack_pet_interaction>({&ack_pet_interaction::gouyu, &ack_pet_interaction::gold}),
     'S', 'S', '-'},
    {"ack_pet_result", answer<ack_pet_result>({&ack_pet_result::gouyu, &ack_pet_result::gold}), 'S', 'S', '-'},
    {"ack_minigame_result_laojinyu",
     answer<ack_minigame_result_laojinyu>({&ack_minigame_result_laojinyu::gold, &ack_minigame_result_laojinyu::gouyu}),
     'S', 'S', '-'},
    {"ack_minigame_result_caidengmi", answer<ack_minigame_result_caidengmi>({&ack_minigame_result_caidengmi::daibi}),
     '-', '-', 'S'},
    {"ack_minigame_result_jiushen", answer<ack_minigame_result_jiushen>({&ack_minigame_result_jiushen::daibi}), '-',
     '-', 'S'},
    {"ack_minigame_start_touhu", answer<ack_minigame_start_touhu>({&ack_minigame_start_touhu::daibi}), '-', '-', 'S'},
    {"ack_minigame_result_touhu", answer<ack_minigame_result_touhu>({&ack_minigame_result_touhu::daibi}), '-', '-',
     'S'},
    {"ack_minigame_start_laojinyu", answer<ack_minigame_start_laojinyu>({&ack_minigame_start_laojinyu::daibi}), '-',
     '-', 'L'},
};

}  // namespace

using ServiceAnswersTest = ServiceFixture;

TEST_F(ServiceAnswersTest, SetOrLowerAboveAndBelowTheLocalBalance) {
    for (const AnswerCase& c : kCases) {
        for (const int value : {150, 60}) {
            for (const int result : {0, 1}) {
                EntityMgr::destroyInstance();
                engine::NotificationCenter::getInstance()->reset();
                Player& p = player();
                p.gold = 100;
                p.gouyu = 100;
                p.daibi = 100;
                int* const refreshes = watch("NOTIFY_REFRESHGOLDCOUNT");
                const std::unique_ptr<INetPacket> message = c.make(value, result);
                ASSERT_TRUE(logic::dispatchReceived(*message)) << c.name;
                const bool applied = result == 0;
                const std::string where = std::string(c.name) + " " + std::to_string(value) + " result " +
                                          std::to_string(result);
                EXPECT_EQ(p.gold, applied ? expected(c.gold, 100, value) : 100) << where;
                EXPECT_EQ(p.gouyu, applied ? expected(c.gouyu, 100, value) : 100) << where;
                EXPECT_EQ(p.daibi, applied ? expected(c.daibi, 100, value) : 100) << where;
                EXPECT_EQ(*refreshes, applied ? 1 : 0) << where;
            }
        }
    }
}

// A gold or daibi gain counts toward its achievement and sends the refresh; a spend does not.
TEST_F(ServiceAnswersTest, GainsFeedTheirAchievements) {
    Player& p = player();
    p.gold = 100;
    p.daibi = 100;
    ack_battle_main_end end;
    end.gold = 130;
    deliver(end);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(4), 30);
    ack_minigame_result_touhu tokens;
    tokens.daibi = 104;
    deliver(tokens);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(6), 4);
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 2);
    ack_minigame_start_laojinyu fee;
    fee.daibi = 90;
    deliver(fee);
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 2);
}
