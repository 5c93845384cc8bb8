// The receive handlers of the login, heartbeat, disconnect, pay and mail notices and of every
// answer whose effect is a change of balances. The balance answers are described once, in
// HandledMessages.def, and served by `applyCurrencyAnswer`.
#include <cstdint>

#include "Common/QelString.h"
#include "Config/TextIds.h"
#include "Engine/Log.h"
#include "GUI/Notifications.h"
#include "GUI/SceneHost.h"
#include "GUI/Windows.h"
#include "Logic/Achieve.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/Mail.h"
#include "Logic/MessageRegistry.h"
#include "Logic/Pay.h"
#include "Logic/Player.h"
#include "Logic/Rank.h"

namespace {


enum class Currency { Gold, Gouyu, Daibi };
enum class Rule { Set, Lower };

struct CurrencyStep {
    Currency currency;
    Rule rule;
    std::int32_t (*read)(const INetPacket&);
};

template <class Message, std::int32_t Message::*Field>
std::int32_t readField(const INetPacket& packet) {
    return static_cast<const Message&>(packet).*Field;
}

Player* livePlayer(const INetPacket& message) {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        QEL_LOGE("%s arrived before the player exists; ignored", message.PacketName());
    }
    return player;
}

// The player an accepted answer (result 0) applies to; null when the server refused or there is
// no player yet.
template <class Message>
Player* playerForAccepted(const Message& message) {
    return message.result == 0 ? livePlayer(message) : nullptr;
}

void applyStep(Player& player, const CurrencyStep& step, std::int32_t value) {
    switch (step.currency) {
        case Currency::Gold:
            step.rule == Rule::Set ? player.refreshGoldCount(value) : player.refreshGoldCountforCost(value);
            break;
        case Currency::Gouyu:
            step.rule == Rule::Set ? player.refreshGouyuCount(value) : player.refreshGouyuCountforCost(value);
            break;
        case Currency::Daibi:
            step.rule == Rule::Set ? player.refreshDaibiCount(value) : player.refreshDaibiCountforCost(value);
            break;
    }
}

template <class Message, std::size_t N>
void applyCurrencyAnswer(const Message& message, const CurrencyStep (&steps)[N]) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    for (const CurrencyStep& step : steps) {
        applyStep(*player, step, step.read(message));
    }
    notify::post(NOTIFY_REFRESHGOLDCOUNT);
}

}  // namespace

// --- the handlers described by the list ---

#define QEL_SET(currency, field) CurrencyStep{Currency::currency, Rule::Set, &readField<Msg, &Msg::field>},
#define QEL_LOWER(currency, field) CurrencyStep{Currency::currency, Rule::Lower, &readField<Msg, &Msg::field>},
#define QEL_CURRENCY_ANSWER(message, steps)                 \
    void hander_##message(const message& received) {        \
        using Msg = message;                                \
        static const CurrencyStep kSteps[] = {steps};       \
        applyCurrencyAnswer(received, kSteps);              \
    }
#define QEL_NO_EFFECT(message) \
    void hander_##message(const message&) {}
#define QEL_OWN_HANDLER(message)
#define QEL_SCREEN_HANDLER(message)                                                              \
    void hander_##message(const message&) {                                                      \
        QEL_LOGI("%s: its screen's handler is not part of this build; ignored", #message);        \
    }
#include "Logic/HandledMessages.def"
#undef QEL_SET
#undef QEL_LOWER
#undef QEL_CURRENCY_ANSWER
#undef QEL_NO_EFFECT
#undef QEL_OWN_HANDLER
#undef QEL_SCREEN_HANDLER

// --- handlers written by hand ---

void hander_ack_login_server(const ack_login_server& message) {
    if (message.result != 0) {
        QEL_LOGW("game server refused the login (result %d)", message.result);
        return;
    }
    logic::net_calls::setOnline(true);
    // The requests made while the connection was down go out on every accepted login. From the
    // title screen they go before the player-data request, so the state it loads already holds
    // their effects; nothing is kept back to be replayed onto that state later.
    logic::net_calls::reSend();
    if (logic::screen_calls::isWindowOpen(WINDOW_HOME)) {
        // It belongs to this connection: a lost connection drops it instead of asking twice.
        req_login_info request;
        logic::net_calls::send(request, true);
        return;
    }
    notify::post(NOTIFY_NETWORK_OK);
}

void hander_notify_disconnect_tip(const notify_disconnect_tip&) { logic::screen_calls::showExitWindow(textid::Dialog24); }

