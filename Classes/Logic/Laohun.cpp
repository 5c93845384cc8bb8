/*
 * Keeps three things in the player in step: the count of each soul stone, the hero properties
 * those counts raise, and the four parallel lists describing the current offers. Offers are drawn
 * from the stone table, limited by what the player already holds, and stay until a refresh
 * replaces them. Buying one raises the count and the property together and then sends both totals,
 * so the changes must precede the request. The bonus is recomputed from count and unit size
 * whenever it is moved or removed, which works as long as the current chapter is the one the
 * stones were bought in.
 */
#include "Logic/Laohun.h"

#include <algorithm>

#include "Common/QelCString.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "Logic/Battle.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Logic/ServiceCosts.h"
#include "Logic/ServiceRandom.h"
#include "Net/Messages.h"

namespace {

// Bounds the random retries in drawType before it falls back to a plain search.
constexpr int kDrawAttempts = 10000;

bool isStone(int type) { return type >= 0 && type < logic::kSoulStoneCount; }

// The soul-shop row of a stone type.
struct StoneRow {
    // The most units of this stone the player may hold.
    int maxValue = 0;
    // The most units one offer may contain, before the cap and the price list narrow it.
    int valueRange = 0;
    std::vector<int> prices;  // entry amount - 1 is the price of an offer of that amount
};

StoneRow stoneRow(int type) {
    const rapidjson::Value* const row =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblLaohunshi(), type);
    StoneRow stone;
    // The empty result has a range and cap of 0 and no prices, so largestOffer gives 0 for it and
    // the stone can appear just as a sold filler.
    if (row == nullptr) {
        QEL_LOGE("soul shop: no row for stone %d; it is never offered", type);
        return stone;
    }
    stone.maxValue = config::readInt(row, cols::TblLaohunshi::MaxValue);
    stone.valueRange = config::readInt(row, cols::TblLaohunshi::ValueRange);
    stone.prices = logic::intList(config::readStr(row, cols::TblLaohunshi::CostValue));
    return stone;
}

// The largest amount an offer of the stone may have: within its range, below its cap and with a
// price in the table; 0 when the stone cannot be offered.
int largestOffer(const StoneRow& stone, int held) {
    // The smallest of three limits wins. With a range of 5, a cap of 20, 18 held and 4 prices, the
    // room is 2 and so is the result. Holding 25 gives -5, which is raised to 0. The subtraction
    // is done in 64 bits so extreme values cannot wrap.
    const long long room = std::min<long long>(stone.valueRange, static_cast<long long>(stone.maxValue) - held);
    return static_cast<int>(std::max(0LL, std::min<long long>(room, static_cast<long long>(stone.prices.size()))));
}

// The property share of `units` stones of a unit size, in hundredths; the product is taken in
// double precision, so no table or server value can overflow it.
float shareOf(int units, int unitSize) {
    // Three units of size 250 give 750 hundredths, which is 7.5 property points.
    return static_cast<float>(static_cast<double>(units) * unitSize) / 100.0f;
}

const rapidjson::Value* currentChapterRow(const Player& player) {
    const int chapter = player.getBattle()->getCurrGameChapter();
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblChapter(), chapter);
    if (row == nullptr) {
        QEL_LOGE("soul shop: no chapter row for chapter %d", chapter);
    }
    return row;
}

// A stone type drawn from the stream, retried while `taken` says so; after kDrawAttempts the
// first type that is not taken (a stream that never leaves the taken types cannot hang the game).
template <class Taken>
int drawType(Taken taken) {
    // The predicate should leave at least one type free. drawOffers ensures this: it asks for no
    // more real offers than there are offerable types, and eight offers in all need fewer than the
    // eleven types.
    for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
        const int type = logic::pickIndex(logic::kSoulStoneCount);
        if (!taken(type)) {
            return type;
        }
    }
    QEL_LOGE("soul shop: the random stream kept drawing taken stones; the first free one is used");
    for (int type = 0; type < logic::kSoulStoneCount; ++type) {
        if (!taken(type)) {
            return type;
        }
    }
    // Reached when every type is taken; the callers use the result as an index, so they must not
    // let that happen.
    return -1;
}

}  // namespace

void Laohun::initCurrLaohunValue(const std::vector<int>& list) {
    player_.soulStones = logic::exactOr(list, logic::kSoulStoneCount, 0);
}

void Laohun::saveCurrLaohunValue(int type, int value) {
    if (!isStone(type)) {
        QEL_LOGE("soul shop: stone %d does not exist; not stored", type);
        return;
    }
    // Brings a short or empty list to eleven entries before the write. The hero property is not
    // touched here; refreshHeroProperty and clearLaohunStatus adjust it themselves.
    player_.soulStones.resize(logic::kSoulStoneCount, 0);
    player_.soulStones[static_cast<std::size_t>(type)] = value;
}

