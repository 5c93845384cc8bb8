/*
 * Turns each purchase into a local change of the player's bag and balances followed by one message
 * to the server. The buy methods look an offer or table row up, check price, balance and room,
 * change the bag, and then call the matching req method, which takes the costs and sends the
 * request. The checks have to come first, because the req methods run after the goods are already
 * stored. The market's offers live in the bag's exchange list, where drawMarketOffers puts them
 * and buyMarketOffer finds them by slot.
 */
#include "Logic/GrantPayload.h"
#include "Logic/Jiaoyisuo.h"

#include <algorithm>
#include <string>

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "Engine/System.h"
#include "GUI/Notifications.h"
#include "Logic/Bag.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Logic/Rank.h"
#include "Logic/ServiceCosts.h"
#include "Logic/ServiceRandom.h"
#include "Net/Messages.h"

namespace {

// A null item becomes the record for "no slot", so a request can be filled without its caller
// testing the lookup first.
obj_bag_keyValue changeOf(const obj_bag_item* item) {
    return item == nullptr ? net::noBagSlot() : logic::slotChange(*item);
}

// The price of a pool entry: gold when it has one, else gouyu; empty when neither.
std::vector<int> marketPrice(const std::vector<int>& gold, const std::vector<int>& gouyu, int i) {
    // A price of -1 means the entry is not sold for that currency, and an entry missing from a
    // shorter list is read the same way. With gold {500, -1} and gouyu {-1, 20}, entry 0 costs 500
    // gold and entry 1 costs 20 gouyu.
    if (logic::valueAt(gold, i, -1) != -1) {
        return {logic::priceCodeOf(logic::Currency::Gold), logic::valueAt(gold, i)};
    }
    if (logic::valueAt(gouyu, i, -1) != -1) {
        return {logic::priceCodeOf(logic::Currency::Gouyu), logic::valueAt(gouyu, i)};
    }
    // An offer with this empty list can still be shown, but costsOf refuses it and it cannot be
    // bought.
    return {};
}

// The costs of a price list {currency, price} times `count`; false for an empty or negative price.
bool costsOf(const std::vector<int>& price, int count, int currencies, logic::Cost& cost) {
    if (price.size() < 2 || price[1] < 0 || count < 1) {
        return false;
    }
    // The product is formed in 64 bits because two valid ints can pass the int range: 50000 each
    // for 50000 pieces is 2,500,000,000. Such an amount is refused in the next step instead of
    // wrapping to a wrong or negative cost.
    const long long amount = static_cast<long long>(price[1]) * count;
    if (amount > 0x7fffffff) {
        return false;
    }
    logic::Currency currency = logic::currencyOfPriceCode(price[0]);
    // A shop that works with two currencies passes 2 and has no daibi column in its request, so a
    // daibi price is charged there as the same number of gouyu. The black market passes 3 and
    // keeps daibi as it is.
    if (currency == logic::Currency::Daibi && currencies == 2) {
        currency = logic::Currency::Gouyu;
    }
    // The caller's cost is written on success alone; after a false return it still holds what it
    // held before.
    cost = {currency, static_cast<int>(amount)};
    return true;
}

logic::ServiceResult shortOf(logic::Currency currency) {
    return currency == logic::Currency::Gold    ? logic::ServiceResult::NotEnoughGold
           : currency == logic::Currency::Gouyu ? logic::ServiceResult::NotEnoughGouyu
                                           : logic::ServiceResult::NotEnoughDaibi;
}

// Spreads a single cost over the per-currency arguments of a request. A cost of 300 gouyu gives 0
// for gold and 300 for gouyu.
int amountFor(const logic::Cost& cost, logic::Currency currency) {
    return cost.currency == currency ? cost.amount : 0;
}

}  // namespace

// --- requests ---

void Jiaoyisuo::reqExchangeBuy(const obj_bag_item* offer, const obj_bag_item* bought, int gold, int gouyu) {
    // When the costs cannot be taken nothing is sent. The goods are in the bag by the time
    // buyMarketOffer gets here, which is why it compares the balance beforehand.
    if (!logic::takeCosts(player_, {{logic::Currency::Gold, gold}, {logic::Currency::Gouyu, gouyu}}, "market purchase")) {
        return;
    }
    req_exchange_buy request;
    request.gold_cost = gold;
    request.gouyu_cost = gouyu;
    // Both changes are read from the items at this moment, so the offer must already be marked
    // sold and the bought item already stored.
    request.offer_entry = changeOf(offer);
    request.bag_entry = changeOf(bought);
    logic::net_calls::send(request, false);
}

