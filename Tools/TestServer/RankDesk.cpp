/*
 * Ranks the saved player against three fixed rivals and answers the ranking, trial, profile and
 * trial-reward requests. answerRank picks the handler by request name; the two ranking handlers
 * and the profile lookup rebuild the list of players from the saved state on every call, sort
 * copies of it and write rows or profiles into a catalogue-described answer. Nothing is cached
 * between calls, so a change of balance or level shows in the next answer. Only the reward path
 * gets the state in changeable form, and it leaves the work to the general answer rule.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestServer/SpecialAnswers.h"

namespace testserver {
namespace {

// One ranked player: a fixed rival or the player itself.
struct Ranked {
    std::int64_t id = 0;
    std::string name;
    std::int64_t level = 1;
    std::int64_t gold = 0;
    float exp = 0.f;
    std::int64_t pass = 0;
    std::int64_t trialLevel = 0;
    std::int64_t trialTime = 0;
    std::int64_t headIcon = 0;
    bool own = false;
};

// Builds the unsorted list afresh: the three rivals, then the player as the one entry with own
// set. Fields the login info lacks fall back to 0, or to 1 for the level, and the player's pass
// value is read from current_chapter.
std::vector<Ranked> rankedPlayers(const PlayerState& state) {
    std::vector<Ranked> players = {
        {800001, "Lan Feng", 12, 48000, 3200.f, 9, 14, 300, 2, false},
        {800002, "Mo Chou", 8, 12000, 900.f, 5, 9, 420, 3, false},
        {800003, "Xiao Qing", 3, 1500, 120.f, 2, 3, 600, 1, false},
    };
    const WireBody& info = state.loginInfo();
    players.push_back(Ranked{state.playerId(), info.textOr("nickname", ""), info.intOr("level", 1), state.gold(),
                             static_cast<float>(info.intOr("exp", 0)), info.intOr("current_chapter", 0),
                             info.intOr("wdsl_level", 0), info.intOr("wdsl_time", 0), info.intOr("head_icon", 0),
                             true});
    return players;
}

using Order = std::function<bool(const Ranked&, const Ranked&)>;

// The players in ranking order, ties by id.
std::vector<Ranked> ranked(std::vector<Ranked> players, const Order& before) {
    // The id decides when neither player comes before the other, so places don't depend on the
    // input order. A player with 12000 gold equals Mo Chou, but id 900001 is larger than 800002,
    // so the player takes place 3 behind Lan Feng and Mo Chou.
    std::stable_sort(players.begin(), players.end(), [&](const Ranked& a, const Ranked& b) {
        if (before(a, b)) return true;
        if (before(b, a)) return false;
        return a.id < b.id;
    });
    return players;
}

// Places count from 1, so an own entry at index 2 gives 3; 0 means the list has no own entry.
std::int64_t ownPlace(const std::vector<Ranked>& order) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].own) return static_cast<std::int64_t>(i) + 1;
    }
    return 0;
}

// A ranking row of any of the ranking records: id, place, name, level and the record's own value.
WireValue row(const net::RecordInfo& record, const Ranked& player, std::int64_t place) {
    // The four fields set first must exist in every record passed here, as their pointers are used
    // untested. The later ones differ between the ranking records, so each is written only where
    // fieldOf finds it.
    WireValue value = emptyRecord(record);
    fieldOf(value, "player_id")->number = player.id;
    fieldOf(value, "rank")->number = place;
    fieldOf(value, "name")->text = player.name;
    fieldOf(value, "level")->number = player.level;
    if (WireValue* gold = fieldOf(value, "gold")) gold->number = player.gold;
    if (WireValue* exp = fieldOf(value, "exp")) exp->real = player.exp;
    if (WireValue* pass = fieldOf(value, "pass")) pass->number = player.pass;
    if (WireValue* times = fieldOf(value, "times")) times->number = player.trialTime;
    return value;
}

// The list carries its element record even while empty, which is how the rows get the right shape.
// The order must already be sorted, since the index becomes the place.
void fillRows(WireValue& list, const std::vector<Ranked>& order) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        list.items.push_back(row(*list.record, order[i], static_cast<std::int64_t>(i) + 1));
    }
}

// The higher trial level comes first, and on equal levels the shorter time. A player at level 9
// with time 300 stands ahead of Mo Chou, who has level 9 with time 420, and behind Lan Feng at
// level 14.
std::vector<Ranked> trialOrder(const PlayerState& state) {
    return ranked(rankedPlayers(state), [](const Ranked& a, const Ranked& b) {
        return a.trialLevel != b.trialLevel ? a.trialLevel > b.trialLevel : a.trialTime < b.trialTime;
    });
}

// Flattens a list of two-part entries into plain strings: items[1] is the entry's second field,
// the item text, and the first field is dropped. Each entry therefore needs at least two fields.
WireValue stringList(const WireValue& bag) {
    WireValue list;
    list.type = net::WireType::ListString;
    for (const WireValue& entry : bag.items) {
        WireValue text;
        text.type = net::WireType::String;
        text.text = entry.items[1].text;
        list.items.push_back(std::move(text));
    }
    return list;
}

// The worn equipment of the fixed rivals, as item strings (worn slot 0 mask, 2 weapon, 3 body):
// each wears a different set, the last one nothing.
WireValue rivalEquipment(std::int64_t id) {
    static const std::vector<std::vector<std::string>> kOutfits = {
        {"0|0|1005|1|0|3|{}|{}|{}", "2|0|1205|1|0|3|{}|{}|{}", "3|0|1305|1|0|3|{}|{}|{}"},
        {"0|0|1003|1|0|1|{}|{}|{}", "3|0|1303|1|0|1|{}|{}|{}"},
        {},
    };
    WireValue list;
    list.type = net::WireType::ListString;
    // The rival's id gives the outfit index: 800001 is 0 and 800003 is 2, the empty outfit. An id
    // below 800001 wraps to a huge unsigned number, so the single comparison below rejects ids on
    // both sides of the range.
    const std::size_t rival = static_cast<std::size_t>(id - 800001);
    if (rival >= kOutfits.size()) return list;
    for (const std::string& item : kOutfits[rival]) {
        WireValue text;
        text.type = net::WireType::String;
        text.text = item;
        list.items.push_back(std::move(text));
    }
    return list;
}

// The profile of a ranked player; the player's own comes from the saved state.
WireValue profile(const net::RecordInfo& record, const Ranked& player, std::int64_t place, const PlayerState& state) {
    // The record must have every field named here, because no lookup is tested. Fields not set
    // keep the empty values of emptyRecord.
    WireValue value = emptyRecord(record);
    fieldOf(value, "rank")->number = place;
    fieldOf(value, "player_id")->number = player.id;
    fieldOf(value, "nickname")->text = player.name;
    fieldOf(value, "level")->number = player.level;
    fieldOf(value, "head_icon")->number = player.headIcon;
    // These values stand for a rival, who has no saved state to read; for the player's own profile
    // both are overwritten further down.
    fieldOf(value, "carried_dish")->number = -1;
    fieldOf(value, "skill_slots")->text = "{-1,-1,-1,-1}";
    // A rival's profile ends here, with its star items, levels and ranks left empty.
    if (!player.own) {
        *fieldOf(value, "equips") = rivalEquipment(player.id);
        return value;
    }
    const WireBody& info = state.loginInfo();
    *fieldOf(value, "equips") = stringList(*info.find("worn_equipment"));
    *fieldOf(value, "star_items") = stringList(*info.find("worn_star_items"));
    fieldOf(value, "carried_dish")->number = info.intOr("carried_dish", -1);
    // These texts have the same names in the login info and in the profile record, so one name
    // serves for both reading and writing. A text missing from the login info becomes empty, which
    // also replaces the skill_slots default set above.
    for (const char* text : {"skill_slots", "skill_levels", "dish_levels", "dish_ranks", "artifact_ranks",
                             "artifact_levels", "artifact_slots"}) {
        fieldOf(value, text)->text = info.textOr(text, "");
    }
    return value;
}

// The answer class is looked up from the request's own catalogue entry, so the handlers never name
// an answer class.
WireBody answerOf(const WireBody& request, std::int32_t result, const PlayerState& state) {
    return emptyAnswer(*answerClassOf(request.info()), result, state);
}

// Three orders are made from one list, each on its own copy since ranked takes its list by value.
// Grade compares level first and then exp: at level 8, exp 1000 beats Mo Chou's 900. A refusal
// returns before any list is filled.
Reply rankings(const WireBody& request, const PlayerState& state, std::int32_t result) {
    WireBody answer = answerOf(request, result, state);
    if (result != kResultOk) return Reply{{std::move(answer)}, "result " + std::to_string(result)};
    const std::vector<Ranked> players = rankedPlayers(state);
    const auto byGold = ranked(players, [](const Ranked& a, const Ranked& b) { return a.gold > b.gold; });
    const auto byGrade = ranked(players, [](const Ranked& a, const Ranked& b) {
        return a.level != b.level ? a.level > b.level : a.exp > b.exp;
    });
    const auto byLevel = ranked(players, [](const Ranked& a, const Ranked& b) { return a.pass > b.pass; });
    fillRows(*answer.find("gold_ranks"), byGold);
    fillRows(*answer.find("grade_ranks"), byGrade);
    fillRows(*answer.find("level_ranks"), byLevel);
    answer.setInt("own_gold_rank", ownPlace(byGold));
    answer.setInt("own_grade_rank", ownPlace(byGrade));
    answer.setInt("own_level_rank", ownPlace(byLevel));
    return Reply{{std::move(answer)}, "result 0"};
}

Reply trialRanking(const WireBody& request, const PlayerState& state, std::int32_t result) {
    WireBody answer = answerOf(request, result, state);
    if (result != kResultOk) return Reply{{std::move(answer)}, "result " + std::to_string(result)};
    const std::vector<Ranked> order = trialOrder(state);
    // Both references point into the answer's own fields, so the filling has to be finished before
    // the answer is moved into the reply.
    WireValue& rows = *answer.find("wdsl_ranks");
    WireValue& profiles = *answer.find("players");
    fillRows(rows, order);
    // Profiles are added in the same order as the rows, so the entry at index i of both lists is
    // the same player.
    for (std::size_t i = 0; i < order.size(); ++i) {
        profiles.items.push_back(profile(*profiles.record, order[i], static_cast<std::int64_t>(i) + 1, state));
    }
    answer.setInt("own_wdsl_rank", ownPlace(order));
    return Reply{{std::move(answer)}, "result 0"};
}

// The place in the profile is the one in the trial order, whichever ranking the client is showing.
// A request without player_id looks for 0, which matches no rival.
Reply roleInfo(const WireBody& request, const PlayerState& state, std::int32_t result) {
    const std::vector<Ranked> order = trialOrder(state);
    const std::int64_t wanted = request.intOr("player_id", 0);
    const auto found =
        std::find_if(order.begin(), order.end(), [wanted](const Ranked& player) { return player.id == wanted; });
    // The lookup can only turn a success into a refusal; a forced result stays as it is. Past this
    // line kResultOk also means that found points at a player, which the dereference below relies
    // on.
    if (result == kResultOk && found == order.end()) result = kResultUnknown;
    WireBody answer = answerOf(request, result, state);
    if (result == kResultOk) {
        WireValue& player = *answer.find("player");
        player = profile(*player.record, *found, (found - order.begin()) + 1, state);
    }
    return Reply{{std::move(answer)}, "result " + std::to_string(result)};
}

// The trial reward is given once until the daily refresh clears the flag.
Reply trialReward(const WireBody& request, PlayerState& state, const AnswerLimits& limits,
                  std::optional<std::int32_t> forced) {
    // A forced result takes precedence over the flag. Otherwise a taken reward is turned into a
    // forced kResultNotOwed, so the refusal goes through the same answerRequest call as a success.
    if (!forced && state.loginInfo().intOr("wdsl_reward_taken", 0) != 0) forced = kResultNotOwed;
    Reply reply;
    reply.messages.push_back(*answerRequest(request, state, limits, forced, &reply.ledger));
    return reply;
}

}  // namespace

// The reward request is handled first because it must pass on whether a result was forced at all;
// the other three only need the final code, with success as the default. An empty optional tells
// the caller that the request belongs elsewhere.
std::optional<Reply> answerRank(const WireBody& request, PlayerState& state, const AnswerLimits& limits,
                                std::optional<std::int32_t> forced) {
    const std::string name = request.name();
    if (name == "req_wdsl_reward") return trialReward(request, state, limits, forced);
    const std::int32_t result = forced.value_or(kResultOk);
    if (name == "req_rank") return rankings(request, state, result);
    if (name == "req_wdsl") return trialRanking(request, state, result);
    if (name == "req_role_info") return roleInfo(request, state, result);
    return std::nullopt;
}

}  // namespace testserver
