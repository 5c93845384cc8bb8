/*
 * Checks how currencies map to price codes, item types and player balances, and how takeCosts
 * charges several of them together. The code mapping is tested in both directions, and a balance
 * is written through balanceOf but read through a member pointer, so the two paths check each
 * other.
 */
#include <gtest/gtest.h>

#include "Logic/Bag.h"
#include "Logic/Currency.h"
#include "Logic/ServiceCosts.h"
#include "LogicFixture.h"

using logic::Currency;

class CurrencyTest : public LogicFixture {};

// Each currency as a shop price code, a reward's item type and a balance of the player.
TEST_F(CurrencyTest, EachCurrencyHasItsPriceCodeItemTypeAndBalance) {
    struct Case {
        Currency currency;
        int priceCode;
        int itemType;
        int Player::*balance;
    };
    const Case cases[] = {
        {Currency::Gold, 0, logic::kItemGold, &Player::gold},
        {Currency::Gouyu, 1, logic::kItemGouyu, &Player::gouyu},
        {Currency::Daibi, 2, logic::kItemDaibi, &Player::daibi},
    };
    Player& p = player();
    for (const Case& c : cases) {
        SCOPED_TRACE(logic::nameOf(c.currency));
        EXPECT_EQ(logic::priceCodeOf(c.currency), c.priceCode);
        EXPECT_EQ(logic::currencyOfPriceCode(c.priceCode), c.currency);
        EXPECT_EQ(logic::itemTypeOf(c.currency), c.itemType);
        // Starts as a different currency, so a call that returns true without writing its result
        // is caught.
        Currency read = c.currency == Currency::Gold ? Currency::Daibi : Currency::Gold;
        ASSERT_TRUE(logic::currencyOfItemType(c.itemType, read));
        EXPECT_EQ(read, c.currency);
        p.gold = p.gouyu = p.daibi = 0;
        logic::balanceOf(p, c.currency) = 41;
        EXPECT_EQ(p.*c.balance, 41);
        EXPECT_EQ(p.gold + p.gouyu + p.daibi, 41) << "only its own balance";
    }
}

TEST_F(CurrencyTest, ItemTypesAreNoCurrencyAndAnUnknownPriceCodeIsDaibi) {
    for (const int type : {int{logic::kItemEquip}, int{logic::kItemPlain}, int{logic::kItemStar}, -1, 6}) {
        EXPECT_FALSE(logic::isCurrencyItemType(type)) << type;
    }
    // Code 2 is daibi's own; 3 and -1 show the fallback.
    for (const int code : {2, 3, -1}) {
        EXPECT_EQ(logic::currencyOfPriceCode(code), Currency::Daibi) << code;
    }
}

TEST_F(CurrencyTest, CostsAreTakenWholeOrNotAtAll) {
    Player& p = player();
    p.gold = 100;
    p.gouyu = 5;
    // Gold would cover the 60, but gouyu is one short, so the costs must be checked together
    // before the first is taken. A negative cost is refused as well, since taking -1 would add
    // gold.
    EXPECT_FALSE(logic::takeCosts(p, {{Currency::Gold, 60}, {Currency::Gouyu, 6}}, "test"));
    EXPECT_EQ(p.gold, 100);
    EXPECT_FALSE(logic::takeCosts(p, {{Currency::Gold, -1}}, "test"));
    EXPECT_TRUE(logic::takeCosts(p, {{Currency::Gold, 60}, {Currency::Gouyu, 5}}, "test"));
    EXPECT_EQ(p.gold, 40);
    EXPECT_EQ(p.gouyu, 0);
}
