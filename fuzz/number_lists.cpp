// The lists the server and the tables write as text, any bytes: brace lists and bare lists of
// numbers, "index,value" cells, reward strings and item strings. An item string that reads as an
// item writes back to a text that reads as the same item.
#include <string>

#include "Common/QelUtils.h"
#include "FuzzHarness.h"
#include "GUI/Start/GiftRewards.h"
#include "Logic/Bag.h"
#include "Logic/NumberLists.h"

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qel::QelUtils::SplitStringToInt(text, ",");
    qel::QelUtils::SplitStringToFloat(text, ",");
    logic::intList(text);
    logic::floatList(text, "|");
    logic::splitText(text, "|");
    logic::pieceAt(text, ";", 2);
    int index = 0;
    float value = 0.f;
    logic::readIndexValuePair(text, index, value);
    logic::Reward reward;
    Bag::readReward(text, reward);
    gift::readGiftRewards(text);

    const logic::BagItemPtr item = Bag::readBagItem(text);
    if (!item) return;
    const std::string written = Bag::changeBagItemToString(*item);
    const logic::BagItemPtr again = Bag::readBagItem(written);
    fuzz::require(again != nullptr && Bag::changeBagItemToString(*again) == written);
}
