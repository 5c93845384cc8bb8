/*
 * Drives the soul shop, the market, the black market and the treasure house through a real player
 * and checks what each call leaves behind: balances, bag contents, hero properties and the request
 * sent. Random draws are made repeatable by queued lrand48 values or a fixed seed. Purchases are
 * tried just below the price and then at it, so a refusal is shown to change nothing before the
 * same offer succeeds. The last test delivers server answers instead and compares each balance
 * with a table of rules.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "Engine/System.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/Jiaoyisuo.h"
#include "Logic/Laohun.h"
#include "ServiceFixture.h"

namespace {

// U = v x 2^-31: the lrand48 value that gives a wanted unit number.
long lrandFor(double unit) { return static_cast<long>(unit * 2147483648.0); }

}  // namespace

// Adds the state of a running chapter to the service fixture. The market tests use player()
// directly, as they need no chapter, stones or properties.
class ShopsTest : public ServiceFixture {
protected:
    // Prepares a player inside chapter 1. The stone list needs its 11 entries, and each property
    // starts at 10 so that a bonus shows as the amount above 10.
    Player& runPlayer() {
        Player& p = player();
        p.getBattle()->saveCurrGameChapter(1);  // unit sizes {2,...}, refresh prices 5,10
        p.soulStones.assign(11, 0);
        p.totalProperty.assign(36, 10.0f);
        return p;
    }
};

// --- soul shop ---

TEST_F(ShopsTest, SoulStoneBonusIsTakenBackExactlyAtTheRunsEnd) {
    Player& p = runPlayer();
    p.getBattle()->setInChapterSaveLevelId(1, 4);
    Laohun* const laohun = p.getLaohun();
    laohun->refreshHeroProperty(0, 3);  // stone 0 raises attack (property 1) by 3 x 2 / 100
    laohun->refreshHeroProperty(2, 5);  // stone 2 raises the maximum blood (property 0)
    EXPECT_FLOAT_EQ(p.totalProperty[1], 10.06f);
    EXPECT_EQ(p.soulStones[0], 3);
    // Ending the run subtracts the bonus of the stones held, sets the counts to zero and drops the
    // saved level to -1. The subtraction needs the counts, so they can only be cleared after it.
    laohun->clearLaohunStatus();
    EXPECT_FLOAT_EQ(p.totalProperty[1], 10.0f) << "no remainder stays";
    EXPECT_FLOAT_EQ(p.totalProperty[0], 10.0f);
    EXPECT_EQ(p.soulStones, std::vector<int>(11, 0));
    EXPECT_EQ(p.getBattle()->getInChapterSaveLevelId(1), -1);

    // A second end with no stones held has no bonus to take back: the property must stay at 10 and
    // not fall below it, while the saved level is still cleared.
    p.getBattle()->setInChapterSaveLevelId(1, 2);
    laohun->clearLaohunStatus();
    EXPECT_EQ(p.getBattle()->getInChapterSaveLevelId(1), -1);
    EXPECT_FLOAT_EQ(p.totalProperty[1], 10.0f);

    // Ten values do not fit the 11 stones, so the list is ignored as a whole and no count is
    // filled in.
    laohun->initCurrLaohunValue({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(p.soulStones, std::vector<int>(11, 0));
    // The valid stones are 0 to 10. Index 11 is just past the end and must neither write nor grow
    // the list.
    laohun->saveCurrLaohunValue(11, 5);
    EXPECT_EQ(p.soulStones.size(), 11u);
}

// A unit size at the int range and a stone count at it: the shares are exact in double precision,
// never wrapped, and the bonus is still taken back whole at the run's end.
TEST_F(ShopsTest, HugeUnitSizesAndStoneCountsDoNotOverflow) {
    // The temporary directory holds a chapter table whose first unit size is the largest int. It
    // has to exist until the test ends, as the resource root points to it.
    testsupport::TempDir root;
    root.write("Config/TblChapter.json",
               R"({"1.0": {"LaohunPropertyBaseValue": "{2147483647,2,2,1,1,1,1,1,1,1,1}",
                           "LaohunshiRefreshCost": "{5,10}"}})");
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->setResourceRoot(root.path());
    files->setSearchPaths({QEL_SOURCE_DIR "/Data", QEL_SOURCE_DIR "/Data/res", QEL_SOURCE_DIR "/Data/Config"});
    // Drops the tables that may already be loaded, so that the next access reads the chapter file
    // written above. This must happen before runPlayer(), which selects chapter 1.
    ConfigDataCenter::destroyInstance();

    Player& p = runPlayer();
    Laohun* const laohun = p.getLaohun();
    laohun->refreshHeroProperty(0, 1);
    laohun->refreshHeroProperty(0, 1);  // (1 + 1) x 2147483647 would wrap in int
    EXPECT_EQ(p.soulStones[0], 2);
    // The expected value is about 42.9 million, where neighbouring floats are 4 apart. The
    // tolerance of 8 allows for that rounding, while a wrapped product would be off by far more.
    EXPECT_NEAR(p.totalProperty[1], 10.0 + 2.0 * 2147483647 / 100.0, 8.0);
    laohun->clearLaohunStatus();
    // Adding to and subtracting from a float of that size can lose the small starting value, so
    // the property returns to 10 only within the same tolerance.
    EXPECT_NEAR(p.totalProperty[1], 10.0f, 8.0f);

    // Adding 5 to INT_MAX - 1 would overflow; the count has to stop at INT_MAX instead.
    p.soulStones[3] = INT_MAX - 1;
    laohun->refreshHeroProperty(3, 5);
    EXPECT_EQ(p.soulStones[3], INT_MAX);
}

TEST_F(ShopsTest, SoulOffersAreDrawnFromTheStream) {
    Player& p = runPlayer();
    Laohun* const laohun = p.getLaohun();
    p.soulStones.assign(11, 30);  // every stone at its cap
    laohun->ensureOffers();
    // The shop keeps eight offers even when no stone can be sold. The places are filled with
    // entries of amount 0 that are already marked as sold.
    ASSERT_EQ(p.soulOfferTypes.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(p.soulOfferSold[i]);
        EXPECT_EQ(p.soulOfferAmounts[i], 0);
    }

    // Emptying the types makes ensureOffers draw a new set in place of the one above.
    p.soulOfferTypes.clear();
    // The stones below the cap of 30 are 3, 9 and 10. U = 0.3 picks position trunc(0.3 x 3) = 0
    // among them, which is stone 3. U = 0.99 then gives the amount 1 + trunc(0.99 x 2) = 2. Only
    // these two draws are queued, so the later offers are checked by rules instead of exact
    // values.
    p.soulStones = {30, 30, 30, 28, 30, 30, 30, 30, 30, 29, 0};  // three below their cap
    // Stone 3 first (2 below its cap: amount 2 at U = 0.99, price "5,2"[1]).
    engine::sys::queueLrand48({lrandFor(0.3), lrandFor(0.99)});
    laohun->ensureOffers();
    EXPECT_EQ(p.soulOfferTypes[0], 3);
    EXPECT_EQ(p.soulOfferAmounts[0], 2);
    EXPECT_EQ(p.soulOfferPrices[0], 2);
    int real = 0;
    std::vector<bool> seen(11, false);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_FALSE(seen[static_cast<std::size_t>(p.soulOfferTypes[i])]) << "types are distinct";
        seen[static_cast<std::size_t>(p.soulOfferTypes[i])] = true;
        real += p.soulOfferSold[i] ? 0 : 1;
        // Stone 9 is at 29, one below its cap, so its amount is 1 whatever number is drawn.
        if (p.soulOfferTypes[i] == 9 && !p.soulOfferSold[i]) {
            EXPECT_EQ(p.soulOfferAmounts[i], 1);
        }
    }
    // Each of the three stones below the cap is offered once; the other five places are sold
    // fillers.
    EXPECT_EQ(real, 3);
}

TEST_F(ShopsTest, SoulOfferPurchaseAndPaidRefresh) {
    Player& p = runPlayer();
    Laohun* const laohun = p.getLaohun();
    p.soulOfferTypes = {2, 5};
    p.soulOfferAmounts = {5, 1};
    p.soulOfferPrices = {9, 5};
    p.soulOfferSold = {false, false};
    // Ten stones of unit size 2 are worth 10 x 2 / 100 = 0.2, which is why the maximum blood below
    // is set to 10.2. Buying 5 more adds 0.1 and gives 10.3.
    p.soulStones[2] = 10;
    p.totalProperty[0] = 10.2f;
    p.daibi = 8;
    // At 8 daibi the price of 9 is not covered: the offer stays unsold and no request leaves.
    EXPECT_EQ(laohun->buyOffer(0), logic::ServiceResult::NotEnoughDaibi);
    EXPECT_FALSE(p.soulOfferSold[0]);
    EXPECT_TRUE(sent.empty());
    p.daibi = 9;
    EXPECT_EQ(laohun->buyOffer(0), logic::ServiceResult::Done);
    EXPECT_TRUE(p.soulOfferSold[0]);
    EXPECT_EQ(p.soulStones[2], 15);
    EXPECT_FLOAT_EQ(p.totalProperty[0], 10.3f);
    EXPECT_EQ(p.daibi, 0);
    EXPECT_EQ(last<req_laohun_buy>().daibi_cost, 9);
    EXPECT_EQ(last<req_laohun_buy>().soul_stones, "{0,0,15,0,0,0,0,0,0,0,0}");
    // The balance is now 0, yet the answer is Unavailable and not NotEnoughDaibi, so the sold mark
    // is checked before the price.
    EXPECT_EQ(laohun->buyOffer(0), logic::ServiceResult::Unavailable);
    EXPECT_EQ(laohun->buyOffer(8), logic::ServiceResult::Unavailable);

    // One short of the first refresh price of 5. The refused attempt must not count as a refresh,
    // or the loop below would start at the price of 10.
    p.gouyu = 4;
    EXPECT_EQ(laohun->refreshOffers(), logic::ServiceResult::NotEnoughGouyu);
    p.gouyu = 100;
    // The price list has two entries, 5 and 10; from the third refresh on, the last one keeps
    // applying.
    const int costs[] = {5, 10, 10};
    for (const int cost : costs) {
        EXPECT_EQ(laohun->refreshCost(), cost);
        const int before = p.gouyu;
        EXPECT_EQ(laohun->refreshOffers(), logic::ServiceResult::Done);
        EXPECT_EQ(p.gouyu, before - cost);
        EXPECT_EQ(last<req_laohun_refurbish>().gouyu_cost, cost);
        EXPECT_EQ(p.soulOfferTypes.size(), 8u);
    }
    EXPECT_EQ(p.soulShopRefreshCount, 3);
}

// --- market, black market, treasure house ---

TEST_F(ShopsTest, MarketRefreshIsFreeEveryThreeHours) {
    Player& p = player();
    Jiaoyisuo* const shop = p.getJiaoyisuo();
    const int now = static_cast<int>(kStartTime);
    const struct {
        int last;
        int cost;
    } cases[] = {{0, 0}, {now - 10800, 0}, {now - 10799, 100}, {now, 100}};
    // 10800 seconds are three hours. Exactly that age is already free, one second less costs 100,
    // and a time of 0 is old enough to be free as well.
    for (const auto& c : cases) {
        p.saveJiaoyisuoRefreshTime(c.last);
        EXPECT_EQ(shop->marketRefreshCost(), c.cost) << c.last;
    }
    // The loop's last case left the refresh time at now, so this refresh has a price: 99 is
    // refused and 100 is just enough.
    p.gouyu = 99;
    EXPECT_EQ(shop->refreshMarket(), logic::ServiceResult::NotEnoughGouyu);
    EXPECT_TRUE(p.getBag()->items(logic::kBagExchange).empty());
    p.gouyu = 100;
    // Sets all the hint flags so that the refresh can be seen clearing the market's one.
    p.hintFlags.assign(10, 1);
    EXPECT_EQ(shop->refreshMarket(), logic::ServiceResult::Done);
    EXPECT_EQ(p.gouyu, 0);
    EXPECT_EQ(p.getJiaoyisuoRefreshTime(), now);
    EXPECT_EQ(p.hintFlags[logic::kTipJiaoyisuo], 0);
    const req_exchange_refurbish& refresh = last<req_exchange_refurbish>();
    EXPECT_EQ(refresh.gouyu_cost, 100);
    EXPECT_EQ(refresh.offers.size(), p.getBag()->items(logic::kBagExchange).size());
}

TEST_F(ShopsTest, MarketDrawIsPinnedByTheStream) {
    Player& p = player();
    Jiaoyisuo* const shop = p.getJiaoyisuo();
    // Seeds the generator anew for each draw and turns the offers into text, so two draws can be
    // compared by content and order rather than by pointer.
    const auto draw = [&] {
        engine::sys::srand48(77);
        shop->drawMarketOffers();
        std::vector<std::string> offers;
        for (const auto& offer : p.getBag()->items(logic::kBagExchange)) {
            offers.push_back(Bag::changeBagItemToString(*offer));
        }
        return offers;
    };
    const std::vector<std::string> first = draw();
    EXPECT_EQ(draw(), first);
    // The market has 16 places. The range is checked with ASSERT because the index is used to
    // address this list right afterwards.
    std::vector<bool> slots(16, false);
    for (const auto& offer : p.getBag()->items(logic::kBagExchange)) {
        ASSERT_GE(offer->index, 0);
        ASSERT_LT(offer->index, 16);
        EXPECT_FALSE(slots[static_cast<std::size_t>(offer->index)]) << "one offer per slot";
        slots[static_cast<std::size_t>(offer->index)] = true;
        EXPECT_EQ(offer->extra_values.size(), 2u);
        if (offer->type == 1) {
            EXPECT_GE(offer->count, 1);
            EXPECT_LE(offer->count, 4);
        }
    }
}

TEST_F(ShopsTest, MarketPurchaseCostsUnitPriceTimesCount) {
    Player& p = player();
    auto offer = std::make_unique<obj_bag_item>();
    offer->index = 4;
    offer->type = 1;
    offer->id = 3;
    offer->count = 5;
    // The first extra value chooses the currency, where 0 is gold, and the second is the price of
    // one piece: 20 x 5 pieces = 100 gold.
    offer->extra_values = {0, 20};
    // The bag takes ownership of the offer in the next step. The plain pointer stays usable
    // because a bought offer remains in its bag, marked as sold by extra = 1.
    obj_bag_item* const raw = offer.get();
    p.getBag()->addBagItem(logic::kBagExchange, std::move(offer));
    p.gold = 99;
    EXPECT_EQ(p.getJiaoyisuo()->buyMarketOffer(4), logic::ServiceResult::NotEnoughGold);
    EXPECT_EQ(raw->extra, 0);
    p.gold = 100;
    EXPECT_EQ(p.getJiaoyisuo()->buyMarketOffer(4), logic::ServiceResult::Done);
    EXPECT_EQ(p.gold, 0);
    EXPECT_EQ(raw->extra, 1);
    const obj_bag_item* const bought = p.getBag()->getCommonBagItemByTypeAndId(1, 3);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->count, 5);
    const req_exchange_buy& request = last<req_exchange_buy>();
    EXPECT_EQ(request.gold_cost, 100);
    EXPECT_EQ(request.gouyu_cost, 0);
    EXPECT_EQ(request.offer_entry.key, 4);
    // The request names two places: the market slot 4 of the offer, and the slot in the common bag
    // where the item arrived.
    EXPECT_EQ(request.bag_entry.key, bought->index);
    // With no gold left, a repeated purchase still reports Unavailable: the sold mark is tested
    // before the balance.
    EXPECT_EQ(p.getJiaoyisuo()->buyMarketOffer(4), logic::ServiceResult::Unavailable);
}

TEST_F(ShopsTest, BlackMarketPurchaseDrawsTheEquipment) {
    Player& p = player();
    auto offer = std::make_unique<obj_bag_item>();
    offer->index = 2;
    offer->type = 1;
    offer->id = 19;  // its pool: 1002 ... 1503
    offer->count = 1;
    // Currency 2 is daibi, at 8 for the single piece.
    offer->extra_values = {2, 8};
    p.getBag()->addBagItem(logic::kBagBlackMarket, std::move(offer));
    p.daibi = 7;
    EXPECT_EQ(p.getJiaoyisuo()->buyBlackMarketOffer(2), logic::ServiceResult::NotEnoughDaibi);
    p.daibi = 8;
    // A draw of 0 picks the first entry of the pool, which makes equipment 1002 the expected
    // result.
    engine::sys::queueLrand48({0});
    int stored = -1;
    // The optional second argument receives the common bag slot of the new item. The item stored
    // is equipment of type 0, not the offer's own type 1 and id 19.
    EXPECT_EQ(p.getJiaoyisuo()->buyBlackMarketOffer(2, &stored), logic::ServiceResult::Done);
    const obj_bag_item* const equipment = p.getBag()->getCommonBagItemByIdx(stored);
    ASSERT_NE(equipment, nullptr);
    EXPECT_EQ(equipment->type, 0);
    EXPECT_EQ(equipment->id, 1002);
    EXPECT_EQ(p.daibi, 0);
    EXPECT_EQ(last<req_exchange_heishibuy>().daibi_cost, 8);
    EXPECT_EQ(last<req_exchange_heishibuy>().bag_entry.key, stored);
}

TEST_F(ShopsTest, TreasureHousePaysWithTrialTokens) {
    Player& p = player();
    Jiaoyisuo* const shop = p.getJiaoyisuo();
    obj_bag_item* const tokens = putItem(p, logic::kBagCommon, 0, logic::kItemPlain, 17, 1);
    EXPECT_EQ(shop->buyTreasure(3), logic::ServiceResult::NotEnoughTokens);  // 5 of item 10 for 2
    tokens->count = 2;
    // One piece of the same item is already in slot 1, so the five bought are added to that stack,
    // giving 6, and no new slot is used.
    putItem(p, logic::kBagCommon, 1, logic::kItemPlain, 10, 1);
    EXPECT_EQ(shop->buyTreasure(3), logic::ServiceResult::Done);
    EXPECT_EQ(p.getBag()->getCommonBagItemByTypeAndId(1, 10)->count, 6);
    EXPECT_EQ(p.getBag()->getCommonBagItemByTypeAndId(1, 17), nullptr) << "the used-up stack leaves";
    const req_exchange_zhenbaogebuy& request = last<req_exchange_zhenbaogebuy>();
    // Key 0 with an empty value reports that slot 0 is now empty, since both tokens were spent. A
    // key of -1 would mean that no slot is named.
    EXPECT_EQ(request.material.key, 0);
    EXPECT_EQ(request.material.value, "");
    EXPECT_EQ(request.bag_entry.key, 1);
    EXPECT_EQ(request.extra_entry.key, -1);

    // The filled slots and the token stack in slot 0 leave no free place. The purchase is refused
    // before payment, so all 20 tokens remain.
    fillCommonBag(p, 149, 1);
    putItem(p, logic::kBagCommon, 0, logic::kItemPlain, 17, 20);
    EXPECT_EQ(shop->buyTreasure(0), logic::ServiceResult::BagFull);
    EXPECT_EQ(shop->treasureTokens(), 20);
    // This offer costs 6 tokens: 20 - 6 = 14. The stack survives, so the request carries its
    // remaining content as text instead of an empty value.
    EXPECT_EQ(shop->buyTreasure(4), logic::ServiceResult::Done) << "a star item needs no common slot";
    EXPECT_EQ(shop->treasureTokens(), 14);
    EXPECT_EQ(last<req_exchange_zhenbaogebuy>().material.value, Bag::changeBagItemToString(
                                                                     *p.getBag()->getCommonBagItemByIdx(0)));
    EXPECT_EQ(shop->buyTreasure(99), logic::ServiceResult::Unavailable);

    shop->reqExchangeZhenbaogebuy(nullptr, 3, net::noBagSlot(), net::noBagSlot(), net::noBagSlot());
    EXPECT_EQ(last<req_exchange_zhenbaogebuy>().material.key, -1);
}

TEST_F(ShopsTest, RequestsTakeCostsAtOnceAlsoOffline) {
    Player& p = player();
    p.gold = 50;
    p.gouyu = 40;
    p.daibi = 30;
    Jiaoyisuo* const shop = p.getJiaoyisuo();
    shop->reqExchangeRefurbish({}, 20);
    EXPECT_EQ(p.gouyu, 20);
    // Takes 10 gold, 5 gouyu and 3 daibi at once, leaving 40, 15 and 27. The null item is sent as
    // key -1.
    shop->reqExchangeHeishibuy(nullptr, 10, 5, 3);
    EXPECT_EQ(p.gold + p.gouyu + p.daibi, 40 + 15 + 27);
    EXPECT_EQ(last<req_exchange_heishibuy>().bag_entry.key, -1);
    // Only the 7 daibi are taken, from 27 to 20. The gains are just reported in the request.
    shop->reqExchangeDaibibuy(7, 1000, 9, net::noBagSlot(), net::noBagSlot());
    EXPECT_EQ(p.daibi, 20);
    EXPECT_EQ(p.gold, 40) << "won gold arrives with the answer";
    EXPECT_EQ(last<req_exchange_daibibuy>().gold_gain, 1000);
    EXPECT_EQ(last<req_exchange_daibibuy>().star_entry.key, -1);
    const std::size_t before = sent.size();
    // 41 is one more gold than the player has. The request is stopped before it is sent, and the
    // balance is not lowered or made negative.
    shop->reqExchangeBuy(nullptr, nullptr, 41, 0);
    EXPECT_EQ(sent.size(), before) << "a cost above the balance is refused";
    EXPECT_EQ(p.gold, 40);
    // Because costs are taken before an answer arrives, a request dropped while offline would
    // leave the player charged with the server unaware. None of the requests sent here may carry
    // that mark.
    for (const SentMessage& message : sent) {
        EXPECT_FALSE(message.dropWhenOffline) << message.name;
    }
}

// The balance rule of every answer of these services: set takes the server's value, lower only a
// smaller one; checked with server values above and below the local balance.
TEST_F(ShopsTest, BalanceTableOfTheAnswers) {
    enum Rule { Set, Lower, Untouched };
    // A different server value per currency, so a field applied to the wrong balance shows.
    struct Values {
        int gold;
        int gouyu;
        int daibi;
    };
    struct Row {
        const char* name;
        std::function<void(const Values& values)> deliver;
        Rule gold, gouyu, daibi;
    };
    // Pairs an empty answer with a function that copies in the fields this answer has, and returns
    // one callable for the table. It hides the message type, so rows of different answers fit in
    // one vector.
    const auto answer = [this](auto message, auto fill) {
        // The inner function keeps its own copy of the message and has to be mutable to fill it.
        // Both deliveries of a row use that copy, which works because the same fields are
        // overwritten each time.
        return [this, message, fill](const Values& values) mutable {
            fill(message, values);
            deliver(message);
        };
    };
    const std::vector<Row> rows = {
        {"ack_exchange_buy", answer(ack_exchange_buy{}, [](auto& m, const Values& v) { m.gold = v.gold; m.gouyu = v.gouyu; }), Lower, Lower, Untouched},
        {"ack_exchange_refurbish", answer(ack_exchange_refurbish{}, [](auto& m, const Values& v) { m.gouyu = v.gouyu; }), Untouched, Lower, Untouched},
        {"ack_exchange_heishibuy", answer(ack_exchange_heishibuy{}, [](auto& m, const Values& v) { m.gold = v.gold; m.gouyu = v.gouyu; m.daibi = v.daibi; }), Lower, Lower, Lower},
        {"ack_exchange_daibibuy", answer(ack_exchange_daibibuy{}, [](auto& m, const Values& v) { m.gold = v.gold; m.gouyu = v.gouyu; m.daibi = v.daibi; }), Set, Set, Lower},
        {"ack_laohun_buy", answer(ack_laohun_buy{}, [](auto& m, const Values& v) { m.daibi = v.daibi; }), Untouched, Untouched, Lower},
        {"ack_laohun_refurbish", answer(ack_laohun_refurbish{}, [](auto& m, const Values& v) { m.gouyu = v.gouyu; }), Untouched, Lower, Untouched},
        {"ack_pay_gold", answer(ack_pay_gold{}, [](auto& m, const Values& v) { m.gouyu = v.gouyu; m.gold = v.gold; }), Set, Lower, Untouched},
        {"ack_pay_daibi", answer(ack_pay_daibi{}, [](auto& m, const Values& v) { m.gouyu = v.gouyu; m.daibi = v.daibi; }), Untouched, Lower, Set},
        {"ack_task_result", answer(ack_task_result{}, [](auto& m, const Values& v) { m.gold = v.gold; m.gouyu = v.gouyu; }), Set, Set, Untouched},
        {"ack_mail_reward", answer(ack_mail_reward{}, [](auto& m, const Values& v) { m.gold = v.gold; m.gouyu = v.gouyu; m.daibi = v.daibi; }), Set, Set, Set},
        {"ack_wdsl_reward", answer(ack_wdsl_reward{}, [](auto& m, const Values& v) { m.gouyu = v.gouyu; m.gold = v.gold; }), Set, Set, Untouched},
    };
    Player& p = player();
    for (const Row& row : rows) {
        for (const int server : {50, 150}) {
            const Values values{server, server + 3, server + 6};
            // All three balances go back to 100 before each delivery, as the same player serves
            // every row and would otherwise carry over the previous result.
            p.gold = p.gouyu = p.daibi = 100;
            row.deliver(values);
            // A server value of 50 gives gouyu 53: Set and Lower both yield 53. With 150 it is
            // 153: Set yields 153 and Lower keeps 100. Only the upper value tells these two rules
            // apart.
            const auto expected = [](Rule rule, int value) {
                return rule == Set ? value : rule == Lower ? std::min(value, 100) : 100;
            };
            EXPECT_EQ(p.gold, expected(row.gold, values.gold)) << row.name << " " << server;
            EXPECT_EQ(p.gouyu, expected(row.gouyu, values.gouyu)) << row.name << " " << server;
            EXPECT_EQ(p.daibi, expected(row.daibi, values.daibi)) << row.name << " " << server;
        }
    }
}
