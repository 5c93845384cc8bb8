/*
 * Answers what a field of a message does to the ledger by searching one constant table. roleRowOf
 * matches the field name exactly and the message name by prefix, and returns a pointer into that
 * table, so the row stays valid for the whole run and the caller must not free it. balanceFieldOf
 * turns a currency into the name of the field that holds its balance. Nothing here changes at run
 * time, so lookups need no lock.
 */
#include "TestServer/FieldRoles.h"

#include <cstring>

namespace testserver {
namespace {

using R = FieldRole;
using C = Currency;

// The targets of the bag rows. They are plain strings, so the compiler does not notice a misspelt
// bag name.
constexpr const char* kCommon = "common_bag";
constexpr const char* kStar = "star_bag";
constexpr const char* kWorn = "worn_equipment";
constexpr const char* kWornStar = "worn_star_items";
constexpr const char* kOffers = "exchange_offers";

// Bag, stored and ignored rows must fill the currency column too and carry Gold there without a
// meaning. Row order matters only between rows with the same field and equally long matching
// prefixes, where the earlier one wins, so a narrower row can stand anywhere.
constexpr RoleRow kRows[] = {
    // currencies
    {"", "gold_cost", R::Cost, C::Gold, nullptr, nullptr},
    {"", "gouyu_cost", R::Cost, C::Gouyu, nullptr, nullptr},
    {"", "zy_gouyu_cost", R::Cost, C::Gouyu, nullptr, nullptr},
    {"", "daibi_cost", R::Cost, C::Daibi, nullptr, nullptr},
    {"", "gold_gain", R::Gain, C::Gold, nullptr, nullptr},
    {"", "gouyu_gain", R::Gain, C::Gouyu, nullptr, nullptr},
    {"", "daibi_gain", R::Gain, C::Daibi, nullptr, nullptr},
    {"", "gold_amount", R::Gain, C::Gold, nullptr, nullptr},
    {"", "gouyu_amount", R::Gain, C::Gouyu, nullptr, nullptr},
    {"", "daibi_amount", R::Gain, C::Daibi, nullptr, nullptr},
    {"req_minigame_", "reward", R::Gain, C::Daibi, nullptr, nullptr},
    {"", "price", R::Price, C::Gold, nullptr, nullptr},
    {"", "gold", R::Balance, C::Gold, nullptr, nullptr},
    {"", "gouyu", R::Balance, C::Gouyu, nullptr, nullptr},
    {"", "daibi", R::Balance, C::Daibi, nullptr, nullptr},
    // bag changes: the common bag unless named otherwise
    {"", "common_changes", R::BagChange, C::Gold, kCommon, nullptr},
    {"", "star_changes", R::BagChange, C::Gold, kStar, nullptr},
    {"", "material", R::BagChange, C::Gold, kCommon, nullptr},
    {"", "materials", R::BagChange, C::Gold, kCommon, nullptr},
    {"", "food", R::BagChange, C::Gold, kCommon, nullptr},
    {"", "item", R::BagChange, C::Gold, kCommon, nullptr},
    {"", "removed", R::BagChange, C::Gold, kCommon, nullptr},
    {"", "material_gains", R::BagChange, C::Gold, kCommon, nullptr},
    {"", "bag_entry", R::BagChange, C::Gold, kCommon, nullptr},
    {"", "result_entry", R::BagChange, C::Gold, kCommon, nullptr},
    {"", "star_entry", R::BagChange, C::Gold, kStar, nullptr},
    {"", "worn_entry", R::BagChange, C::Gold, kWorn, nullptr},
    {"", "offer_entry", R::BagChange, C::Gold, kOffers, nullptr},
    {"", "on_bag_index", R::SlotRemoval, C::Gold, kCommon, nullptr},
    {"", "off_slot", R::SlotRemoval, C::Gold, kWorn, nullptr},
    {"req_xz_", "bag_entry", R::BagChange, C::Gold, kStar, nullptr},
    {"req_xz_", "result_entry", R::BagChange, C::Gold, kStar, nullptr},
    {"req_xz_", "worn_entry", R::BagChange, C::Gold, kWornStar, nullptr},
    {"req_xz_", "on_bag_index", R::SlotRemoval, C::Gold, kStar, nullptr},
    {"req_xz_", "off_slot", R::SlotRemoval, C::Gold, kWornStar, nullptr},
    // whole bags
    {"", "offers", R::BagReplace, C::Gold, kOffers, nullptr},
    {"req_ptbag_sort", "entries", R::BagReplace, C::Gold, kCommon, nullptr},
    {"req_xzbag_sort", "entries", R::BagReplace, C::Gold, kStar, nullptr},
    // kept nowhere: the third lists every sender leaves empty, the recast and compose slots (the
    // saved state has none), the bag order nobody sends
    {"", "extra_changes", R::Ignored, C::Gold, nullptr, nullptr},
    {"", "extra_entry", R::Ignored, C::Gold, nullptr, nullptr},
    {"", "consumed", R::Ignored, C::Gold, nullptr, nullptr},
    {"req_szbag_sort", "entries", R::Ignored, C::Gold, nullptr, nullptr},
    {"req_role_head_unlock", "head_index", R::Ignored, C::Gold, nullptr, nullptr},
    // stored under another name
    {"req_role_head_change", "head_index", R::Stored, C::Gold, "head_icon", nullptr},
    {"req_wdsl_reward", "reward_taken", R::Stored, C::Gold, "wdsl_reward_taken", nullptr},
    {"req_role_nickname_change", "nickname", R::Stored, C::Gold, nullptr, "nick_changed"},
};

// rfind with start 0 can match only at the first character, so the rest of the text is not
// searched; an empty prefix matches every message.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// Keeps the longest matching prefix. For worn_entry in a message beginning with req_xz_, the
// general row (length 0) first gives worn_equipment, then the req_xz_ row (length 7) replaces it
// with worn_star_items. The result is null when no row fits, as for reward outside req_minigame_.
const RoleRow* roleRowOf(const std::string& message, const std::string& field) {
    const RoleRow* best = nullptr;
    for (const RoleRow& row : kRows) {
        if (field != row.field || !startsWith(message, row.requestPrefix)) continue;
        if (best == nullptr || std::strlen(row.requestPrefix) > std::strlen(best->requestPrefix)) best = &row;
    }
    return best;
}

const char* balanceFieldOf(Currency currency) {
    switch (currency) {
        case Currency::Gold: return "gold";
        case Currency::Gouyu: return "gouyu";
        case Currency::Daibi: return "daibi";
    }
    // Reached only with a value outside the enumeration.
    return "gold";
}

}  // namespace testserver
