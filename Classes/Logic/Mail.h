// The player's mailbox as the game server holds it: mails by id in ascending order, loaded once
// per run (`listLoaded`) and kept up to date by new-mail notices, plus whether the arrival of the
// list opens the mail screen (`openWhenLoaded`). Mail status: 0 new, 1 read, 2 attachments taken.
// Attachments are "type*id*count" entries joined by ","; taking them is a rule of this service:
// when the server confirms the take (it has marked the mails taken and offers them no more), the
// attachments of each mail not yet taken go into the bags and balances as one grant by the bag's
// what-fits rule (currencies always, the items that fit, the player told the rest), the mails
// become status 2, and the grant is reported with `req_mail_reward`. A mail already taken grants
// nothing again, whatever an answer lists. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Logic/Bag.h"
#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

namespace logic {

// What taking the attachments of some mails did, for the attachment result panel.
struct MailGrant {
    std::vector<int> mailIds;       // the mails whose attachments were taken now
    std::vector<Reward> items;      // the item entries granted, in mail and entry order
    std::vector<Reward> notStored;  // the item entries (or parts) the bags could not hold
    int gold = 0;
    int gouyu = 0;
    int daibi = 0;
};

// The attachment entries of a mail text; entries that are not three numbers are skipped (logged).
std::vector<Reward> mailAttachments(const std::string& text);

}  // namespace logic

class Mail : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    void reqMail();
    void reqMailInfo(int id);
    void reqMailAttach(const std::vector<int>& ids);
    void reqDelMailID(const std::vector<int>& ids);
    // Wire order: gold, gouyu, daibi, then the common-bag, star-item-bag and third change lists.
    void reqMailSave(int gouyu, int gold, int daibi, const std::vector<obj_bag_keyValue>& commonChanges,
                     const std::vector<obj_bag_keyValue>& starChanges,
                     const std::vector<obj_bag_keyValue>& otherChanges);

    // Stores the mail unless its id is already stored (the stored record stays).
    void addMail(int id, const obj_mail_data& mail) { mails.emplace(id, mail); }
    // The stored body text, or "" when the id is not stored.
    std::string getMailContent(int id) const;
    const obj_mail_data* findMail(int id) const;
    void removeMailInfo() { mails.clear(); }
    void removeAllMailInfo() {}

    // --- rules ---
    // The mails the receive-all button takes: with attachments, not taken, and a level condition
    // of -1 or a level below 1000 that the hero has reached.
    std::vector<int> receivableMailIds() const;
    // The mails the delete-all-read button deletes: taken ones, and read ones without attachments.
    std::vector<int> deletableMailIds() const;
    // The body of a mail arrived: stored; a new mail becomes read. True when its status changed.
    bool receiveMailContent(int id, const std::string& content);
    // The server confirmed the take of the listed mails: the grant described above.
    logic::MailGrant takeAttachments(const std::vector<int>& ids);
    // The listed mails leave the map (ids not stored are skipped).
    void deleteMails(const std::vector<int>& ids);

    std::map<int, obj_mail_data> mails;
    bool listLoaded = false;
    bool openWhenLoaded = false;

private:
    // The ids of the listed mails that are stored and not taken, each once.
    std::vector<int> untakenMails(const std::vector<int>& ids) const;
};
