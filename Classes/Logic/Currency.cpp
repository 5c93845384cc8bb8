/*
 * Translates between the currency type, price codes and item types, and picks the matching balance
 * field of the player. The switches over `Currency` have no default and let daibi leave through
 * the last return, so a compiler that checks switches can point out a currency added later.
 */
#include "Logic/Currency.h"

#include "Logic/Bag.h"
#include "Logic/Player.h"

namespace logic {

// The way back is not exact: code 7 becomes daibi, which `priceCodeOf` returns as 2.
Currency currencyOfPriceCode(int code) {
    switch (code) {
        case 0:
            return Currency::Gold;
        case 1:
            return Currency::Gouyu;
        default:
            return Currency::Daibi;
    }
}

int priceCodeOf(Currency currency) {
    switch (currency) {
        case Currency::Gold:
            return 0;
        case Currency::Gouyu:
            return 1;
        case Currency::Daibi:
            break;
    }
    return 2;
}

// On false `currency` keeps its old value, so the result has to be checked before it is used.
bool currencyOfItemType(int type, Currency& currency) {
    switch (type) {
        case kItemGold:
            currency = Currency::Gold;
            return true;
        case kItemGouyu:
            currency = Currency::Gouyu;
            return true;
        case kItemDaibi:
            currency = Currency::Daibi;
            return true;
        default:
            return false;
    }
}

int itemTypeOf(Currency currency) {
    switch (currency) {
        case Currency::Gold:
            return kItemGold;
        case Currency::Gouyu:
            return kItemGouyu;
        case Currency::Daibi:
            break;
    }
    return kItemDaibi;
}

const char* nameOf(Currency currency) {
    switch (currency) {
        case Currency::Gold:
            return "gold";
        case Currency::Gouyu:
            return "gouyu";
        case Currency::Daibi:
            break;
    }
    return "daibi";
}

namespace {
// One switch serves both overloads below, since `auto&` becomes a const reference for a const
// player. The three balances must have the same type for the return type to be deduced.
template <class P>
auto& balanceIn(P& player, Currency currency) {
    switch (currency) {
        case Currency::Gold:
            return player.gold;
        case Currency::Gouyu:
            return player.gouyu;
        case Currency::Daibi:
            break;
    }
    return player.daibi;
}
}  // namespace

// The caller gets the balance field itself, so a write through the reference changes the player at
// once.
int& balanceOf(Player& player, Currency currency) { return balanceIn(player, currency); }
int balanceOf(const Player& player, Currency currency) { return balanceIn(player, currency); }

}  // namespace logic
