/*
 * Checks the mailbox from loading the list through reading and taking attachments to deletion. The
 * tests deliver server answers and then look at the stored mails, the bag and the requests that
 * were sent, while screenCalls, grants and boxes show what the player is told. A mail's status
 * carries most of the rules: 0 is new, 1 is read and 2 means that its attachments are taken.
 * Attachments are text in the form type*id*count, separated by commas. Items go into the bag at
 * once, whereas the gold is only reported in req_mail_reward and reaches the balance later.
 */
#include <gtest/gtest.h>

#include "Logic/Bag.h"
#include "Logic/Mail.h"
#include "ServiceFixture.h"

namespace {

// A level limit of -1 means no limit. The title is built from the id, so a test can tell a stored
// mail from a later copy with another title.
obj_mail_data mailOf(int id, int status, const std::string& attachments, int levelLimit = -1) {
    obj_mail_data mail;
    mail.id = id;
    mail.status = status;
    mail.attachments = attachments;
    mail.level_limit = levelLimit;
    mail.title = "mail " + std::to_string(id);
    return mail;
}

}  // namespace

class MailTest : public ServiceFixture {
protected:
    void listArrives(std::vector<obj_mail_data> mails) {
        ack_mail_list answer;
        answer.mails = std::move(mails);
        deliver(answer);
    }
    // Plays the server's confirmation that these mails are taken. The grant happens on this
    // answer, not when the request is sent.
    void takeConfirmed(std::vector<int> ids) {
        ack_open_mail_attachment answer;
        answer.mail_ids = std::move(ids);
        deliver(answer);
    }
};

TEST_F(MailTest, ListLoadsOnceKeepsStoredMailsAndOpensTheScreenOnlyWhenAsked) {
    Mail* const mail = player().getMail();
    // The counter is read through the pointer later on, so it has to be watched before the list
    // arrives.
    int* const marks = watch("NOTIFY_CHANGETANHAO");
    mail->openWhenLoaded = false;  // the battle HUD's silent load
    mail->reqMail();
    EXPECT_EQ(sentCount("req_mail_list"), 1);
    listArrives({mailOf(3, 0, ""), mailOf(9, 1, "1*17*5")});
    EXPECT_TRUE(mail->listLoaded);
    EXPECT_TRUE(screenCalls.empty());
    EXPECT_EQ(waitingHidden, 1);
    EXPECT_EQ(*marks, 1);

    // The body is stored before the second list arrives, to show that a reload does not wipe it.
    mail->receiveMailContent(9, "kept body");
    mail->openWhenLoaded = true;
    // The same id comes back with another status and title. The stored mail wins, so ids 3, 9 and
    // 12 make three mails and number 9 keeps its title.
    obj_mail_data again = mailOf(9, 0, "");
    again.title = "second copy";
    listArrives({again, mailOf(12, 0, "")});
    EXPECT_EQ(mail->mails.size(), 3u);
    EXPECT_EQ(mail->mails.at(9).title, "mail 9");
    EXPECT_EQ(mail->getMailContent(9), "kept body");
    EXPECT_EQ(screenCalls, std::vector<std::string>{"mail form"});

    // A non-zero result discards the whole answer, including the mails it carries.
    ack_mail_list refused;
    refused.result = 1;
    refused.mails = {mailOf(44, 0, "")};
    deliver(refused);
    EXPECT_EQ(mail->findMail(44), nullptr);
}

TEST_F(MailTest, ContentMarksANewMailReadAndRefreshesAnOpenScreen) {
    Mail* const mail = player().getMail();
    listArrives({mailOf(5, 0, ""), mailOf(6, 1, "")});
    int* const marks = watch("NOTIFY_CHANGETANHAO");
    EXPECT_EQ(mail->getMailContent(5), "");
    // A mail that is not stored gives the same empty text as a stored one whose body has not
    // arrived yet.
    EXPECT_EQ(mail->getMailContent(77), "");
    mail->reqMailInfo(5);
    EXPECT_EQ(last<req_receive_mail>().mail_id, 5);

    openWindows = {WINDOW_MAIL};
    ack_receive_mail answer;
    answer.mail_id = 5;
    answer.content = "hello";
    deliver(answer);
    EXPECT_EQ(mail->getMailContent(5), "hello");
    EXPECT_EQ(mail->mails.at(5).status, 1);
    EXPECT_EQ(*marks, 1);
    EXPECT_EQ(screenCalls.back(), "mail content 5");

    answer.mail_id = 6;  // already read: no new mark
    deliver(answer);
    EXPECT_EQ(*marks, 1);
    answer.mail_id = 99;  // not stored: the panel is still refreshed
    deliver(answer);
    EXPECT_EQ(screenCalls.back(), "mail content 99");
}

