/*
 * Keeps the player as message values: info_ is a complete ack_login_info body and mails_ the list
 * field of ack_mail_list, so answers can be made by copying them. Balances, bags and mails are
 * reached by field name, while pay orders live in a separate map from order id to shop item.
 * Nothing here locks, so callers on several threads must guard the object themselves.
 */
#include "TestServer/PlayerState.h"

#include <algorithm>

namespace testserver {
namespace {

const net::MessageInfo& loginInfoClass() { return *net::findMessageByName("ack_login_info"); }

// Copies the field out before the temporary body is destroyed. Though empty, it carries the record
// description that addMail needs to build a mail.
WireValue emptyMailList() { return *WireBody(*net::findMessageByName("ack_mail_list")).find("mails"); }

}  // namespace

PlayerState::PlayerState() : info_(loginInfoClass()), mails_(emptyMailList()) {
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
        // Relies on the record's field order: the slot index first, the item text second.
        // setBagItem writes entries the same way.
        if (entry.items[0].number == index) return entry.items[1].text;
    }
    return {};
}

bool PlayerState::setBagItem(const std::string& bag, int index, const std::string& item) {
    WireValue* list = info_.find(bag);
    if (list == nullptr || list->type != net::WireType::ListRecord || index < 0 || index >= kBagSlots) return false;
    auto& entries = list->items;
    // Removing the old entry first keeps at most one per slot. The new one goes to the end, so
    // setting slot 1 in 0,1,2 leaves 0,2,1; the list is not sorted by slot.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [index](const WireValue& entry) { return entry.items[0].number == index; }),
                  entries.end());
    // An empty text clears the slot, and succeeds even if it was already empty.
    if (item.empty()) return true;
    WireValue entry = emptyValue(net::FieldInfo{nullptr, net::WireType::Record, list->record, false});
    entry.items[0].number = index;
    entry.items[1].text = item;
    entries.push_back(std::move(entry));
    return true;
}

int PlayerState::addMail(const std::string& title, const std::string& content, const std::string& attachments) {
    WireValue mail = emptyRecord(*mails_.record);
    // Ids only count up, so a deleted mail's id is not given out again.
    const int id = nextMailId_++;
    fieldOf(mail, "id")->number = id;
    // Fixed times instead of the clock make the same mail come out the same in every run.
    fieldOf(mail, "send_time")->number = 1700000000;
    fieldOf(mail, "expire_time")->number = 1900000000;
    fieldOf(mail, "level_limit")->number = -1;
    fieldOf(mail, "attachments")->text = attachments;
    fieldOf(mail, "name_line")->text = "Village elder";
    fieldOf(mail, "title")->text = title;
    fieldOf(mail, "content")->text = content;
    mails_.items.push_back(std::move(mail));
    return id;
}

// The pointer leads into the mail list itself, so changes through it are saved. Do not keep it
// across adding or deleting mails, which can move the entries.
WireValue* PlayerState::findMail(int id) {
    for (WireValue& mail : mails_.items) {
        if (fieldOf(mail, "id")->number == id) return &mail;
    }
    return nullptr;
}

std::string PlayerState::openOrder(int shopItem) {
    const std::string id = "order-" + std::to_string(nextOrder_++);
    orders_[id] = shopItem;
    return id;
}

int PlayerState::closeOrder(const std::string& orderId) {
    const auto found = orders_.find(orderId);
    if (found == orders_.end()) return -1;
    const int shopItem = found->second;
    // Removed here, so closing the same order again gives -1, as for an unknown id.
    orders_.erase(found);
    return shopItem;
}

// Returns copies of the ids, so a caller can close orders while going through them.
std::vector<std::string> PlayerState::openOrders() const {
    std::vector<std::string> ids;
    for (const auto& order : orders_) ids.push_back(order.first);
    return ids;
}

}  // namespace testserver
