/*
 * Sends the mailbox requests, applies the confirmed results to the stored mails and turns
 * attachment texts into bag and balance changes. The requests leave the stored mails untouched;
 * receiveMailContent, takeAttachments and deleteMails make the changes. takeAttachments filters
 * the ids, parses the attachments, lets the bag grant them, marks the mails and reports the result
 * through reqMailSave. Status only rises here, and it decides which mails can be received, deleted
 * or granted.
 */
#include "Logic/GrantPayload.h"
#include "Logic/Mail.h"

#include <set>

#include "Engine/Log.h"
#include "Logic/Bag.h"
#include "Logic/LogicPorts.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Net/Messages.h"

namespace {

constexpr int kStatusNew = 0;
constexpr int kStatusRead = 1;
constexpr int kStatusTaken = 2;
constexpr int kNoLevelCondition = -1;
constexpr int kLevelConditionLimit = 1000;

}  // namespace

namespace logic {

// For "1*20*3,5*7" the result is the single entry {1, 20, 3}: the second part has two numbers and
// is skipped without spoiling the first.
std::vector<Reward> mailAttachments(const std::string& text) {
    std::vector<Reward> entries;
    for (const std::string& entry : splitText(text, ",")) {
        const std::vector<int> numbers = intList(entry, "*");
        if (numbers.size() != 3) {
            QEL_LOGE("mail attachment \"%s\" is not type*id*count; skipped", entry.c_str());
            continue;
        }
        entries.push_back({numbers[0], numbers[1], numbers[2]});
    }
    return entries;
}

}  // namespace logic

void Mail::reqMail() {
    req_mail_list request;
    // With false the request is not dropped while the connection is down; the other requests of
    // this class, the grant report included, do the same.
    logic::net_calls::send(request, false);
}

void Mail::reqMailInfo(int id) {
    req_receive_mail request;
    request.mail_id = id;
    logic::net_calls::send(request, false);
}

void Mail::reqMailAttach(const std::vector<int>& ids) {
    req_open_mail_attachment request;
    request.mail_ids = ids;
    logic::net_calls::send(request, false);
}

void Mail::reqDelMailID(const std::vector<int>& ids) {
    req_delete_mail request;
    request.mail_ids = ids;
    logic::net_calls::send(request, false);
}

void Mail::reqMailSave(int gouyu, int gold, int daibi, const std::vector<obj_bag_keyValue>& commonChanges,
                       const std::vector<obj_bag_keyValue>& starChanges,
                       const std::vector<obj_bag_keyValue>& otherChanges) {
    req_mail_reward request;
    // The braces start with gold, the parameters with gouyu. Both are int, so the compiler would
    // not notice a swap.
    logic::putGrant(request, {gold, gouyu, daibi, commonChanges, starChanges, otherChanges});
    logic::net_calls::send(request, false);
}

std::string Mail::getMailContent(int id) const {
    const obj_mail_data* const mail = findMail(id);
    return mail == nullptr ? std::string() : mail->content;
}

const obj_mail_data* Mail::findMail(int id) const {
    const auto found = mails.find(id);
    return found == mails.end() ? nullptr : &found->second;
}

std::vector<int> Mail::receivableMailIds() const {
    std::vector<int> ids;
    for (const auto& [id, mail] : mails) {
        // With a limit of 30, level 29 fails and level 30 passes. A limit of 1000 or more is never
        // met, whatever the hero's level.
        const bool levelMet = mail.level_limit == kNoLevelCondition ||
                              (mail.level_limit < kLevelConditionLimit && player_.level >= mail.level_limit);
        if (!mail.attachments.empty() && mail.status < kStatusTaken && levelMet) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::vector<int> Mail::deletableMailIds() const {
    std::vector<int> ids;
    for (const auto& [id, mail] : mails) {
        // A read mail that still has attachments stays out, so deleting in bulk does not throw
        // them away. A new mail stays out even without attachments.
        if (mail.status == kStatusTaken || (mail.status == kStatusRead && mail.attachments.empty())) {
            ids.push_back(id);
        }
    }
    return ids;
}

bool Mail::receiveMailContent(int id, const std::string& content) {
    const auto found = mails.find(id);
    if (found == mails.end()) {
        QEL_LOGW("mail %d is not stored; its body is not kept", id);
        return false;
    }
    found->second.content = content;
    // The body is replaced on every arrival, but only a new mail changes status; a taken mail must
    // not fall back to read, or its attachments could be granted again.
    if (found->second.status != kStatusNew) {
        return false;
    }
    found->second.status = kStatusRead;
    return true;
}

std::vector<int> Mail::untakenMails(const std::vector<int>& ids) const {
    std::vector<int> untaken;
    std::set<int> seen;
    for (const int id : ids) {
        const obj_mail_data* const mail = findMail(id);
        if (mail == nullptr) {
            QEL_LOGW("mail %d is not stored; skipped", id);
        } else if (mail->status >= kStatusTaken) {
            QEL_LOGW("mail %d: attachments already taken; nothing granted again", id);
        } else if (seen.insert(id).second) {
            untaken.push_back(id);
        }
    }
    return untaken;
}

logic::MailGrant Mail::takeAttachments(const std::vector<int>& ids) {
    logic::MailGrant result;
    result.mailIds = untakenMails(ids);
    // With no mail left to take, neither the bag nor the server is touched.
    if (result.mailIds.empty()) {
        return result;
    }
    std::vector<logic::Reward> rewards;
    for (const int id : result.mailIds) {
        // at() cannot throw here, since untakenMails let through only stored ids.
        for (const logic::Reward& entry : logic::mailAttachments(mails.at(id).attachments)) {
            rewards.push_back(entry);
        }
    }
    logic::BagGrant grant;
    player_.getBag()->grantWhatFits(rewards, grant);
    // Every mail in the grant becomes taken, even when some of its items did not fit; those are
    // reported in notStored and cannot be taken again from the mail.
    for (const int id : result.mailIds) {
        mails.at(id).status = kStatusTaken;
    }
    // Keeps only the three item types, because currencies are returned as totals in gold, gouyu
    // and daibi.
    for (const logic::Reward& entry : grant.granted) {
        if (entry.type == logic::kItemEquip || entry.type == logic::kItemPlain || entry.type == logic::kItemStar) {
            result.items.push_back(entry);
        }
    }
    result.notStored = grant.notStored;
    result.gold = grant.gold;
    result.gouyu = grant.gouyu;
    result.daibi = grant.daibi;
    reqMailSave(grant.gouyu, grant.gold, grant.daibi, grant.commonChanges, grant.starChanges, {});
    return result;
}

void Mail::deleteMails(const std::vector<int>& ids) {
    for (const int id : ids) {
        // An id listed twice is erased the first time and logged as not stored the second.
        if (mails.erase(id) == 0) {
            QEL_LOGW("mail %d is not stored; not deleted", id);
        }
    }
}
