// What each field of a request or answer means to the local game server's ledger, as one small
// table over the catalogue's field names: costs and gains of the three currencies, the balances an
// answer carries, bag changes (single entries and lists), whole bags sent after a sort or a renewal,
// slot numbers that empty a slot, and fields the saved state keeps under another name. A row may be
// narrowed to the requests whose class name begins with a prefix (the star-item requests move star
// items where the equipment requests move equipment); the most specific row wins. A field that no
// row names is stored when the saved state has a field of that name and type, else only echoed.
#pragma once

#include <string>

namespace testserver {

enum class Currency { Gold, Gouyu, Daibi };

enum class FieldRole {
    Stored,       // replaces the saved field `target` (or the field of the same name)
    Cost,         // takes the amount off the balance of `currency`
    Gain,         // adds the amount to the balance of `currency`
    Price,        // an amount that is checked (never negative) but moves no balance
    Balance,      // in an answer: the ledger's balance of `currency`
    BagChange,    // bag-slot entries of the bag `target`: index -1 none, empty string emptied
    BagReplace,   // the whole bag `target`, in its new order
    SlotRemoval,  // an int slot number of the bag `target` that the request emptied; -1 none
    Ignored,      // carried but kept nowhere (empty third lists, recast and compose slots)
};

struct RoleRow {
    const char* requestPrefix;  // "" for every message
    const char* field;
    FieldRole role;
    Currency currency;          // Cost, Gain, Balance
    const char* target;         // bag or stored field; null: the field's own name
    const char* alsoMarks;      // Stored: an int field of the saved state set to 1 with it; or null
};

// The row for this field of this message, or null when no row names it.
const RoleRow* roleRowOf(const std::string& message, const std::string& field);

// The answer and login-info field holding a currency's balance.
const char* balanceFieldOf(Currency currency);

}  // namespace testserver
