/*
 * Answers the mailbox requests from the saved mails, each handler returning its messages and a
 * ledger text of what changed. Attachments are paid out in two steps: takeAttachments marks a mail
 * as taken and adds its currencies to the mail credit, then collect lets the client claim gains
 * only up to that credit. A mail's status rises from 0 (unread) to 1 (read) to 2 (taken), and the
 * handlers here never lower it. A forced result other than kResultOk leaves mails and credit as
 * they were.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/QelNumberText.h"
#include "TestServer/SpecialAnswers.h"

namespace testserver {
namespace {

// The request's class must have an answer class, as the pointer is used unchecked; answerMail
// calls the handlers only for mail requests it knows by name.
WireBody answerOf(const WireBody& request, std::int32_t result, const PlayerState& state) {
    return emptyAnswer(*answerClassOf(request.info()), result, state);
}

// Adds the currencies of an attachment text (type*id*count entries joined by ",") to the credit.
void addCurrencies(const std::string& attachments, MailCredit& credit) {
    // For "2*0*500,3*0*20" the first entry ends at 7 and adds 500 gold, the second starts at 8 and
    // adds 20 gouyu, and `at` becomes 15, past the end.
    std::size_t at = 0;
    while (at < attachments.size()) {
        std::size_t end = attachments.find(',', at);
        if (end == std::string::npos) end = attachments.size();
        const std::string entry = attachments.substr(at, end - at);
        at = end + 1;
        std::vector<long long> fields;
        // An entry that does not read as three whole numbers is skipped alone; the entries after
        // it still count.
        if (!qel::QelNumberText::readWholeList(entry, "*", INT_MIN, INT_MAX, fields) || fields.size() != 3) continue;
        const long long type = fields[0];
        const long long count = fields[2];
        if (count <= 0) continue;
        // Entries of other types leave the credit unchanged, though takeAttachments still returns
        // their text to the client.
        if (type == 2) credit.gold += count;
        if (type == 3) credit.gouyu += count;
        if (type == 5) credit.daibi += count;
    }
}

Reply mailList(const WireBody& request, PlayerState& state, std::int32_t result) {
    WireBody answer = answerOf(request, result, state);
    if (result == kResultOk) {
        WireValue& list = *answer.find("mails");
        list = state.mails();
        // Clears the texts in the answer's copy only. The saved mails keep theirs, and readMail
        // sends them one at a time.
        for (WireValue& mail : list.items) fieldOf(mail, "content")->text.clear();
    }
    return Reply{{std::move(answer)}, "result " + std::to_string(result)};
}

Reply readMail(const WireBody& request, PlayerState& state, std::int32_t result) {
    const std::int64_t id = request.intOr("mail_id", -1);
    WireValue* mail = state.findMail(static_cast<int>(id));
    // Only a good result is replaced, so a forced code reaches the client even when the mail does
    // not exist.
    if (result == kResultOk && mail == nullptr) result = kResultUnknown;
    WireBody answer = answerOf(request, result, state);
    answer.setInt("mail_id", id);
    std::string ledger = "result " + std::to_string(result);
    if (result == kResultOk) {
        answer.setText("content", fieldOf(*mail, "content")->text);
        WireValue& status = *fieldOf(*mail, "status");
        // Only an unread mail moves to 1. Without this check, reading a mail whose attachments
        // were taken would set it back from 2 and let them be taken again.
        if (status.number == 0) {
            status.number = 1;
            ledger += "; mail " + std::to_string(id) + " read";
        }
    }
    return Reply{{std::move(answer)}, ledger};
}

Reply takeAttachments(const WireBody& request, PlayerState& state, std::int32_t result) {
    WireBody answer = answerOf(request, result, state);
    std::string ledger = "result " + std::to_string(result);
    if (result == kResultOk) {
        // The two lists run in parallel: the text at an index of spare1 belongs to the mail id at
        // the same index of mail_ids, so both must grow together.
        WireValue& taken = *answer.find("mail_ids");
        WireValue& texts = *answer.find("spare1");
        for (const WireValue& id : request.find("mail_ids")->items) {
            WireValue* mail = state.findMail(static_cast<int>(id.number));
            if (mail == nullptr) continue;
            WireValue& status = *fieldOf(*mail, "status");
            const std::string& attachments = fieldOf(*mail, "attachments")->text;
            // Also handles an id listed twice: for 7,7 the second pass finds status 2 and skips
            // it, so the credit is added once. Skipped ids are left out of the answer and do not
            // change the result.
            if (status.number >= 2 || attachments.empty()) continue;
            status.number = 2;
            // Raises the credit, not the balances; collect checks the later gains against it.
            addCurrencies(attachments, state.mailCredit());
            taken.items.push_back(id);
            WireValue text;
            text.type = net::WireType::String;
            text.text = attachments;
            texts.items.push_back(std::move(text));
            ledger += "; mail " + std::to_string(id.number) + " attachments taken";
        }
    }
    return Reply{{std::move(answer)}, ledger};
}

Reply deleteMails(const WireBody& request, PlayerState& state, std::int32_t result) {
    WireBody answer = answerOf(request, result, state);
    std::string ledger = "result " + std::to_string(result);
    if (result == kResultOk) {
        WireValue& deleted = *answer.find("mail_ids");
        auto& mails = state.mails().items;
        for (const WireValue& id : request.find("mail_ids")->items) {
            for (auto it = mails.begin(); it != mails.end(); ++it) {
                if (fieldOf(*it, "id")->number != id.number) continue;
                mails.erase(it);
                deleted.items.push_back(id);
                ledger += "; mail " + std::to_string(id.number) + " deleted";
                // erase() has made the iterator invalid, so the inner loop must end here. An id
                // that is unknown or already deleted matches nothing and is left out of the
                // answer.
                break;
            }
        }
    }
    return Reply{{std::move(answer)}, ledger};
}

// The gains of a collection must be owed by taken attachments; what is collected is owed no more.
Reply collect(const WireBody& request, PlayerState& state, const AnswerLimits& limits,
              std::optional<std::int32_t> forced) {
    MailCredit& credit = state.mailCredit();
    const std::int64_t gold = request.intOr("gold_gain", 0);
    const std::int64_t gouyu = request.intOr("gouyu_gain", 0);
    const std::int64_t daibi = request.intOr("daibi_gain", 0);
    const bool owed = gold <= credit.gold && gouyu <= credit.gouyu && daibi <= credit.daibi;
    // Each currency is checked by itself. With 500 gold owed, a gain of 300 passes and leaves 200;
    // another 300 is then refused. A result forced from outside skips this check.
    if (!forced && !owed) forced = kResultNotOwed;
    Reply reply;
    std::optional<WireBody> answer = answerRequest(request, state, limits, forced, &reply.ledger);
    // The credit falls only once the answer rule has accepted the request. A negative gain must
    // not get through: subtracting -5 would raise the credit by 5.
    if (answer->intOr("result", -1) == kResultOk && gold >= 0 && gouyu >= 0 && daibi >= 0) {
        // A forced kResultOk can let through more than is owed; the minimum then stops the credit
        // at zero.
        credit.gold -= std::min(gold, credit.gold);
        credit.gouyu -= std::min(gouyu, credit.gouyu);
        credit.daibi -= std::min(daibi, credit.daibi);
    }
    reply.messages.push_back(std::move(*answer));
    return reply;
}

}  // namespace

std::optional<Reply> answerMail(const WireBody& request, PlayerState& state, const AnswerLimits& limits,
                                std::optional<std::int32_t> forced) {
    const std::string name = request.name();
    // Goes first because collect must know whether a result was forced at all, which value_or
    // below no longer shows.
    if (name == "req_mail_reward") return collect(request, state, limits, forced);
    const std::int32_t result = forced.value_or(kResultOk);
    if (name == "req_mail_list") return mailList(request, state, result);
    if (name == "req_receive_mail") return readMail(request, state, result);
    if (name == "req_open_mail_attachment") return takeAttachments(request, state, result);
    if (name == "req_delete_mail") return deleteMails(request, state, result);
    // Tells the caller that this is no mailbox request, so that it can be answered elsewhere.
    return std::nullopt;
}

}  // namespace testserver