// Taking attachments grants each mail once: an answer naming a taken mail, or the same mail twice,
// grants nothing again; the grant goes into the bag and is reported with the balances.
TEST_F(MailTest, AttachmentsAreTakenOnce) {
    Player& p = player();
    Mail* const mail = p.getMail();
    // The three mails differ in status: the first is read, the second is already taken, and the
    // third is new but can still be taken.
    listArrives({mailOf(1, 1, "1*17*5,2*0*300"), mailOf(2, 2, "3*0*50"), mailOf(3, 0, "5*0*7")});
    openWindows = {WINDOW_MAIL};

    mail->reqMailAttach({1});
    EXPECT_EQ(last<req_open_mail_attachment>().mail_ids, std::vector<int>{1});
    // Mail 1 is named twice, mail 2 is already taken and 404 is not stored. What remains is a
    // single grant for mail 1, with 5 of item 17 and 300 gold.
    takeConfirmed({1, 1, 2, 404});
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].mailIds, std::vector<int>{1});
    EXPECT_TRUE(grants[0].notStored.empty());
    EXPECT_EQ(grants[0].gold, 300);
    const obj_bag_item* const tokens = p.getBag()->getCommonBagItemByTypeAndId(1, 17);
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(tokens->count, 5);
    EXPECT_EQ(mail->mails.at(1).status, 2);
    const req_mail_reward& saved = last<req_mail_reward>();
    EXPECT_EQ(saved.gold_gain, 300);
    EXPECT_EQ(saved.gouyu_gain, 0);
    ASSERT_EQ(saved.common_changes.size(), 1u);
    // The change is keyed by the item's slot in the bag, not by its item id.
    EXPECT_EQ(saved.common_changes[0].key, tokens->index);
    EXPECT_EQ(p.gold, 0) << "the gold arrives with the answer to the save";

    // Counted beforehand because an answer that grants nothing must not send another save either.
    const int saves = sentCount("req_mail_reward");
    takeConfirmed({1, 2});
    EXPECT_EQ(tokens->count, 5);
    EXPECT_EQ(sentCount("req_mail_reward"), saves);

    takeConfirmed({3});
    // Type 5 is reported as daibi, as type 2 is reported as gold.
    EXPECT_EQ(last<req_mail_reward>().daibi_gain, 7);
}

// The server has marked the mail taken and never offers it again: what fits is granted, the
// currencies always, and the player is told the rest.
TEST_F(MailTest, ANearlyFullBagGrantsWhatFitsAndTheMailIsTaken) {
    Player& p = player();
    Mail* const mail = p.getMail();
    // Leaves exactly one free slot, which the first attachment below uses up.
    fillCommonBag(p, logic::kBagSlots - 1);
    // The equipment takes the last slot, so item 17 finds no room and is listed in notStored. The
    // 100 gold needs no slot, and the star item is stored although the common bag is full.
    listArrives({mailOf(4, 1, "0*1001*1,1*17*2,2*0*100,4*101*1")});
    openWindows = {WINDOW_MAIL};
    takeConfirmed({4});
    EXPECT_EQ(mail->mails.at(4).status, 2);
    EXPECT_TRUE(p.getBag()->isCommonBagFull());
    EXPECT_EQ(p.getBag()->getCommonBagItemByTypeAndId(1, 17), nullptr);
    const req_mail_reward& saved = last<req_mail_reward>();
    EXPECT_EQ(saved.gold_gain, 100);
    EXPECT_EQ(saved.common_changes.size(), 1u);
    EXPECT_EQ(saved.star_changes.size(), 1u);
    ASSERT_EQ(grants.size(), 1u);
    ASSERT_EQ(grants[0].items.size(), 2u);  // the equipment and the star item
    ASSERT_EQ(grants[0].notStored.size(), 1u);
    EXPECT_EQ(grants[0].notStored[0].id, 17);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Dialog52: ", 0), 0u);
}

TEST_F(MailTest, ReceiveAllDeleteAllAndDeletion) {
    Player& p = player();
    // The level decides which of the limits below are met: 20 passes because the limit itself is
    // enough, while 21 and 1500 do not.
    p.level = 20;
    Mail* const mail = p.getMail();
    listArrives({mailOf(1, 0, "2*0*1"), mailOf(2, 0, "2*0*1", 1500), mailOf(3, 1, "2*0*1", 20),
                 mailOf(4, 1, "2*0*1", 21), mailOf(5, 2, "2*0*1"), mailOf(6, 1, ""), mailOf(7, 0, "")});
    // Mails 1 and 3 have untaken attachments within the level. Mails 2 and 4 fail on level, 5 is
    // already taken, and 6 and 7 carry nothing.
    EXPECT_EQ(mail->receivableMailIds(), (std::vector<int>{1, 3}));
    // Mail 5 is taken, and mail 6 is read with nothing attached. Mail 7 is also empty but still
    // new, so it is not offered for deletion.
    EXPECT_EQ(mail->deletableMailIds(), (std::vector<int>{5, 6}));

    openWindows = {WINDOW_MAIL};
    mail->reqDelMailID({5, 6});
    EXPECT_EQ(last<req_delete_mail>().mail_ids, (std::vector<int>{5, 6}));
    ack_delete_mail answer;
    // 88 is not stored and is passed over, so seven mails become five.
    answer.mail_ids = {5, 6, 88};
    deliver(answer);
    EXPECT_EQ(mail->mails.size(), 5u);
    EXPECT_EQ(mail->findMail(5), nullptr);
    EXPECT_EQ(screenCalls.back(), "mail list");
}

TEST(MailAttachments, EntriesAreReadAndDamagedOnesSkipped) {
    // "bad" has no fields and "4*115" lacks its count. Each is skipped by itself, and the valid
    // entries are kept in their order.
    const std::vector<logic::Reward> entries = logic::mailAttachments("1*17*5,2*0*300,bad,4*115");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, 1);
    EXPECT_EQ(entries[0].id, 17);
    EXPECT_EQ(entries[0].count, 5);
    EXPECT_EQ(entries[1].count, 300);
    // Empty text gives no entries at all, not one entry of zeros.
    EXPECT_TRUE(logic::mailAttachments("").empty());
}