void Jiaoyisuo::reqExchangeHeishibuy(const obj_bag_item* bought, int gold, int gouyu, int daibi) {
    if (!logic::takeCosts(player_, {{logic::Currency::Gold, gold}, {logic::Currency::Gouyu, gouyu}, {logic::Currency::Daibi, daibi}},
                          "black-market purchase")) {
        return;
    }
    req_exchange_heishibuy request;
    request.gold_cost = gold;
    request.gouyu_cost = gouyu;
    request.daibi_cost = daibi;
    // Unlike a market purchase, this request carries no change for the offer itself, just the
    // stored equipment.
    request.bag_entry = changeOf(bought);
    logic::net_calls::send(request, false);
}

void Jiaoyisuo::reqExchangeDaibibuy(int daibi, int gold, int gouyu, const obj_bag_keyValue& commonChange,
                                    const obj_bag_keyValue& starChange) {
    if (!logic::takeCosts(player_, {{logic::Currency::Daibi, daibi}}, "token-shop purchase")) {
        return;
    }
    req_exchange_daibibuy request;
    request.daibi_cost = daibi;
    // The winnings are written into the request and are not added to the player here; adding them
    // locally as well would credit them twice once the answer arrives.
    logic::putGrant(request, {gold, gouyu, 0, {}, {}, {}});
    request.bag_entry = commonChange;
    request.star_entry = starChange;
    logic::net_calls::send(request, false);
}

void Jiaoyisuo::reqExchangeZhenbaogebuy(obj_bag_item* payItem, int n, const obj_bag_keyValue& change1,
                                        const obj_bag_keyValue& change2, const obj_bag_keyValue& change3) {
    // The tokens are spent through the bag and not through takeCosts, so a negative amount has to
    // be stopped here. Zero is accepted.
    if (n < 0) {
        QEL_LOGE("treasure purchase: negative price %d refused", n);
        return;
    }
    req_exchange_zhenbaogebuy request;
    // Spending and reporting are one step: the value returned by spendMaterial goes out as the
    // material change. The three other changes were made by the caller before this call.
    request.material = player_.getBag()->spendMaterial(payItem, n);
    request.bag_entry = change1;
    request.star_entry = change2;
    request.extra_entry = change3;
    logic::net_calls::send(request, false);
}

void Jiaoyisuo::reqExchangeRefurbish(const std::vector<obj_bag_keyValue>& offers, int gouyu) {
    // A free refresh passes a cost of 0 and takes the same path, so the server is told about the
    // new offers in both cases.
    if (!logic::takeCosts(player_, {{logic::Currency::Gouyu, gouyu}}, "market refresh")) {
        return;
    }
    req_exchange_refurbish request;
    request.gouyu_cost = gouyu;
    request.offers = offers;
    logic::net_calls::send(request, false);
}

// --- market ---

int Jiaoyisuo::marketRefreshCost() const {
    const long long now = static_cast<long long>(engine::sys::time());
    // The limit is inclusive: 10799 seconds after the last refresh the cost is 100, at 10800 it is
    // 0. If the clock is set back the difference is negative and the refresh is paid.
    return now - player_.getJiaoyisuoRefreshTime() >= logic::kMarketRefreshSeconds ? 0 : logic::kMarketRefreshCost;
}

