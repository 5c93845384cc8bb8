// The local game server's answers: the answer rule over the field-role table (costs, gains,
// balances, bag changes applied removals first, whole bags, stored fields, refusals that change
// nothing), the mailbox, rankings and pay orders, an answer for every request of the catalogue;
// then through the real client: strict decoding, the transcript, and the scripted misbehaviour the
// client must survive (forced results, delays, silence, merged answers, pushes, drops).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Director.h"
#include "Engine/Scheduler.h"
#include "Engine/support/FramePump.h"
#include "Engine/support/ServiceTestSupport.h"
#include "Logic/MessageRegistry.h"
#include "Net/LoginSignature.h"
#include "Net/Messages.h"
#include "Net/NetUiHooks.h"
#include "Net/SocketProxy.h"
#include "TestServer/CommandLine.h"
#include "TestServer/FieldRoles.h"
#include "TestServer/GameServer.h"
#include "TestServer/SpecialAnswers.h"

namespace {

using namespace std::chrono_literals;
using Kind = testserver::TranscriptEntry::Kind;
using testserver::PlayerState;
using testserver::WireBody;
using testserver::WireValue;

// --- the rule, applied straight to a state ---

WireBody request(const char* name) { return WireBody(*net::findMessageByName(name)); }

// The new entry is built from the record layout that the field itself carries, so the prototype
// must be a record or a list of records; its `record` pointer is dereferenced unchecked. Values
// are filled by position: the first member is the slot number, the second the item string.
WireValue bagEntry(const WireValue& prototype, std::int64_t index, const std::string& item) {
    WireValue entry = testserver::emptyRecord(*prototype.record);
    entry.items[0].number = index;
    entry.items[1].text = item;
    return entry;
}

// For fields that hold one entry. The field's current value serves as the prototype and is then
// overwritten, which works because `bagEntry` returns a finished copy before the assignment. The
// field must exist in the message, since the result of `find` is not checked.
void setEntry(WireBody& body, const char* field, std::int64_t index, const std::string& item) {
    WireValue& value = *body.find(field);
    value = bagEntry(value, index, item);
}

// For fields that hold a list of entries. It appends without looking at what is there, so calling
// it twice with one index gives a repeated slot, which the sort test below relies on.
void addEntry(WireBody& body, const char* field, std::int64_t index, const std::string& item) {
    WireValue& list = *body.find(field);
    list.items.push_back(bagEntry(list, index, item));
}

// Gives the nine-field text form of an item: `item(3, 1, 17, 2)` becomes `3|1|17|2|0|0|{}|{}|{}`.
// The first field repeats the slot, so an item that moves to another slot needs a new string.
std::string item(int index, int type, int id, int count) {
    return std::to_string(index) + "|" + std::to_string(type) + "|" + std::to_string(id) + "|" +
           std::to_string(count) + "|0|0|{}|{}|{}";
}

// Runs one request against the state without any network. A missing reply fails the test but does
// not stop it, because ASSERT cannot be used in a function that returns a value; the empty body
// returned then makes later reads fall back to their defaults instead of dereferencing an empty
// optional.
WireBody answer(const WireBody& ask, PlayerState& state, std::optional<std::int32_t> forced = std::nullopt) {
    const std::optional<WireBody> reply = testserver::answerRequest(ask, state, {}, forced);
    EXPECT_TRUE(reply.has_value());
    return reply ? *reply : WireBody(ask.info());
}

// Arguments come in the order gold, gouyu, daibi, as in `setBalances`.
PlayerState stateWith(std::int64_t gold, std::int64_t gouyu, std::int64_t daibi) {
    PlayerState state;
    state.setBalances(gold, gouyu, daibi);
    return state;
}

// Each case gets its own state of 100 gold, 50 gouyu and 20 daibi, so the expected balances can be
// worked out from the row alone and the order of the rows does not matter.
TEST(AnswerRule, BalancesFollowCostsAndGainsAndEveryRefusalChangesNothing) {
    struct Case {
        const char* what;
        const char* request;
        std::function<void(WireBody&)> fill;
        std::int32_t result;
        std::int64_t gold, gouyu, daibi;
    };
    // A well-formed string, so the rows using it are refused for the index they file it under and
    // not for its form. The lambdas capture it by reference, so it must outlive the table.
    const std::string good = item(3, 1, 17, 2);
    // The refusals expected here are 3 for a negative amount, 4 for a gain over the limit, 5 for a
    // cost the balance cannot cover and 6 for a bad bag entry. Costs are tested on both sides of
    // the edge: 100 of 100 gold is accepted, 101 is refused. The rows with result 6 also ask for 5
    // gold; gold staying at 100 shows that a bad entry cancels the whole request, not just its own
    // part.
    const std::vector<Case> cases = {
        {"cost", "req_equip_strengthen", [](WireBody& b) { b.setInt("gold_cost", 30); }, 0, 70, 50, 20},
        {"whole balance", "req_equip_strengthen", [](WireBody& b) { b.setInt("gold_cost", 100); }, 0, 0, 50, 20},
        {"three costs", "req_exchange_heishibuy",
         [](WireBody& b) { b.setInt("gold_cost", 1); b.setInt("gouyu_cost", 2); b.setInt("daibi_cost", 3); }, 0, 99, 48, 17},
        {"cost and gains", "req_exchange_daibibuy",
         [](WireBody& b) { b.setInt("daibi_cost", 20); b.setInt("gold_gain", 5); b.setInt("gouyu_gain", 7); }, 0, 105, 57, 0},
        {"challenge price is gouyu", "req_battle_zy_end", [](WireBody& b) { b.setInt("zy_gouyu_cost", 50); }, 0, 100, 0, 20},
        {"bought amount", "req_pay_gold", [](WireBody& b) { b.setInt("gouyu_cost", 10); b.setInt("gold_amount", 900); }, 0, 1000, 40, 20},
        {"mini-game reward is daibi", "req_minigame_result_touhu", [](WireBody& b) { b.setInt("reward", 4); }, 0, 100, 50, 24},
        {"negative cost", "req_equip_strengthen", [](WireBody& b) { b.setInt("gold_cost", -1); }, 3, 100, 50, 20},
        {"negative gain", "req_cooking_result", [](WireBody& b) { b.setInt("gouyu_gain", -1); }, 3, 100, 50, 20},
        {"cost above the balance", "req_equip_strengthen", [](WireBody& b) { b.setInt("gold_cost", 101); }, 5, 100, 50, 20},
        {"a gain does not pay a cost of its currency", "req_exchange_daibibuy",
         [](WireBody& b) { b.setInt("daibi_cost", 21); b.setInt("gold_gain", 5); }, 5, 100, 50, 20},
        {"gain above the limit", "req_battle_main_end", [](WireBody& b) { b.setInt("gold_gain", 1000001); }, 4, 100, 50, 20},
        {"bag index outside the bag", "req_cooking_result",
         [&](WireBody& b) { b.setInt("gold_gain", 5); addEntry(b, "common_changes", 150, good); }, 6, 100, 50, 20},
        {"index -1 with an item", "req_rest_reward_jiangli",
         [&](WireBody& b) { b.setInt("gold_gain", 5); setEntry(b, "item", -1, good); }, 6, 100, 50, 20},
        {"item string of eight fields", "req_rest_reward_jiangli",
         [](WireBody& b) { b.setInt("gold_gain", 5); setEntry(b, "item", 3, "3|1|17|2|0|0|{}|{}"); }, 6, 100, 50, 20},
        {"item with count 0", "req_rest_reward_jiangli",
         [](WireBody& b) { b.setInt("gold_gain", 5); setEntry(b, "item", 3, item(3, 1, 17, 0)); }, 6, 100, 50, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState state = stateWith(100, 50, 20);
        // The stack of 9 differs from the items the rows try to store in slot 3, so a refused
        // request that still wrote to the bag would be noticed below.
        state.setBagItem("common_bag", 3, item(3, 1, 17, 9));
        WireBody ask = request(c.request);
        c.fill(ask);
        const WireBody reply = answer(ask, state);
        EXPECT_EQ(reply.intOr("result", -1), c.result);
        EXPECT_EQ(state.gold(), c.gold);
        EXPECT_EQ(state.gouyu(), c.gouyu);
        EXPECT_EQ(state.daibi(), c.daibi);
        // The answer carries the ledger's balances, whatever the result.
        for (const char* balance : {"gold", "gouyu", "daibi"}) {
            // An answer class need not carry all three balances, so those it lacks are skipped.
            if (reply.find(balance) != nullptr) {
                // The two defaults differ on purpose: if both sides lacked the value, -1 against
                // -2 would still fail rather than compare as equal.
                EXPECT_EQ(reply.intOr(balance, -1), state.loginInfo().intOr(balance, -2));
            }
        }
        if (c.result != 0) {
            EXPECT_EQ(state.bagItem("common_bag", 3), item(3, 1, 17, 9));
        }
    }
}

// The steps share one state, so each one starts from the bags the previous one left; moving or
// removing a step changes what the later ones expect.
TEST(AnswerRule, BagRemovalsComeBeforeAdditionsAndEachFieldNamesItsBag) {
    PlayerState state;
    state.setBagItem("common_bag", 5, item(5, 0, 2001, 1));
    state.setBagItem("worn_equipment", 2, item(2, 0, 2002, 1));
    // Wearing the item of bag slot 5 in slot 2: the old one goes back to slot 5.
    WireBody wear = request("req_equip_clothing");
    // `off_slot` and `on_bag_index` name the slots to be emptied, and the two entries below refill
    // these same slots. If additions were applied first, the removals would wipe the items just
    // placed.
    wear.setInt("off_slot", 2);
    wear.setInt("on_bag_index", 5);
    // The item 2001 leaves bag slot 5 and enters worn slot 2, so its string now begins with 2; the
    // item 2002 makes the opposite move.
    setEntry(wear, "worn_entry", 2, item(2, 0, 2001, 1));
    setEntry(wear, "bag_entry", 5, item(5, 0, 2002, 1));
    wear.setText("total_property", "{1.0,2.0}");
    EXPECT_EQ(answer(wear, state).intOr("result", -1), 0);
    EXPECT_EQ(state.bagItem("worn_equipment", 2), item(2, 0, 2001, 1));
    EXPECT_EQ(state.bagItem("common_bag", 5), item(5, 0, 2002, 1));
    EXPECT_EQ(state.loginInfo().textOr("total_property", ""), "{1.0,2.0}");

    // The same fields of a star-item request change the star-item bags.
    state.setBagItem("star_bag", 0, item(0, 4, 301, 1));
    WireBody star = request("req_xz_clothing");
    // Here -1 means that no worn item is taken off.
    star.setInt("off_slot", -1);
    star.setInt("on_bag_index", 0);
    setEntry(star, "worn_entry", 1, item(1, 4, 301, 1));
    // An index of -1 with an empty string means no entry at all. The same index with an item is
    // refused with 6, as the table in the first test shows.
    setEntry(star, "bag_entry", -1, "");
    EXPECT_EQ(answer(star, state).intOr("result", -1), 0);
    EXPECT_EQ(state.bagItem("star_bag", 0), "");
    EXPECT_EQ(state.bagItem("worn_star_items", 1), item(1, 4, 301, 1));
    // The star request used field names that mean `common_bag` in the clothing request; slot 5
    // still holding 2002 shows that the message name decides which bag is changed.
    EXPECT_EQ(state.bagItem("common_bag", 5), item(5, 0, 2002, 1));

    // Breaking down: the emptied slot is refilled by a gained stack within the same request.
    WireBody breakDown = request("req_equip_resolve");
    // The gain is put into the request before the removal of the same slot, and the result must
    // still be the gained stack: the kind of change sets the order, not the order of filling.
    addEntry(breakDown, "material_gains", 5, item(5, 1, 40, 3));
    // An empty item string empties the slot it is filed under.
    addEntry(breakDown, "removed", 5, "");
    breakDown.setInt("gold_gain", 10);
    EXPECT_EQ(answer(breakDown, state).intOr("result", -1), 0);
    EXPECT_EQ(state.bagItem("common_bag", 5), item(5, 1, 40, 3));

    // A sort replaces the whole bag; a repeated slot refuses it.
    WireBody sort = request("req_ptbag_sort");
    addEntry(sort, "entries", 0, item(0, 1, 40, 3));
    EXPECT_EQ(answer(sort, state).intOr("result", -1), 0);
    // The stack was in slot 5 before the sort and the request lists only slot 0. One remaining
    // entry shows that slots not listed are dropped, not merged.
    EXPECT_EQ(state.bag("common_bag")->items.size(), 1u);
    EXPECT_EQ(state.bagItem("common_bag", 0), item(0, 1, 40, 3));
    // The request still holds its first entry, so slot 0 now appears twice. The refusal must leave
    // the bag from the accepted sort in place.
    addEntry(sort, "entries", 0, item(0, 1, 41, 1));
    EXPECT_EQ(answer(sort, state).intOr("result", -1), testserver::kResultBadEntry);
    EXPECT_EQ(state.bagItem("common_bag", 0), item(0, 1, 40, 3));

    // Renewed exchange offers replace the stored offers.
    WireBody renew = request("req_exchange_refurbish");
    addEntry(renew, "offers", 0, item(0, 1, 50, 1));
    addEntry(renew, "offers", 1, item(1, 1, 51, 1));
    EXPECT_EQ(answer(renew, state).intOr("result", -1), 0);
    EXPECT_EQ(state.bag("exchange_offers")->items.size(), 2u);
}

TEST(AnswerRule, FieldsTheStateKeepsAreStoredAndTheAnswerCarriesThem) {
    PlayerState state = stateWith(0, 150, 0);
    WireBody rename = request("req_role_nickname_change");
    rename.setInt("gouyu_cost", 100);
    rename.setText("nickname", "Wanderer");
    const WireBody renamed = answer(rename, state);
    EXPECT_EQ(renamed.intOr("gouyu", -1), 50);
    // The request never sets this value; it is the server that marks the name as changed.
    EXPECT_EQ(renamed.intOr("nick_changed", -1), 1);
    EXPECT_EQ(renamed.textOr("nickname", ""), "Wanderer");
    EXPECT_EQ(state.loginInfo().textOr("nickname", ""), "Wanderer");

    WireBody head = request("req_role_head_change");
    head.setInt("head_index", 4);
    answer(head, state);
    // The stored name differs from the request's: `head_index` is kept as `head_icon`.
    EXPECT_EQ(state.loginInfo().intOr("head_icon", -1), 4);

    WireBody progress = request("req_battle_main_end");
    progress.setText("chapter_levels", "{3,1}");
    progress.setInt("current_chapter", 2);
    answer(progress, state, testserver::kResultBalanceTooLow);  // a forced refusal stores nothing
    // The default "-" separates a field that is absent from one that is present but empty, and the
    // second is expected here.
    EXPECT_EQ(state.loginInfo().textOr("chapter_levels", "-"), "");
    // The very same request is sent again without the forced result, so the refusal alone explains
    // why nothing was stored before.
    answer(progress, state);
    EXPECT_EQ(state.loginInfo().textOr("chapter_levels", "-"), "{3,1}");
    EXPECT_EQ(state.loginInfo().intOr("current_chapter", -1), 2);
}

// The rows pair equal field names in different messages: `bag_entry` means `common_bag` for
// `req_equip_strengthen` but `star_bag` for `req_xz_strengthen`, while `material` of that second
// message still means `common_bag`.
TEST(AnswerRule, RoleTableNamesCurrenciesAndBagsByFieldAndPrefix) {
    using testserver::FieldRole;
    struct Case {
        const char* message;
        const char* field;
        FieldRole role;
        const char* target;
    };
    for (const Case& c : {Case{"req_equip_strengthen", "bag_entry", FieldRole::BagChange, "common_bag"},
                          Case{"req_xz_strengthen", "bag_entry", FieldRole::BagChange, "star_bag"},
                          Case{"req_xz_strengthen", "material", FieldRole::BagChange, "common_bag"},
                          Case{"req_xz_compose", "result_entry", FieldRole::BagChange, "star_bag"},
                          Case{"req_equip_recast", "result_entry", FieldRole::BagChange, "common_bag"},
                          Case{"req_xzbag_sort", "entries", FieldRole::BagReplace, "star_bag"},
                          Case{"req_equip_recast", "consumed", FieldRole::Ignored, nullptr},
                          Case{"req_wdsl_reward", "reward_taken", FieldRole::Stored, "wdsl_reward_taken"}}) {
        SCOPED_TRACE(std::string(c.message) + "." + c.field);
        const testserver::RoleRow* row = testserver::roleRowOf(c.message, c.field);
        // The row is dereferenced next, so a missing one must end the test here.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role, c.role);
        // A null target is compared as an empty string, because building a `std::string` from a
        // null pointer is undefined behaviour.
        EXPECT_EQ(row->target == nullptr ? std::string() : row->target, c.target == nullptr ? "" : c.target);
    }
    EXPECT_EQ(testserver::roleRowOf("req_pet_chat", "pet_happiness"), nullptr);  // stored by its own name
    EXPECT_EQ(testserver::roleRowOf("req_rest_huifu", "reward"), nullptr);       // only mini-games reward daibi
}

// Every request of the catalogue that has an answer class is answered with it; an empty request
// is accepted except where it names something the server does not have.
TEST(AnswerRule, EveryRequestOfTheCatalogueIsAnsweredWithItsAnswerClass) {
    // Left empty, these three name no existing mail, player or shop entry, so they must be
    // answered with `kResultUnknown` instead of 0.
    const std::set<std::string> unknownWhenEmpty = {"req_receive_mail", "req_role_info", "req_pay_order"};
    int answered = 0;
    for (const net::MessageInfo& info : net::messageCatalogue()) {
        // Heartbeat and login requests are left out; `rfind` with position 0 tests whether the
        // name starts with `req_login`.
        if (info.kind != net::MessageKind::Request || std::string(info.name) == "req_heartbeat" ||
            std::string(info.name).rfind("req_login", 0) == 0) {
            continue;
        }
        SCOPED_TRACE(info.name);
        // A new state for each message keeps one request's effects out of the next one's result.
        PlayerState state;
        const WireBody ask(info);
        // The desks are asked in turn, and an empty optional means that the request is not theirs.
        // What none of them takes goes to the general rule, which has to answer.
        std::optional<testserver::Reply> reply = testserver::answerMail(ask, state, {}, std::nullopt);
        if (!reply) reply = testserver::answerRank(ask, state, {}, std::nullopt);
        if (!reply) reply = testserver::answerPay(ask, state, {}, true, std::nullopt);
        if (!reply) {
            std::optional<WireBody> generic = testserver::answerRequest(ask, state, {}, std::nullopt);
            ASSERT_TRUE(generic.has_value());
            // The general rule returns a single message; wrapping it as a `Reply` lets the checks
            // below treat both kinds alike.
            reply = testserver::Reply{{*generic}, {}};
        }
        ASSERT_FALSE(reply->messages.empty());
        // `substr(4)` cuts off `req_`, so `req_rank` must be answered by `ack_rank`.
        EXPECT_EQ(reply->messages[0].name(), "ack_" + std::string(info.name).substr(4));
        const std::int32_t expected = unknownWhenEmpty.count(info.name) != 0 ? testserver::kResultUnknown : 0;
        EXPECT_EQ(reply->messages[0].intOr("result", -1), expected);
        ++answered;
    }
    // The fixed count keeps the loop honest: if the filter skipped too much, or the catalogue
    // gained or lost a request, the checks above could all pass while this one fails.
    EXPECT_EQ(answered, 96 - 3);
}

// The steps build on one mailbox: the attachment has to be opened before its contents are
// collected, and the deletion at the end expects both mails to be there still.
TEST(MailDesk, AttachmentsAreTakenOnceAndOnlyTheirCurrenciesCanBeCollected) {
    PlayerState state = stateWith(100, 0, 0);
    // Judging by the amounts collected below, this attachment is worth 300 gold and five items of
    // type 1 and id 17.
    const int gift = state.addMail("Gift", "For you", "2*0*300,1*17*5");
    const int note = state.addMail("Note", "Hello", "");

    const testserver::Reply list = *testserver::answerMail(request("req_mail_list"), state, {}, std::nullopt);
    // This refers into `list`, which is why the reply is kept in a named variable and not read
    // from a temporary.
    const WireValue& mails = *list.messages[0].find("mails");
    ASSERT_EQ(mails.items.size(), 2u);
    EXPECT_EQ(testserver::fieldOf(mails.items[0], "content")->text, "");  // texts travel one by one

    WireBody read = request("req_receive_mail");
    read.setInt("mail_id", gift);
    EXPECT_EQ(testserver::answerMail(read, state, {}, std::nullopt)->messages[0].textOr("content", ""), "For you");
    // Reading the text also changes the stored mail: its status becomes 1.
    EXPECT_EQ(testserver::fieldOf(*state.findMail(gift), "status")->number, 1);

    WireBody open = request("req_open_mail_attachment");
    // One id has an attachment, one has none and one does not exist. The request as a whole is not
    // refused; the answer simply lists the ids that were taken.
    for (const int id : {gift, note, 99}) open.find("mail_ids")->items.push_back(WireValue{net::WireType::Int32, nullptr, id, 0.f, {}, {}});
    // Sends the same request at each call, and each call acts on the state, so the first and
    // second results differ.
    const auto takenIds = [&] {
        std::vector<std::int64_t> ids;
        const testserver::Reply reply = *testserver::answerMail(open, state, {}, std::nullopt);
        for (const WireValue& id : reply.messages[0].find("mail_ids")->items) ids.push_back(id.number);
        return ids;
    };
    EXPECT_EQ(takenIds(), (std::vector<std::int64_t>{gift}));
    EXPECT_EQ(takenIds(), (std::vector<std::int64_t>{}));  // taken once

    WireBody collect = request("req_mail_reward");
    // One gold more than the attachment held. The whole request is refused, so the item sent along
    // with it, which was owed, does not reach the bag either.
    collect.setInt("gold_gain", 301);
    addEntry(collect, "common_changes", 0, item(0, 1, 17, 5));
    EXPECT_EQ(testserver::answerMail(collect, state, {}, std::nullopt)->messages[0].intOr("result", -1),
              testserver::kResultNotOwed);
    EXPECT_EQ(state.bagItem("common_bag", 0), "");
    // Only the amount is corrected; the item entry added above is still in the request. The gold
    // then goes from 100 to 400.
    collect.setInt("gold_gain", 300);
    const WireBody paid = testserver::answerMail(collect, state, {}, std::nullopt)->messages[0];
    EXPECT_EQ(paid.intOr("result", -1), 0);
    EXPECT_EQ(paid.intOr("gold", -1), 400);
    EXPECT_EQ(state.bagItem("common_bag", 0), item(0, 1, 17, 5));
    // Collected once: the same request again is not owed.
    EXPECT_EQ(testserver::answerMail(collect, state, {}, std::nullopt)->messages[0].intOr("result", -1),
              testserver::kResultNotOwed);
    EXPECT_EQ(state.gold(), 400);

    WireBody remove = request("req_delete_mail");
    // Again an unknown id is mixed in: the answer must list only the mail that was really deleted,
    // leaving the other one in the box.
    for (const int id : {note, 99}) remove.find("mail_ids")->items.push_back(WireValue{net::WireType::Int32, nullptr, id, 0.f, {}, {}});
    const testserver::Reply removed = *testserver::answerMail(remove, state, {}, std::nullopt);
    const WireValue& deleted = *removed.messages[0].find("mail_ids");
    ASSERT_EQ(deleted.items.size(), 1u);
    EXPECT_EQ(deleted.items[0].number, note);
    EXPECT_EQ(state.mails().items.size(), 1u);
}

TEST(RankDesk, OwnPlacesFollowTheSavedStateAndProfilesAreFoundById) {
    PlayerState state = stateWith(20000, 0, 0);
    state.loginInfo().setInt("level", 20);
    state.loginInfo().setInt("wdsl_level", 1);
    state.setBagItem("worn_equipment", 0, item(0, 0, 2001, 1));
    // The message is copied out of a temporary reply. A reference would dangle as soon as this
    // statement ends.
    const WireBody ranks = testserver::answerRank(request("req_rank"), state, {}, std::nullopt)->messages[0];
    EXPECT_EQ(ranks.intOr("own_gold_rank", -1), 2);   // behind 48000
    EXPECT_EQ(ranks.intOr("own_grade_rank", -1), 1);  // level 20 leads
    EXPECT_EQ(ranks.find("gold_ranks")->items.size(), 4u);

    const WireBody trial = testserver::answerRank(request("req_wdsl"), state, {}, std::nullopt)->messages[0];
    // With `wdsl_level` at 1 the player is last of the four listed.
    EXPECT_EQ(trial.intOr("own_wdsl_rank", -1), 4);
    ASSERT_EQ(trial.find("players")->items.size(), 4u);

    WireBody ask = request("req_role_info");
    ask.setInt("player_id", state.playerId());
    const WireBody own = testserver::answerRank(ask, state, {}, std::nullopt)->messages[0];
    const WireValue& profile = *own.find("player");
    // The profile's rank is the place from `req_wdsl`, 4, and not the gold place, which is 2.
    EXPECT_EQ(testserver::fieldOf(profile, "rank")->number, 4);
    ASSERT_EQ(testserver::fieldOf(profile, "equips")->items.size(), 1u);
    EXPECT_EQ(testserver::fieldOf(profile, "equips")->items[0].text, item(0, 0, 2001, 1));

    WireBody reward = request("req_wdsl_reward");
    // The first request is paid, taking the gold from 20000 to 23000, and marks the reward as
    // taken; sending it again unchanged must be refused without a second payment.
    reward.setInt("reward_taken", 1);
    reward.setInt("gold_gain", 3000);
    EXPECT_EQ(testserver::answerRank(reward, state, {}, std::nullopt)->messages[0].intOr("gold", -1), 23000);
    EXPECT_EQ(testserver::answerRank(reward, state, {}, std::nullopt)->messages[0].intOr("result", -1),
              testserver::kResultNotOwed);  // once a day
    EXPECT_EQ(state.gold(), 23000);
}

// Three ways for the file to be wrong: nesting 200000 levels deep, which could exhaust the stack
// of a recursive parser, an object that breaks off, and valid JSON that is an array. Each must
// give an empty catalogue, not a crash or an exception.
TEST(PayDesk, AShopTableThatIsNoObjectGivesAnEmptyCatalogue) {
    const testsupport::TempDir dir;
    for (const std::string& text : {std::string(200000, '['), std::string("{\"1.0\": "), std::string("[]")}) {
        // Only the first twelve characters go into the failure message, as one of the texts is
        // 200000 long.
        EXPECT_TRUE(testserver::loadPayCatalogue(dir.write("TblShop.json", text)).empty()) << text.substr(0, 12);
    }
}

TEST(PayDesk, AnOrderAtTheCataloguePriceIsCreditedByThePayResult) {
    // Price and credit are read from the project's own shop table, so the test keeps working when
    // those numbers change, as long as entry 1 exists.
    const testserver::PayCatalogue catalogue = testserver::loadPayCatalogue(QEL_SOURCE_DIR "/Data/Config/TblShop.json");
    ASSERT_EQ(catalogue.count(1), 1u);
    const testserver::PayOffer offer = catalogue.at(1);
    PlayerState state = stateWith(0, 10, 0);
    WireBody order = request("req_pay_order");
    // The key is the text "1.0", while the catalogue is indexed by the number 1 and the pay result
    // names the item as "1".
    order.setText("shop_key", "1.0");
    // A price that differs from the catalogue's is refused, and the single open order counted
    // further down shows that this attempt opened none.
    order.find("price")->real = offer.price + 1.f;
    EXPECT_EQ(testserver::answerPay(order, state, catalogue, true, std::nullopt)->messages[0].intOr("result", -1),
              testserver::kResultUnknown);
    order.find("price")->real = offer.price;
    // With `false` the order is opened but not paid, so the reply holds the order answer alone and
    // no pay result.
    const testserver::Reply waiting = *testserver::answerPay(order, state, catalogue, false, std::nullopt);
    ASSERT_EQ(waiting.messages.size(), 1u);
    EXPECT_EQ(state.gouyu(), 10);  // nothing before the payment completes
    ASSERT_EQ(state.openOrders().size(), 1u);
    EXPECT_EQ(waiting.messages[0].textOr("order_id", ""), state.openOrders()[0]);

    // Completing the order credits the offer's gouyu on top of the 10 already there and closes the
    // order, so a second completion finds nothing to pay.
    const testserver::Reply paid = *testserver::completePayment(state.openOrders()[0], state, catalogue);
    EXPECT_EQ(paid.messages[0].name(), std::string("notify_pay_result"));
    EXPECT_EQ(paid.messages[0].textOr("item_id", ""), "1");
    EXPECT_EQ(paid.messages[0].intOr("gouyu", -1), 10 + offer.gouyu);
    EXPECT_FALSE(testserver::completePayment("order-1", state, catalogue).has_value());  // paid once
}

// --- through the client ---

class QuietHooks : public net::NetUiHooks {
public:
    // Counts the calls instead of showing anything; the drop tests wait for this counter to learn
    // that the client has noticed its lost connection.
    void showNetTips() override { ++netTips; }
    int netTips = 0;
};

// Runs a real server and the real client in one process. Each test starts connected and logged in,
// with `names_` empty, and talks to the server either through packets or through the server's
// scripting calls.
class ServerFixture : public ::testing::Test {
protected:
    // The order matters: the token must be known before the login is sent, and the server must
    // have started before its port is asked for. The login is signed with the same token and user
    // id that were remembered, or it would not be accepted.
    void SetUp() override {
        hooks_ = std::make_shared<QuietHooks>();
        net::setNetUiHooks(hooks_);
        server_.tokens()->remember("10001", "tok");
        ASSERT_TRUE(server_.start());
        proxy()->setEndpointSource([this]() -> std::optional<SocketProxy::ServerEndpoint> {
            return SocketProxy::ServerEndpoint{"127.0.0.1", server_.port(), 200};
        });
        proxy()->setDecodedKeys(&logic::isHandledKey);
        // Stands in for the game's message handling: it notes the name of each message and keeps
        // copies of the strengthen answers, since the reference it receives is not kept beyond the
        // call.
        proxy()->setDispatchFunction([this](INetPacket& message) {
            names_.push_back(message.PacketName());
            if (auto* answer = dynamic_cast<ack_equip_strengthen*>(&message)) strengthen_.push_back(*answer);
            // Only a login answer with result 0 puts the client online, which is the condition
            // `SetUp` waits for.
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
        proxy()->sendPacket(&login, true);
        ASSERT_TRUE(pumpUntil([&] { return proxy()->isOnline(); }));
        // Drops the login traffic, so that tests can compare `names_` with exactly the messages
        // they caused.
        names_.clear();
    }
    // The client goes first, so that stopping the server is not seen as a lost connection, and
    // because its callbacks capture this fixture, which is about to be destroyed.
    void TearDown() override {
        SocketProxy::destroyInstance();
        server_.stop();
        net::setNetUiHooks(nullptr);
    }
    static SocketProxy* proxy() { return SocketProxy::instance(); }
    // Waits by running scheduler frames, since the client needs them to deliver what it has
    // received; merely sleeping in a test would leave the answers undelivered.
    static bool pumpUntil(const std::function<bool()>& done) {
        return testsupport::pumpUntil(done, testsupport::schedulerFrame);
    }
    // `ofTheConnection` sends it as the connection's own message, which does not wait for a login.
    ack_equip_strengthen strengthen(int goldCost, int bagIndex, const std::string& item, bool ofTheConnection = false) {
        // Remembering the count makes the wait end on a new answer and not on one left from an
        // earlier call.
        const std::size_t before = strengthen_.size();
        req_equip_strengthen request;
        request.gold_cost = goldCost;
        // A key of -1 with an empty value means no change, so only `bag_entry` can touch a bag.
        request.material.key = -1;
        request.worn_entry.key = -1;
        request.bag_entry.key = bagIndex;
        request.bag_entry.value = item;
        proxy()->sendPacket(&request, ofTheConnection);
        EXPECT_TRUE(pumpUntil([&] { return strengthen_.size() > before; }));
        // If the wait ran out, the failure is already recorded and the last known answer, or a
        // default one, is returned so that the caller can go on.
        return strengthen_.empty() ? ack_equip_strengthen{} : strengthen_.back();
    }

    // Static because it is called while `server_` is being initialised, before the rest of the
    // fixture exists.
    static testserver::GameServerOptions serverOptions() {
        testserver::GameServerOptions options;
        options.payCatalogue = testserver::loadPayCatalogue(QEL_SOURCE_DIR "/Data/Config/TblShop.json");
        return options;
    }

    testserver::GameServer server_{std::make_shared<testserver::TokenBook>(), serverOptions()};
    std::shared_ptr<QuietHooks> hooks_;
    // Filled by the dispatch function from `SetUp`; a test that installs its own no longer gets
    // entries here or in `strengthen_`.
    std::vector<std::string> names_;
    // Not cleared after login, so tests that need a starting point note its size first.
    std::vector<ack_equip_strengthen> strengthen_;
};

TEST_F(ServerFixture, CostsMoveTheBalanceAndRefusalsChangeNothing) {
    server_.editState([](testserver::PlayerState& state) { state.setBalances(100, 0, 0); });
    struct Case {
        int cost;
        int result;
        int gold;
    };
    // The rows run against one balance and depend on their order: 100 less 30 is 70, both refusals
    // leave 70, and the last cost takes exactly the rest.
    for (const Case& c : {Case{30, 0, 70}, Case{-5, 3, 70}, Case{500, 5, 70}, Case{70, 0, 0}}) {
        SCOPED_TRACE(c.cost);
        const ack_equip_strengthen answer = strengthen(c.cost, -1, "");
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(answer.gold, c.gold);
        EXPECT_EQ(server_.state().gold(), c.gold);
    }
}

TEST_F(ServerFixture, BagEntriesChangeTheStoredBagAndLoginInfoShowsIt) {
    strengthen(0, 4, "4|0|1001|1|0|3|{}|{}|{}");
    EXPECT_EQ(server_.state().bagItem("common_bag", 4), "4|0|1001|1|0|3|{}|{}|{}");
    strengthen(0, 4, "");
    EXPECT_EQ(server_.state().bagItem("common_bag", 4), "");
    strengthen(0, 7, "7|1|2002|5|0|0|{}|{}|{}");
    std::unique_ptr<ack_login_info> info;
    // Replaces the fixture's dispatch function, so `strengthen` can no longer see its answers; the
    // calls to it must come before this.
    proxy()->setDispatchFunction([&](INetPacket& message) {
        if (auto* answer = dynamic_cast<ack_login_info*>(&message)) info = std::make_unique<ack_login_info>(*answer);
        return true;
    });
    req_login_info ask;
    proxy()->sendPacket(&ask, false);
    ASSERT_TRUE(pumpUntil([&] { return info != nullptr; }));
    // Slot 4 was filled and then emptied, and it must not appear in the login info as an empty
    // entry; only slot 7 is sent.
    ASSERT_EQ(info->common_bag.size(), 1u);
    EXPECT_EQ(info->common_bag[0].key, 7);
}

TEST_F(ServerFixture, GainsComeFromTheServerWithinItsLimit) {
    server_.editState([](testserver::PlayerState& state) { state.setBalances(0, 0, 10); });
    std::vector<int> daibi;
    proxy()->setDispatchFunction([&](INetPacket& message) {
        // Refusals are noted as -1, so one list shows both the balances and which requests were
        // turned down.
        if (auto* answer = dynamic_cast<ack_minigame_result_jiushen*>(&message)) daibi.push_back(answer->result == 0 ? answer->daibi : -1);
        return true;
    });
    // From 10 daibi, the reward of 5 gives 15; 2000000 is over the limit and -1 is negative, so
    // both are refused.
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
    // Without this the forced result 9 would stay in force for the following requests.
    server_.resetMisbehaviour();

    server_.setSilent("req_equip_strengthen", true);
    req_equip_strengthen quiet;
    proxy()->sendPacket(&quiet, false);
    // The strengthen request above was the first one received, so this one is number two. Lifting
    // the silence before the server has seen it could let it be answered and spoil the count taken
    // below.
    ASSERT_TRUE(server_.transcript().waitFor(Kind::Received, "req_equip_strengthen", 2, testsupport::kPumpLimit));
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
    // Comparing the two answers with each other avoids depending on the earlier balance. The
    // second costs 2, so its balance is 2 below the first; had they been handled in the opposite
    // order the difference would be 1.
    EXPECT_EQ(strengthen_[before + 1].gold, strengthen_[before].gold - 2);
}

// Seeing a request received means the script has judged it: lifting the silence then leaves that
// request unanswered, and the next answer is the next request's (its cost of 1 taken from 1000).
TEST_F(ServerFixture, AScriptChangedOnceARequestIsSeenReceivedLeavesItAsJudged) {
    server_.editState([](testserver::PlayerState& state) { state.setBalances(1000, 0, 0); });
    // The outcome depends on timing between the test and the server, so a single round could pass
    // by luck.
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        server_.setSilent("req_equip_strengthen", true);
        // Taken before sending, so that the wait below is for this round's request and not
        // satisfied by an earlier one.
        const std::size_t received = server_.transcript().count(Kind::Received, "req_equip_strengthen");
        req_equip_strengthen quiet;
        quiet.material.key = -1;
        quiet.worn_entry.key = -1;
        quiet.bag_entry.key = -1;
        proxy()->sendPacket(&quiet, false);
        ASSERT_TRUE(server_.transcript().waitFor(Kind::Received, "req_equip_strengthen", received + 1, testsupport::kPumpLimit));
        server_.setSilent("req_equip_strengthen", false);
        const ack_equip_strengthen answer = strengthen(1, -1, "");
        ASSERT_EQ(answer.result, 0);
        // The silenced request costs nothing, so the balance falls by 1 per round, from 999 in the
        // first to 940 in the last.
        ASSERT_EQ(answer.gold, 1000 - (round + 1));
        // One answer per round although two requests are sent; an answer to a silenced request
        // would make the count too high.
        ASSERT_EQ(strengthen_.size(), static_cast<std::size_t>(round + 1));
    }
}

TEST_F(ServerFixture, PushesReachTheClientAndAHeartbeatRequestIsAnswered) {
    for (const char* push : {"notify_refresh", "notify_new_mail", "notify_pay_result", "notify_disconnect_tip",
                             "notify_heartbeat", "req_heartbeat"}) {
        ASSERT_TRUE(server_.push(push));
    }
    ASSERT_TRUE(pumpUntil([&] { return names_.size() == 6; }));
    EXPECT_EQ(names_, (std::vector<std::string>{"notify_refresh", "notify_new_mail", "notify_pay_result",
                                                "notify_disconnect_tip", "notify_heartbeat", "req_heartbeat"}));
    // The fixture's dispatch function records the pushed heartbeat request without replying, so
    // the test sends the answer itself and checks that it reaches the server.
    ack_heartbeat beat;
    proxy()->sendPacket(&beat, false);
    ASSERT_TRUE(server_.transcript().waitFor(Kind::Received, "ack_heartbeat", 1, testsupport::kPumpLimit));
}

TEST_F(ServerFixture, TheTranscriptShowsEachAnswerAndItsLedgerWithSecretsRedacted) {
    strengthen(10, 4, item(4, 0, 2001, 1));
    names_.clear();
    req_pay_order order;
    order.shop_key = "1.0";
    order.price = 6.f;
    proxy()->sendPacket(&order, false);
    // One order brings two messages: its own answer first, then the pay result, as the server
    // completes the payment without further prompting.
    ASSERT_TRUE(pumpUntil([&] { return names_.size() >= 2; }));
    EXPECT_EQ(names_, (std::vector<std::string>{"ack_pay_order", "notify_pay_result"}));

    std::vector<std::string> ledgers;
    std::string orderAnswer;
    for (const testserver::TranscriptEntry& entry : server_.transcript().entries()) {
        if (entry.kind == Kind::Event && entry.name == "ledger") ledgers.push_back(entry.text);
        if (entry.kind == Kind::Sent && entry.name == "ack_pay_order") orderAnswer = entry.text;
    }
    // Two requests changed the ledger and each wrote one line; the login from `SetUp` adds none.
    ASSERT_EQ(ledgers.size(), 2u);
    EXPECT_EQ(ledgers[0], "req_equip_strengthen: result 0; gold 5000 -> 4990; common_bag[4] = " + item(4, 0, 2001, 1));
    // Opening the order and crediting it are reported in a single line, with the balance before
    // and after.
    EXPECT_EQ(ledgers[1], "req_pay_order: result 0; order opened; pay result 0; gouyu 200 -> 260");
    EXPECT_NE(orderAnswer.find("<redacted>"), std::string::npos);
    // The order id is hidden in the transcript text, so not even its prefix may be found there.
    EXPECT_EQ(orderAnswer.find("order-"), std::string::npos);
    EXPECT_EQ(server_.transcript().count(Kind::Sent, "ack_equip_strengthen"), 1u);
}

TEST_F(ServerFixture, ScriptedDropClosesAndTheNewConnectionMustLogInAgain) {
    server_.dropOn("req_rank");
    req_rank rank;
    proxy()->sendPacket(&rank, false);
    // The client reports the lost connection through the UI hook; only after that is it
    // reconnected by hand.
    ASSERT_TRUE(pumpUntil([&] { return hooks_->netTips == 1; }));
    EXPECT_FALSE(proxy()->isConnected());
    ASSERT_TRUE(proxy()->connect());
    // The login in `SetUp` made the first connect event, so the new connection is the second.
    ASSERT_TRUE(server_.transcript().waitFor(Kind::Event, "connect", 2, testsupport::kPumpLimit));
    // Not logged in on the new connection: refused with 1 (sent as the connection's own, since
    // the client keeps any other request back until the login is accepted).
    EXPECT_EQ(strengthen(1, -1, "", true).result, 1);
}

// Misbehaviour given on the command line reaches a connected client: a scripted result, a push,
// garbage it drops, and a bad length that makes it close the connection.
TEST_F(ServerFixture, CommandLineMisbehaviourReachesTheClient) {
    testserver::ServerSetup setup;
    std::string error;
    // The forced result takes effect as soon as the script is applied, while the other three
    // options become timed actions, held in the order in which they are given here.
    ASSERT_TRUE(testserver::parseCommandLine({"--result", "req_equip_strengthen=9", "--push", "notify_refresh=1",
                                              "--garbage", "1", "--bad-length", "1"},
                                             setup, error))
        << error;
    testserver::LoginWebService web(server_.tokens());
    testserver::applyScript(setup, server_, web);
    EXPECT_EQ(strengthen(1, -1, "").result, 9);

    ASSERT_EQ(setup.timed.size(), 3u);
    names_.clear();
    // The actions are called directly, so the test does not wait for their times. Garbage is sent
    // between two pushes: the second push arriving intact shows that the client dropped it and
    // still finds the start of the next message.
    setup.timed[0].act(server_);
    setup.timed[1].act(server_);
    setup.timed[0].act(server_);
    ASSERT_TRUE(pumpUntil([&] { return names_.size() == 2; }));
    EXPECT_EQ(names_, (std::vector<std::string>{"notify_refresh", "notify_refresh"}));
    // Garbage must not cost the connection, unlike the bad length sent next, after which the
    // client closes it and reports once.
    EXPECT_EQ(hooks_->netTips, 0);
    setup.timed[2].act(server_);
    ASSERT_TRUE(pumpUntil([&] { return hooks_->netTips == 1; }));
    EXPECT_FALSE(proxy()->isConnected());
}

}  // namespace
