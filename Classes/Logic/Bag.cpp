#include "Logic/Bag.h"

#include "Common/QelString.h"
#include "Common/QelUtils.h"
#include "Engine/Log.h"
#include "Logic/NumberLists.h"

using logic::BagItemList;
using logic::BagItemPtr;

Bag::Bag() : recastSourceIndex(3, -1), composeSourceIndex(5, -1) {}

std::string Bag::changeBagItemToString(const obj_bag_item& item) {
    std::string text;
    for (const int number : {item.index, item.type, item.id, item.count, item.extra, item.level}) {
        text += qel::QelString::int2String(number);
        text += '|';
    }
    text += qel::QelUtils::SplitIntToString(item.prefix_ids);
    text += '|';
    text += qel::QelUtils::SplitIntToString(item.prefix_values);
    text += '|';
    text += qel::QelUtils::SplitIntToString(item.extra_values);
    return text;
}

BagItemPtr Bag::readBagItem(const std::string& text) {
    const std::vector<std::string> fields = logic::splitText(text, "|");
    if (fields.size() < 9) {
        QEL_LOGE("bag item string with %zu fields is skipped", fields.size());
        return nullptr;
    }
    BagItemPtr item = std::make_unique<obj_bag_item>();
    int* const numbers[6] = {&item->index, &item->type, &item->id, &item->count, &item->extra, &item->level};
    for (int i = 0; i < 6; ++i) {
        *numbers[i] = qel::QelString::string2Int(fields[static_cast<std::size_t>(i)]);
    }
    item->prefix_ids = logic::intList(fields[6]);
    item->prefix_values = logic::intList(fields[7]);
    item->extra_values = logic::intList(fields[8]);
    return item;
}

void Bag::addBagItem(int bagType, BagItemPtr item) {
    if (item) {
        list(bagType).push_back(std::move(item));
    }
}

obj_bag_item* Bag::findByIndex(int bagType, int index) const {
    for (const BagItemPtr& item : list(bagType)) {
        if (item->index == index) {
            return item.get();
        }
    }
    return nullptr;
}

obj_bag_item* Bag::getCommonBagItemByTypeAndId(int type, int id) const {
    for (const BagItemPtr& item : list(logic::kBagCommon)) {
        if (item->type == type && item->id == id) {
            return item.get();
        }
    }
    return nullptr;
}

BagItemList& Bag::list(int bagType) {
    return lists_[bagType >= 0 && bagType < logic::kBagTokenShop ? bagType : logic::kBagTokenShop];
}

const BagItemList& Bag::list(int bagType) const {
    return lists_[bagType >= 0 && bagType < logic::kBagTokenShop ? bagType : logic::kBagTokenShop];
}