void hander_notify_pay_result(const notify_pay_result& message) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    logic::screen_calls::hideWaitingForm();
    player->refreshGouyuCount(message.gouyu);
    notify::post(NOTIFY_REFRESHGOLDCOUNT);
    notify::post(NOTIFY_RMBBUY_OK, qel::QelString::string2Int(message.item_id));
}

void hander_ack_pay_gouyu(const ack_pay_gouyu& message) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    const int before = player->gouyu;
    player->refreshGouyuCount(message.gouyu);
    notify::post(NOTIFY_REFRESHGOLDCOUNT);
    if (message.gouyu > before) {
        player->chengjiuLogic(5, message.gouyu - before);
        player->getAchieve()->reqAchieveRefurbish();
    }
}

void hander_notify_new_mail(const notify_new_mail& message) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    player->getMail()->addMail(message.mail.id, message.mail);
    notify::post(NOTIFY_CHANGETANHAO);
}

void hander_req_heartbeat(const req_heartbeat&) {
    ack_heartbeat answer;
    logic::net_calls::send(answer, false);
}

void hander_notify_heartbeat(const notify_heartbeat&) { logic::net_calls::close(); }

// A rename's answer: on success the gouyu balance is the server's and the new name and its
// changed flag are stored here, so a rename is kept even when the rename screen closed before the
// answer came; whatever the result, the open rename screen is told.
void hander_ack_role_nickname_change(const ack_role_nickname_change& message) {
    Player* const player = livePlayer(message);
    if (player == nullptr) {
        return;
    }
    if (message.result == 0) {
        player->refreshGouyuCount(message.gouyu);
        if (!message.nickname.empty()) {
            player->nickname = message.nickname;
        }
        player->nickChanged = message.nick_changed;
        notify::post(NOTIFY_REFRESHGOLDCOUNT);
    }
    if (logic::screen_calls::isWindowOpen(WINDOW_ROLE)) {
        notify::post(NICKNAME_CHANGE_ANSWERED,
                     NicknameAnswer{message.result, message.gouyu, message.nick_changed, message.nickname});
    }
}

// --- pay, mail, rankings and profiles ---

void hander_ack_pay_order(const ack_pay_order& message) {
    if (Player* const player = playerForAccepted(message)) {
        player->getPay()->onPay(message.order_id, message.shop_key);
    }
}

void hander_ack_mail_list(const ack_mail_list& message) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    Mail* const mail = player->getMail();
    for (const obj_mail_data& record : message.mails) {
        mail->addMail(record.id, record);
    }
    mail->listLoaded = true;
    if (mail->openWhenLoaded) {
        notify::post(WINDOW_DATA_ARRIVED, WindowData{WINDOW_MAIL, 0});
    }
    logic::screen_calls::hideWaitingForm();
    notify::post(NOTIFY_CHANGETANHAO);
}

void hander_ack_receive_mail(const ack_receive_mail& message) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    if (player->getMail()->receiveMailContent(message.mail_id, message.content)) {
        notify::post(NOTIFY_CHANGETANHAO);
    }
    logic::screen_calls::hideWaitingForm();
    notify::post(MAIL_CONTENT_ARRIVED, message.mail_id);
}

void hander_ack_open_mail_attachment(const ack_open_mail_attachment& message) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    logic::screen_calls::hideWaitingForm();
    // The grant does not wait for the mail screen: a take confirmed while it is closed is not lost.
    const logic::MailGrant grant = player->getMail()->takeAttachments(message.mail_ids);
    notify::post(MAIL_ATTACHMENTS_TAKEN, grant);
}

void hander_ack_delete_mail(const ack_delete_mail& message) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    player->getMail()->deleteMails(message.mail_ids);
    logic::screen_calls::hideWaitingForm();
    notify::post(MAIL_LIST_CHANGED);
}

void hander_ack_rank(const ack_rank& message) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    player->getRank()->storeRankings(message);
    notify::post(WINDOW_DATA_ARRIVED, WindowData{WINDOW_RANK, 0});
    logic::screen_calls::hideWaitingForm();
}

void hander_ack_wdsl(const ack_wdsl& message) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    player->getRank()->storeTrialRanking(message);
    logic::screen_calls::changeScene(SCENE_WUSHENJIE);
}

void hander_ack_role_info(const ack_role_info& message) {
    Player* const player = playerForAccepted(message);
    if (player == nullptr) {
        return;
    }
    Rank* const rank = player->getRank();
    rank->addPlayerInfo(message.player);
    // The player-info screen shows the profile stored for the answer's rank position.
    if (rank->findPlayerInfoByIndex(message.player.rank) != nullptr) {
        notify::post(WINDOW_DATA_ARRIVED, WindowData{WINDOW_PLAYER_INFO, message.player.rank});
    }
    logic::screen_calls::hideWaitingForm();
}