void Laohun::reqLaohunBuy(int daibi) {
    if (!logic::takeCosts(player_, {{logic::Currency::Daibi, daibi}}, "soul-stone purchase")) {
        return;
    }
    req_laohun_buy request;
    request.daibi_cost = daibi;
    // The full totals are sent, not the difference, so buyOffer has to raise them before it calls
    // this.
    request.total_property = player_.totalProperty;
    request.soul_stones = player_.soulStones;
    logic::net_calls::send(request, false);
}

void Laohun::reqLaohunRefurbish(int gouyu) {
    if (!logic::takeCosts(player_, {{logic::Currency::Gouyu, gouyu}}, "soul-shop refresh")) {
        return;
    }
    req_laohun_refurbish request;
    request.gouyu_cost = gouyu;
    logic::net_calls::send(request, false);
}

std::vector<int> Laohun::unitSizes() const {
    const rapidjson::Value* const row = currentChapterRow(player_);
    std::vector<int> sizes = logic::intList(config::readStr(row, cols::TblChapter::LaohunPropertyBaseValue));
    // A short list is filled with zeros and a long one cut, so callers can index it with any stone
    // type. A stone without a size raises nothing.
    sizes.resize(logic::kSoulStoneCount, 0);
    return sizes;
}

void Laohun::clearLaohunStatus() {
    Battle* const battle = player_.getBattle();
    // The saved level is cleared for the chapter that is current now, and the sizes below are read
    // for the same one. Switching chapters before this call would take off shares of the wrong
    // size.
    battle->setInChapterSaveLevelId(battle->getCurrGameChapter(), -1);
    const std::vector<int> sizes = unitSizes();
    std::vector<float> total = player_.totalProperty;
    const std::vector<int> stones = player_.soulStones;
    for (int type = 0; type < logic::kSoulStoneCount; ++type) {
        const int units = logic::valueAt(stones, type);
        // A stone with no units added nothing, so it is left alone.
        if (units <= 0) {
            continue;
        }
        saveCurrLaohunValue(type, 0);
        const auto property = static_cast<std::size_t>(logic::kSoulStoneProperty[type]);
        // When the property list has no such entry there is no bonus in it to take off.
        if (property < total.size()) {
            // Uses the same share formula as the purchase, with the full count, so all purchases
            // of one stone are undone in one subtraction.
            total[property] -= shareOf(units, sizes[static_cast<std::size_t>(type)]);
        }
    }
    player_.totalProperty = total;
}

int Laohun::refreshCost() const {
    const std::vector<int> costs =
        logic::intList(config::readStr(currentChapterRow(player_), cols::TblChapter::LaohunshiRefreshCost));
    if (costs.empty()) {
        QEL_LOGE("soul shop: the chapter names no refresh price; no refresh");
        return -1;
    }
    const int last = static_cast<int>(costs.size()) - 1;
    // The number of refreshes so far picks the price, and the last price stays in force after the
    // list ends. With {20, 40, 80} the first refresh costs 20, the second 40, and the third and
    // later ones 80.
    return costs[static_cast<std::size_t>(std::clamp(player_.soulShopRefreshCount, 0, last))];
}

void Laohun::ensureOffers() {
    // Sold offers stay in the lists, so a shop that is sold out is not drawn again here; that
    // takes a refresh.
    if (player_.soulOfferTypes.empty()) {
        // Empties the other three lists too, so that all four start at the same length.
        clearOffers();
        drawOffers();
    }
}

void Laohun::clearOffers() {
    player_.soulOfferTypes.clear();
    player_.soulOfferAmounts.clear();
    player_.soulOfferPrices.clear();
    player_.soulOfferSold.clear();
}

