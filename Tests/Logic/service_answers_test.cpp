// The balance table of the battle, role, rest-stop, pet, mini-game and achievement answers: with
// every balance at 100, an answer carrying 150 (and 153, 156 for the other currencies, so a field
// applied to the wrong balance shows) raises only the balances it sets, an answer carrying 60
// lowers every balance it names, a refused answer changes nothing, and each applied answer posts
// the currency refresh once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Logic/Achieve.h"
#include "ServiceFixture.h"

namespace {

// The server's values of one answer: a different one per currency, so an answer applied to the
// wrong balance is caught.
struct Values {
    int gold;
    int gouyu;
    int daibi;
};

// Per currency: 'S' set, 'L' lowered only, '-' untouched.
struct AnswerCase {
    const char* name;
    // Builds a new message for each round from the round's values and result code, so no state
    // carries over from one delivery to the next.
    std::function<std::unique_ptr<INetPacket>(const Values& values, int result)> make;
    // The three rule letters must agree with the member pointers given to answer(): a balance
    // whose pointer is null has to be '-', since the message then carries no value for it.
    char gold;
    char gouyu;
    char daibi;
};

// An answer with its gold, gouyu and daibi fields (null: the answer has none) set from the values.
template <class T>
std::function<std::unique_ptr<INetPacket>(const Values&, int)> answer(std::int32_t T::*gold, std::int32_t T::*gouyu,
                                                                      std::int32_t T::*daibi) {
    // The member pointers are captured by value because the returned function outlives this call:
    // it is stored in the table and run later by the test.
    return [gold, gouyu, daibi](const Values& values, int result) {
        auto message = std::make_unique<T>();
        message->result = result;
        for (const auto& [field, value] :
             {std::pair{gold, values.gold}, std::pair{gouyu, values.gouyu}, std::pair{daibi, values.daibi}}) {
            // A null pointer to member marks a balance this answer does not carry. It must be
            // skipped, as applying it to the message would be undefined behaviour.
            if (field != nullptr) {
                (*message).*field = value;
            }
        }
        // The pointer to the concrete answer converts to the packet base type here, so the table
        // can hold answers of unrelated types behind one signature.
        return message;
    };
}

// Gives the balance a case should end with. From 100, 'S' with 150 gives 150, 'L' with 153 stays
// at 100, 'L' with 63 gives 63, and '-' gives 100 for either value.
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

// One row per answer type: its name for failure messages, its builder, then the rules for gold,
// gouyu and daibi in that order. T is named explicitly in each row because it could not be deduced
// from null pointers alone. A new answer that changes a balance needs its own row to be covered.
const AnswerCase kCases[] = {
    {"ack_battle_main_end", answer<ack_battle_main_end>(&ack_battle_main_end::gold, nullptr, nullptr), 'S', '-', '-'},
    {"ack_battle_main_tongguan", answer<ack_battle_main_tongguan>(&ack_battle_main_tongguan::gold, nullptr, nullptr),
     'S', '-', '-'},
    {"ack_battle_jy_end", answer<ack_battle_jy_end>(&ack_battle_jy_end::gold, nullptr, nullptr), 'S', '-', '-'},
    {"ack_battle_xz_end", answer<ack_battle_xz_end>(&ack_battle_xz_end::gold, nullptr, nullptr), 'S', '-', '-'},
    {"ack_battle_wd_end", answer<ack_battle_wd_end>(&ack_battle_wd_end::gold, nullptr, nullptr), 'S', '-', '-'},
    {"ack_battle_zy_end", answer<ack_battle_zy_end>(&ack_battle_zy_end::gold, &ack_battle_zy_end::gouyu, nullptr), 'S',
     'L', '-'},
    {"ack_battle_zy_sweep",
     answer<ack_battle_zy_sweep>(&ack_battle_zy_sweep::gold, &ack_battle_zy_sweep::gouyu, nullptr), 'S', 'L', '-'},
    {"ack_battle_main_reset",
     answer<ack_battle_main_reset>(&ack_battle_main_reset::gold, &ack_battle_main_reset::gouyu,
                                   &ack_battle_main_reset::daibi),
     'L', 'L', 'L'},
    {"ack_battle_jy_reset", answer<ack_battle_jy_reset>(nullptr, &ack_battle_jy_reset::gouyu, nullptr), '-', 'L', '-'},
    {"ack_battle_xz_sweepend", answer<ack_battle_xz_sweepend>(nullptr, &ack_battle_xz_sweepend::gouyu, nullptr), '-',
     'L', '-'},
    {"ack_role_attr_reset", answer<ack_role_attr_reset>(nullptr, &ack_role_attr_reset::gouyu, nullptr), '-', 'S', '-'},
    {"ack_role_battle_fuhuo", answer<ack_role_battle_fuhuo>(nullptr, &ack_role_battle_fuhuo::gouyu, nullptr), '-', 'S',
     '-'},
    {"ack_role_head_unlock",
     answer<ack_role_head_unlock>(&ack_role_head_unlock::gold, &ack_role_head_unlock::gouyu, nullptr), 'L', 'L', '-'},
    {"ack_role_openbox", answer<ack_role_openbox>(&ack_role_openbox::gold, nullptr, nullptr), 'S', '-', '-'},
    {"ack_role_nickname_change", answer<ack_role_nickname_change>(nullptr, &ack_role_nickname_change::gouyu, nullptr),
     '-', 'S', '-'},
    {"ack_achieve_result", answer<ack_achieve_result>(nullptr, &ack_achieve_result::gouyu, nullptr), '-', 'S', '-'},
    {"ack_rest_reward_jiangli",
     answer<ack_rest_reward_jiangli>(&ack_rest_reward_jiangli::gold, &ack_rest_reward_jiangli::gouyu, nullptr), 'S',
     'S', '-'},
    {"ack_rest_liulangzhe_buy", answer<ack_rest_liulangzhe_buy>(&ack_rest_liulangzhe_buy::gold, nullptr, nullptr), 'L',
     '-', '-'},
    {"ack_rest_shougou_sell", answer<ack_rest_shougou_sell>(&ack_rest_shougou_sell::gold, nullptr, nullptr), 'S', '-',
     '-'},
    {"ack_rest_huifu", answer<ack_rest_huifu>(nullptr, nullptr, &ack_rest_huifu::daibi), '-', '-', 'L'},
    {"ack_pet_interaction",
     answer<ack_pet_interaction>(&ack_pet_interaction::gold, &ack_pet_interaction::gouyu, nullptr), 'S', 'S', '-'},
    {"ack_pet_result", answer<ack_pet_result>(&ack_pet_result::gold, &ack_pet_result::gouyu, nullptr), 'S', 'S', '-'},
    {"ack_minigame_result_laojinyu",
     answer<ack_minigame_result_laojinyu>(&ack_minigame_result_laojinyu::gold, &ack_minigame_result_laojinyu::gouyu,
                                          nullptr),
     'S', 'S', '-'},
    {"ack_minigame_result_caidengmi",
     answer<ack_minigame_result_caidengmi>(nullptr, nullptr, &ack_minigame_result_caidengmi::daibi), '-', '-', 'S'},
    {"ack_minigame_result_jiushen",
     answer<ack_minigame_result_jiushen>(nullptr, nullptr, &ack_minigame_result_jiushen::daibi), '-', '-', 'S'},
    {"ack_minigame_start_touhu", answer<ack_minigame_start_touhu>(nullptr, nullptr, &ack_minigame_start_touhu::daibi),
     '-', '-', 'S'},
    {"ack_minigame_result_touhu",
     answer<ack_minigame_result_touhu>(nullptr, nullptr, &ack_minigame_result_touhu::daibi), '-', '-', 'S'},
    {"ack_minigame_start_laojinyu",
     answer<ack_minigame_start_laojinyu>(nullptr, nullptr, &ack_minigame_start_laojinyu::daibi), '-', '-', 'L'},
};

}  // namespace

