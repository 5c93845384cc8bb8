// The game's three currencies as one type. Every place that names a currency speaks of it through
// this type and converts at its edge: a shop offer's price list starts with a price code (0 gold,
// 1 gouyu, anything else daibi), a reward or gift carries one as its item type (`EGameItemType`
// 2 gold, 3 gouyu, 5 daibi), and a service takes a cost off the balance of one.
#pragma once

class Player;

namespace logic {

enum class Currency { Gold, Gouyu, Daibi };

// The currency of a shop offer's price code (0 gold, 1 gouyu, any other daibi), and back.
Currency currencyOfPriceCode(int code);
int priceCodeOf(Currency currency);
// The currency a reward's item type stands for; false when the type is an item, not a currency.
bool currencyOfItemType(int type, Currency& currency);
inline bool isCurrencyItemType(int type) {
    Currency ignored = Currency::Gold;
    return currencyOfItemType(type, ignored);
}
int itemTypeOf(Currency currency);
// "gold", "gouyu" or "daibi", for the log.
const char* nameOf(Currency currency);
// The player's balance of the currency.
int& balanceOf(Player& player, Currency currency);
int balanceOf(const Player& player, Currency currency);

}  // namespace logic