void Laohun::drawOffers() {
    std::vector<StoneRow> rows;
    std::vector<int> largest;
    int offerable = 0;
    for (int type = 0; type < logic::kSoulStoneCount; ++type) {
        rows.push_back(stoneRow(type));
        // The cap counts what is held now, so units bought earlier shrink the next offers of that
        // stone.
        largest.push_back(largestOffer(rows.back(), logic::valueAt(player_.soulStones, type)));
        offerable += largest.back() > 0 ? 1 : 0;
    }
    // The offerable stones may be fewer than eight; the remaining places are filled below.
    const int real = std::min(offerable, logic::kSoulOfferCount);
    std::vector<bool> drawn(logic::kSoulStoneCount, false);
    // The one place that adds to the four lists, which keeps entry i of each describing the same
    // offer.
    const auto append = [this](int type, int amount, int price, bool sold) {
        player_.soulOfferTypes.push_back(type);
        player_.soulOfferAmounts.push_back(amount);
        player_.soulOfferPrices.push_back(price);
        player_.soulOfferSold.push_back(sold);
    };
    for (int made = 0; made < real; ++made) {
        // A type already drawn or at its cap is drawn again.
        const int type = drawType([&](int t) { return drawn[t] || largest[t] == 0; });
        drawn[static_cast<std::size_t>(type)] = true;
        const int most = largest[static_cast<std::size_t>(type)];
        // Gives an amount from 1 to most. With most at 5, a draw of 0.5 gives 1 + 2 = 3; the min
        // keeps a draw that rounds up to 5 from giving 6. As most is at most the number of prices,
        // amount - 1 is a valid index into them.
        const int amount = 1 + std::min(static_cast<int>(logic::drawUnit() * most), most - 1);
        append(type, amount, rows[static_cast<std::size_t>(type)].prices[static_cast<std::size_t>(amount - 1)], false);
    }
    for (int filler = real; filler < logic::kSoulOfferCount; ++filler) {
        // A filler may be a stone that is at its cap; it must just not be shown already, so the
        // eight types differ.
        const int type = drawType([&](int t) { return drawn[t]; });
        drawn[static_cast<std::size_t>(type)] = true;
        // Marked sold from the start, so buyOffer refuses it and its price of 0 cannot be used.
        append(type, 0, 0, true);
    }
}

logic::ServiceResult Laohun::buyOffer(int offer) {
    const auto at = static_cast<std::size_t>(offer);
    // All four lists are tested because each is indexed below.
    if (offer < 0 || at >= player_.soulOfferTypes.size() || at >= player_.soulOfferAmounts.size() ||
        at >= player_.soulOfferPrices.size() || at >= player_.soulOfferSold.size()) {
        QEL_LOGE("soul shop: offer %d does not exist", offer);
        return logic::ServiceResult::Unavailable;
    }
    if (player_.soulOfferSold[at]) {
        return logic::ServiceResult::Unavailable;
    }
    const int price = player_.soulOfferPrices[at];
    if (player_.daibi < price) {
        return logic::ServiceResult::NotEnoughDaibi;
    }
    player_.soulOfferSold[at] = true;
    // The order matters: the stone and the property are raised first because reqLaohunBuy sends
    // the player's totals as they stand.
    refreshHeroProperty(player_.soulOfferTypes[at], player_.soulOfferAmounts[at]);
    reqLaohunBuy(price);
    return logic::ServiceResult::Done;
}

logic::ServiceResult Laohun::refreshOffers() {
    const int cost = refreshCost();
    if (cost < 0) {
        return logic::ServiceResult::Unavailable;
    }
    if (player_.gouyu < cost) {
        return logic::ServiceResult::NotEnoughGouyu;
    }
    // The request goes out with the price read above; the count is raised afterwards and so
    // affects the next refresh.
    reqLaohunRefurbish(cost);
    ++player_.soulShopRefreshCount;
    // drawOffers appends, so without this the old offers would stay in front of the new ones.
    clearOffers();
    drawOffers();
    return logic::ServiceResult::Done;
}

void Laohun::refreshHeroProperty(int type, int units) {
    if (!isStone(type)) {
        QEL_LOGE("soul shop: stone %d does not exist; no bonus", type);
        return;
    }
    const int before = logic::valueAt(player_.soulStones, type);
    const int size = unitSizes()[static_cast<std::size_t>(type)];
    const long long sum = static_cast<long long>(before) + units;
    // The sum is held at the int range: 2147483640 plus 10 is stored as 2147483647. The bonus
    // below follows the stored count, not the requested units.
    const int after = qel::QelCString::double2Int(static_cast<double>(sum));
    if (after != sum) {
        QEL_LOGE("soul shop: stone %d at %d plus %d passes the int range; %d kept", type, before, units, after);
    }
    saveCurrLaohunValue(type, after);
    std::vector<float> total = player_.totalProperty;
    const auto property = static_cast<std::size_t>(logic::kSoulStoneProperty[type]);
    if (total.size() <= property) {
        // The property numbers run up to 13, so a short list is extended with zeros before it is
        // indexed.
        total.resize(property + 1, 0.0f);
    }
    // The old share is replaced by the new one. Going from 2 to 5 units of size 150 takes off 3.0
    // and adds 7.5, a gain of 4.5 points.
    total[property] -= shareOf(before, size);
    total[property] += shareOf(after, size);
    player_.refreshVecTotalHeroProperty(total);
}

// Restores the counts alone; the total property is not recomputed from them here.
void Laohun::fillLoginInfo(const ack_login_info& info) { initCurrLaohunValue(info.soul_stones.values()); }