using ServiceAnswersTest = ServiceFixture;

// Runs each row four times: values above and below the local balance, each once accepted and once
// refused. Both sides are needed, because a lowering rule and a setting rule give the same result
// when the value is below 100.
TEST_F(ServiceAnswersTest, SetOrLowerAboveAndBelowTheLocalBalance) {
    for (const AnswerCase& c : kCases) {
        for (const Values& values : {Values{150, 153, 156}, Values{60, 63, 66}}) {
            for (const int result : {0, 1}) {
                // Each round starts from new singletons, so balances and achievement counts left
                // by the previous answer cannot affect this one. The player has to be fetched
                // after this, not before the loops.
                EntityMgr::destroyInstance();
                // Clears the observers of earlier rounds. It must come before watch(), which would
                // otherwise have its new counter removed again.
                engine::NotificationCenter::getInstance()->reset();
                Player& p = player();
                // 100 lies between the two sets of values, 60 to 66 and 150 to 156, and equals
                // none of them, so a balance that was set can be told from one left alone.
                p.gold = 100;
                p.gouyu = 100;
                p.daibi = 100;
                int* const refreshes = watch("NOTIFY_REFRESHGOLDCOUNT");
                const std::unique_ptr<INetPacket> message = c.make(values, result);
                // A refused answer must still be recognised and dispatched, so this holds for both
                // result codes. A failure here ends the whole test, since the checks below would
                // mean nothing for an answer nobody handled.
                ASSERT_TRUE(logic::dispatchReceived(*message)) << c.name;
                const bool applied = result == 0;
                // The label names the answer, the gold value and the result code, which together
                // identify the round. Without it a failure inside three nested loops could not be
                // traced to its row.
                const std::string where =
                    std::string(c.name) + " " + std::to_string(values.gold) + " result " + std::to_string(result);
                EXPECT_EQ(p.gold, applied ? expected(c.gold, 100, values.gold) : 100) << where;
                EXPECT_EQ(p.gouyu, applied ? expected(c.gouyu, 100, values.gouyu) : 100) << where;
                EXPECT_EQ(p.daibi, applied ? expected(c.daibi, 100, values.daibi) : 100) << where;
                // The refresh is posted once per applied answer, not once per balance:
                // ack_battle_main_reset with three fields counts 1. It is also posted when nothing
                // changed, as for ack_rest_huifu, where a daibi of 156 does not lower 100.
                EXPECT_EQ(*refreshes, applied ? 1 : 0) << where;
            }
        }
    }
}

// A gold or daibi gain counts toward its achievement and sends the refresh; a spend does not.
TEST_F(ServiceAnswersTest, GainsFeedTheirAchievements) {
    // Both balances start at 100 so that the gains differ clearly from the totals the answers
    // carry.
    Player& p = player();
    p.gold = 100;
    p.daibi = 100;
    ack_battle_main_end end;
    end.gold = 130;
    deliver(end);
    // The achievement counts the difference, not the new total: 130 - 100 = 30.
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(4), 30);
    ack_minigame_result_touhu tokens;
    tokens.daibi = 104;
    deliver(tokens);
    // Daibi has its own counter, number 6, which receives 104 - 100 = 4.
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(6), 4);
    // One refresh request for each of the two gains.
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 2);
    ack_minigame_start_laojinyu fee;
    // The fee lowers daibi from 104 to 90. The number of refresh requests has to stay at 2, since
    // a falling balance is not a gain.
    fee.daibi = 90;
    deliver(fee);
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 2);
}