void Jiaoyisuo::drawMarketOffers() {
    Bag* const bag = player_.getBag();
    // The old offers go first, since the new ones are handed out over all sixteen slots again.
    bag->removeJiaoyisuo();
    // Holds the slots not yet given out. Each offer takes a random one out of the list, so no two
    // offers share a slot and the table rows are mixed across the screen.
    std::vector<int> freeSlots;
    for (int slot = 0; slot < logic::kMarketSlots; ++slot) {
        freeSlots.push_back(slot);
    }
    const rapidjson::Document& table = ConfigDataCenter::instance()->tblJiaoyisuo();
    for (rapidjson::SizeType r = 0; table.IsArray() && r < table.Size(); ++r) {
        const rapidjson::Value* const row = &table[r];
        const std::vector<int> pool = logic::intList(config::readStr(row, cols::TblJiaoyisuo::ItemPool));
        const std::vector<int> gold = logic::intList(config::readStr(row, cols::TblJiaoyisuo::GoldPrice));
        const std::vector<int> gouyu = logic::intList(config::readStr(row, cols::TblJiaoyisuo::GouyuPrice));
        const int type = config::readInt(row, cols::TblJiaoyisuo::Type);
        const int countBound = config::readInt(row, cols::TblJiaoyisuo::ItemSumRandom);
        int show = config::readInt(row, cols::TblJiaoyisuo::ShowSum);
        // An entry is drawn at most once per row, so the count may not exceed the pool; otherwise
        // the redraw loop below would run out of undrawn entries and never end.
        if (show > static_cast<int>(pool.size())) {
            QEL_LOGE("market row %u shows %d offers from a pool of %zu; only the pool is offered", r, show, pool.size());
            show = static_cast<int>(pool.size());
        }
        std::vector<bool> drawn(pool.size(), false);
        for (int made = 0; made < show; ++made) {
            // The break leaves this row's loop; a later row with something to show meets the same
            // test again.
            if (freeSlots.empty()) {
                QEL_LOGE("market rows offer more than %d goods; the rest are dropped", logic::kMarketSlots);
                break;
            }
            int i = logic::pickIndex(static_cast<int>(pool.size()));
            // Draws again until an entry comes up that this row has not used. One is left because
            // show is at most the pool size.
            while (drawn[static_cast<std::size_t>(i)]) {
                i = logic::pickIndex(static_cast<int>(pool.size()));
            }
            drawn[static_cast<std::size_t>(i)] = true;
            const auto freeAt = freeSlots.begin() + logic::pickIndex(static_cast<int>(freeSlots.size()));
            const int slot = *freeAt;
            int count = 1;
            if (type == logic::kItemPlain) {
                // The fraction is cut off and the result raised to at least 1. With a bound of 5,
                // a draw of 0.5 gives 2 pieces, and a draw of 0.1 gives 0, which becomes 1. Other
                // types are offered singly.
                count = std::max(1, static_cast<int>(logic::drawUnit() * countBound));
            }
            logic::BagItemPtr offer = bag->createBagItem(type, pool[static_cast<std::size_t>(i)], count, 0, 0);
            offer->index = slot;
            // Index i ties the three lists together: the price must come from the same position as
            // the pool entry. It is a unit price, multiplied by the count at purchase.
            offer->extra_values = marketPrice(gold, gouyu, i);
            bag->addBagItem(logic::kBagExchange, std::move(offer));
            // The iterator stays valid until here because freeSlots is not touched in between; the
            // slot number was copied out for the offer earlier.
            freeSlots.erase(freeAt);
        }
    }
    // Restarts the three hours, after a paid refresh as well as a free one.
    player_.saveJiaoyisuoRefreshTime(static_cast<int>(engine::sys::time()));
}

logic::ServiceResult Jiaoyisuo::refreshMarket() {
    // The cost has to be read before the draw: drawMarketOffers stores a new refresh time, after
    // which this would return 100 even for a free refresh.
    const int cost = marketRefreshCost();
    if (player_.gouyu < cost) {
        return logic::ServiceResult::NotEnoughGouyu;
    }
    drawMarketOffers();
    std::vector<obj_bag_keyValue> offers;
    for (int slot = 0; slot < logic::kMarketSlots; ++slot) {
        // Slots without an offer are skipped, so the list sent may be shorter than sixteen.
        if (const obj_bag_item* const offer = player_.getBag()->getJiaoyisuoItemByIdx(slot)) {
            offers.push_back(logic::slotChange(*offer));
        }
    }
    reqExchangeRefurbish(offers, cost);
    // The flag is cleared before the notification, so a listener that reads it finds the new
    // state.
    logic::setValueAt(player_.hintFlags, logic::kTipJiaoyisuo, 0);
    notify::post(NOTIFY_REFRESHTISHENGTIPS);
    return logic::ServiceResult::Done;
}

logic::ServiceResult Jiaoyisuo::buyMarketOffer(int slot) {
    Bag* const bag = player_.getBag();
    obj_bag_item* const offer = bag->getJiaoyisuoItemByIdx(slot);
    // A nonzero extra marks an offer as sold; it keeps its slot but cannot be bought twice.
    if (offer == nullptr || offer->extra != 0) {
        return logic::ServiceResult::Unavailable;
    }
    logic::Cost cost{logic::Currency::Gold, 0};
    // The count is part of the cost here: 3 pieces at 200 gold cost 600.
    if (!costsOf(offer->extra_values, offer->count, 2, cost)) {
        QEL_LOGE("market offer %d has no usable price; not sold", slot);
        return logic::ServiceResult::Unavailable;
    }
    if (logic::balanceOf(player_, cost.currency) < cost.amount) {
        return shortOf(cost.currency);
    }
    const bool star = offer->type == logic::kItemStar;
    // Star goods are kept in a bag of their own, so room is tested in the bag that will receive
    // them. Nothing has been changed up to this point.
    if (star ? bag->isXingzhouBagFull() : bag->getCommonBagIdx(*offer) < 0) {
        return logic::ServiceResult::BagFull;
    }
    const int index = star ? bag->saveNewBagItem_Xingzhou(*offer) : bag->saveNewBagItem_Common(*offer);
    // Marked before the request is built, because reqExchangeBuy takes the offer's change from
    // this same object.
    offer->extra = 1;
    // The stored item is looked up again by its index, since what is reported is the bag's own
    // entry and not the offer it came from.
    const obj_bag_item* const stored = star ? bag->getXingzhouBagItemByIdx(index) : bag->getCommonBagItemByIdx(index);
    reqExchangeBuy(offer, stored, amountFor(cost, logic::Currency::Gold), amountFor(cost, logic::Currency::Gouyu));
    return logic::ServiceResult::Done;
}

