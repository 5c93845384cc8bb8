#include "TestServer/PlayerState.h"

#include <algorithm>

namespace testserver {
namespace {

const net::MessageInfo& loginInfoClass() { return *net::findMessageByName("ack_login_info"); }

}  // namespace

PlayerState::PlayerState() : info_(loginInfoClass()) {
    setBalances(5000, 200, 100);
    info_.setInt("level", 1);
    info_.setText("nickname", "Hero");
}

void PlayerState::setBalances(std::int64_t gold, std::int64_t gouyu, std::int64_t daibi) {
    info_.setInt("gold", gold);
    info_.setInt("gouyu", gouyu);
    info_.setInt("daibi", daibi);
}

std::string PlayerState::bagItem(const std::string& bag, int index) const {
    const WireValue* list = info_.find(bag);
    if (list == nullptr || list->type != net::WireType::ListRecord) return {};
    for (const WireValue& entry : list->items) {
        if (entry.items[0].number == index) return entry.items[1].text;
    }
    return {};
}

bool PlayerState::setBagItem(const std::string& bag, int index, const std::string& item) {
    WireValue* list = info_.find(bag);
    if (list == nullptr || list->type != net::WireType::ListRecord || index < 0 || index >= kBagSlots) return false;
    auto& entries = list->items;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [index](const WireValue& entry) { return entry.items[0].number == index; }),
                  entries.end());
    if (item.empty()) return true;
    WireValue entry = emptyValue(net::FieldInfo{nullptr, net::WireType::Record, list->record, false});
    entry.items[0].number = index;
    entry.items[1].text = item;
    entries.push_back(std::move(entry));
    return true;
}

}  // namespace testserver
