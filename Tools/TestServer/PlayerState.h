// The one player the local game server keeps in memory. Its saved state is held as the body of
// the login-info answer itself (balances, hero values, bags, progress texts), so the answer to
// `req_login_info` is the state as it stands, and a request changes the state by field name:
// costs and gains move the three balances, bag-slot entries change the bag they name, and any
// other field that the state also has (a progress text, a property vector) replaces it.
// Beside it the state keeps what the login info does not carry: the mailbox with the currencies of
// opened attachments still owed to the player, the player's id in the rankings, and the open pay
// orders.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TestServer/WireBody.h"

namespace testserver {

// Result codes of the local server's refusals (0 is success).
enum ResultCode : std::int32_t {
    kResultOk = 0,
    kResultNotLoggedIn = 1,
    kResultBadSignature = 2,
    kResultNegativeAmount = 3,
    kResultGainTooLarge = 4,
    kResultBalanceTooLow = 5,
    kResultBadEntry = 6,    // a bag index out of range or a malformed item string
    kResultNotOwed = 7,     // a gain the server does not owe (mail currencies, a second reward)
    kResultUnknown = 8,     // an unknown mail, ranked player or shop item
};

// Currencies of opened mail attachments that the player has not yet collected.
struct MailCredit {
    std::int64_t gold = 0;
    std::int64_t gouyu = 0;
    std::int64_t daibi = 0;
};

class PlayerState {
public:
    static constexpr int kBagSlots = 150;

    PlayerState();

    // The saved state as the login-info answer carries it (result 0).
    const WireBody& loginInfo() const { return info_; }
    WireBody& loginInfo() { return info_; }

    std::int64_t gold() const { return info_.intOr("gold", 0); }
    std::int64_t gouyu() const { return info_.intOr("gouyu", 0); }
    std::int64_t daibi() const { return info_.intOr("daibi", 0); }
    void setBalances(std::int64_t gold, std::int64_t gouyu, std::int64_t daibi);

    // The item string at a bag index of the list named (such as "common_bag"), or empty.
    std::string bagItem(const std::string& bag, int index) const;
    // Sets (non-empty text) or empties (empty text) one slot; false for an index outside the bag.
    bool setBagItem(const std::string& bag, int index, const std::string& item);
    // The whole list of entries of a bag as the login info carries it (null for an unknown bag).
    const WireValue* bag(const std::string& bag) const { return info_.find(bag); }

    // --- mailbox ---
    // Adds a mail (status 0, no level condition) and returns its id. Attachments are
    // type*id*count entries joined by ",".
    int addMail(const std::string& title, const std::string& content, const std::string& attachments);
    // The mail records (a list of obj_mail_data, content included).
    const WireValue& mails() const { return mails_; }
    WireValue& mails() { return mails_; }
    WireValue* findMail(int id);
    MailCredit& mailCredit() { return credit_; }
    const MailCredit& mailCredit() const { return credit_; }

    // --- rankings and pay ---
    std::int64_t playerId() const { return playerId_; }
    // Opens an order for a shop item and returns its order id.
    std::string openOrder(int shopItem);
    // Closes an order; the shop item it was for, or -1 when no such order is open.
    int closeOrder(const std::string& orderId);
    std::vector<std::string> openOrders() const;

private:
    WireBody info_;
    WireValue mails_;
    int nextMailId_ = 1;
    MailCredit credit_;
    std::int64_t playerId_ = 900001;
    std::map<std::string, int> orders_;
    int nextOrder_ = 1;
};

}  // namespace testserver