// --- black market ---

logic::ServiceResult Jiaoyisuo::buyBlackMarketOffer(int slot, int* storedIndex) {
    Bag* const bag = player_.getBag();
    obj_bag_item* const offer = bag->getHeishiItemByIdx(slot);
    if (offer == nullptr || offer->extra != 0) {
        return logic::ServiceResult::Unavailable;
    }
    logic::Cost cost{logic::Currency::Gold, 0};
    // The price covers the whole offer, so it is taken once, whatever count the offer holds.
    if (!costsOf(offer->extra_values, 1, 3, cost)) {
        QEL_LOGE("black-market offer %d has no usable price; not sold", slot);
        return logic::ServiceResult::Unavailable;
    }
    if (logic::balanceOf(player_, cost.currency) < cost.amount) {
        return shortOf(cost.currency);
    }
    // The offer's id leads to an item row whose pool lists the equipment it can turn into. The
    // pool is read before anything is taken, so an item without one costs the player nothing.
    const std::vector<int> pool = logic::intList(config::readStr(
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblItem(), offer->id), cols::TblItem::EquipPool));
    if (pool.empty()) {
        QEL_LOGE("black-market item %d names no equipment pool; not sold", offer->id);
        return logic::ServiceResult::Unavailable;
    }
    // Tested before the draw, so a refused purchase uses up no number of the random stream.
    if (bag->isCommonBagFull()) {
        return logic::ServiceResult::BagFull;
    }
    offer->extra = 1;
    const logic::BagItemPtr equipment =
        bag->createBagItem(logic::kItemEquip, pool[static_cast<std::size_t>(logic::pickIndex(static_cast<int>(pool.size())))], 1, 0, 0);
    const int index = bag->saveNewBagItem_Common(*equipment);
    if (storedIndex != nullptr) {
        *storedIndex = index;
    }
    reqExchangeHeishibuy(bag->getCommonBagItemByIdx(index), amountFor(cost, logic::Currency::Gold),
                         amountFor(cost, logic::Currency::Gouyu), amountFor(cost, logic::Currency::Daibi));
    return logic::ServiceResult::Done;
}

// --- treasure house ---

int Jiaoyisuo::treasureTokens() const {
    const obj_bag_item* const tokens =
        player_.getBag()->getCommonBagItemByTypeAndId(logic::kItemPlain, logic::kTrialTokenItemId);
    // No stack in the bag counts as zero tokens.
    return tokens == nullptr ? 0 : tokens->count;
}

logic::ServiceResult Jiaoyisuo::buyTreasure(int row) {
    const rapidjson::Value* const goods = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->tblZBGShop(), row);
    const logic::Reward reward{config::readInt(goods, cols::TblZBGShop::Type, -1),
                               config::readInt(goods, cols::TblZBGShop::ItemID),
                               config::readInt(goods, cols::TblZBGShop::ItemSum)};
    // The default of -1 makes a row without a price fail the next test; a default of 0 would give
    // the goods away. A price of 0 written in the table is accepted.
    const int price = config::readInt(goods, cols::TblZBGShop::NeedSum, -1);
    if (goods == nullptr || price < 0 || reward.count < 1 ||
        (reward.type != logic::kItemEquip && reward.type != logic::kItemPlain && reward.type != logic::kItemStar)) {
        QEL_LOGE("treasure row %d cannot be sold", row);
        return logic::ServiceResult::Unavailable;
    }
    if (treasureTokens() < price) {
        return logic::ServiceResult::NotEnoughTokens;
    }
    Bag* const bag = player_.getBag();
    logic::BagGrant grant;
    // Room is tested by the grant itself: when it fails the purchase ends before any token is
    // spent.
    if (!bag->grantRewards({reward}, grant, nullptr)) {
        return logic::ServiceResult::BagFull;
    }
    // A single reward was granted, so the first change of each list is the one to report; the list
    // it did not touch gives the "no slot" record.
    const obj_bag_keyValue common = grant.commonChanges.empty() ? net::noBagSlot() : grant.commonChanges.front();
    const obj_bag_keyValue star = grant.starChanges.empty() ? net::noBagSlot() : grant.starChanges.front();
    // The token stack is looked up after the grant, so the pointer reflects the bag as the grant
    // left it.
    reqExchangeZhenbaogebuy(bag->getCommonBagItemByTypeAndId(logic::kItemPlain, logic::kTrialTokenItemId), price,
                            common, star, net::noBagSlot());
    return logic::ServiceResult::Done;
}
