/*
 * Runs the login in two legs: an HTTP post whose answer fills the stored fields, then a socket
 * connection that logs in with them. onLoginServer leads to loginServerCallback, which stops early
 * on a version demand, a frozen account or a closed server. onConnectServer copies host and port
 * into the endpoint, starts the transport and calls onGameServer. The answer has to come first,
 * because the endpoint source yields nothing without one.
 */
#include "Logic/Login.h"

#include <cstddef>

#include "Common/QelString.h"
#include "Config/TextIds.h"
#include "GUI/Notifications.h"
#include "GUI/Windows.h"
#include "Engine/Log.h"
#include "Logic/LogicPorts.h"
#include "Net/HttpProxy.h"
#include "Net/LoginSignature.h"
#include "Net/SocketProxy.h"
#include "SDK/SDKMgr.h"

namespace {

// The longest user id, game-server host and channel name kept from the web login: they go into
// the game-server login frame and the host must be a usable name (at most 253 characters).
constexpr std::size_t kMaxIdentifierBytes = 255;
constexpr int kMaxPort = 65535;

bool isHomeScreenOpen() { return logic::screen_calls::isWindowOpen(WINDOW_HOME); }

}  // namespace

Login::Login(Player& player) : PlayerModule(player), signatureWord_(net::kDefaultLoginSignWord) {
    SDKMgr::instance()->setLoginService(this);
}

Login::~Login() {
    // Asks first whether the manager still exists, so a login destroyed after it does not call
    // instance() again.
    if (SDKMgr::hasInstance()) {
        SDKMgr::instance()->clearLoginService(this);
    }
}

std::map<std::string, std::string> Login::webLoginParameters(const std::string& markId) {
    SDKMgr* const sdk = SDKMgr::instance();
    return {
        {"id", "login"},
        {"channel", qel::QelString::int2String(sdk->getPlatformId())},
        {"version", qel::QelString::int2String(sdk->GetVersionCode())},
        {"markId", markId},
        {"devId", sdk->GetDeviceId()},
    };
}

void Login::onLoginServer(std::string markId) {
    QEL_LOGI("Login: posting the web login");
    // Nothing stored changes until the callback runs, so the values of an earlier answer stay in
    // force while the post is under way.
    net::HttpProxy::instance()->sendRequest(net::kRequestLogin, this,
                                            static_cast<net::HttpCallback>(&Login::loginServerCallback),
                                            webLoginParameters(markId), 0);
}

void Login::loginServerCallback(bool, rapidjson::Value& answer, void*) {
    // Set before the version test, so an answer that demands another version also counts as
    // answered, while the user id, host and port keep the values they had.
    answered_ = true;
    version_ = net::jsonInt(answer, "version");
    if (version_ != 0) {
        QEL_LOGW("Login: the web login asks for another version (%d); the login stops", version_);
        return;
    }
    userId_ = net::jsonText(answer, "userId", "", kMaxIdentifierBytes);
    serverHost_ = net::jsonText(answer, "serverIp", "", kMaxIdentifierBytes);
    serverId_ = net::jsonInt(answer, "serverId");
    serverPort_ = net::jsonInt(answer, "serverProt");
    // Both ends are accepted: 0 and 65535 pass, -1 and 65536 become 0.
    if (serverPort_ < 0 || serverPort_ > kMaxPort) {
        QEL_LOGE("Login: game-server port %d outside 0..%d; read as 0 (the connection will fail)", serverPort_,
                 kMaxPort);
        serverPort_ = 0;
    }
    channelName_ = net::jsonText(answer, "channelname", "", kMaxIdentifierBytes);
    // Needs userId_ from this answer, so it follows that assignment. The signature word is read
    // now; a later setSignatureWord takes effect with the next answer.
    signature_ = net::loginSignature(net::jsonText(answer, "token"), userId_, signatureWord_);

    // IsObject comes first because HasMember may only be called on a JSON object. Without the
    // member, userState_ keeps its last value, and so does isAccountFrozen.
    if (answer.IsObject() && answer.HasMember("userState")) {
        userState_ = net::jsonInt(answer, "userState");
        if (userState_ == 1) {
            QEL_LOGW("Login: the account is frozen");
            showFreezeAccountNumberPanel();
            return;
        }
    }
    // Reached only when the account is not reported frozen, so an answer with both states 1 shows
    // just the frozen message.
    if (answer.IsObject() && answer.HasMember("serverState")) {
        serverState_ = net::jsonInt(answer, "serverState");
        if (serverState_ == 1) {
            QEL_LOGW("Login: the game server is closed");
            logic::screen_calls::showExitWindow(textid::Dialog46);
            return;
        }
    }
    // An absent member leaves the stored notice alone, while one present with an empty text clears
    // it.
    const auto keepWhenPresent = [&answer](const char* member, std::string& field) {
        if (answer.IsObject() && answer.HasMember(member)) {
            field = net::jsonText(answer, member);
        }
    };
    keepWhenPresent("noticeGame", noticeGame_);
    keepWhenPresent("noticeUpdate", noticeUpdate_);
    keepWhenPresent("noticeActivity", noticeActivity_);
    QEL_LOGI("Login: web login answered; game server %s:%d (id %d)", serverHost_.c_str(), serverPort_, serverId_);

    if (isHomeScreenOpen()) {
        notify::post(LOGIN_USER_ID_ARRIVED, userId_);
    }
    if (getIsNotice() != -1) {
        showAnnouncement();
    }
}

bool Login::onConnectServer() {
    SocketProxy* const socket = SocketProxy::instance();
    SocketProxy::ServerEndpoint endpoint;
    endpoint.host = serverHost_;
    endpoint.port = serverPort_;
    endpoint.platformId = SDKMgr::instance()->getPlatformId();
    const bool known = answered_;
    // The lambda holds copies, not this object, so a later web login answer reaches the socket
    // only through another onConnectServer. It is set before run() so that the transport has its
    // address source when it starts.
    socket->setEndpointSource([known, endpoint]() -> std::optional<SocketProxy::ServerEndpoint> {
        if (!known) {
            return std::nullopt;
        }
        return endpoint;
    });
    const bool running = socket->run();
    if (!running) {
        QEL_LOGE("Login: the game-server connection could not be started");
        logic::screen_calls::showMessageBox(textid::Dialog22);
        return false;
    }
    onGameServer();
    return true;
}

// The version code travels as text but the platform id as a number, unlike the web login, which
// sends both as text.
req_login_server Login::makeGameServerLogin() const {
    req_login_server message;
    message.user_id = userId_;
    message.platform_id = SDKMgr::instance()->getPlatformId();
    message.channel_name = channelName_;
    message.login_sign = signature_;
    message.version_code = qel::QelString::int2String(SDKMgr::instance()->GetVersionCode());
    return message;
}

void Login::onGameServer() {
    // The login belongs to the connection it is sent on: a lost connection drops it, and the next
    // connection sends its own, so one connection never logs in twice.
    req_login_server message = makeGameServerLogin();
    logic::net_calls::send(message, true);
}

int Login::getIsNotice() const {
    // The order matches getNoticeText, so the index also picks the part between the bars. With an
    // empty game notice and a filled update notice the result is 1.
    const std::string* const notices[] = {&noticeGame_, &noticeUpdate_, &noticeActivity_};
    for (int i = 0; i < 3; ++i) {
        if (!notices[i]->empty()) {
            return i;
        }
    }
    return -1;
}

std::string Login::getNoticeText() const {
    return noticeGame_ + "|" + noticeUpdate_ + "|" + noticeActivity_;
}

void Login::showAnnouncement() {
    if (isHomeScreenOpen()) {
        // The event carries no text; it only says that notices are there to be read.
        notify::post(LOGIN_NOTICES_ARRIVED);
    }
}

void Login::showFreezeAccountNumberPanel() {
    logic::screen_calls::showMessageBox(textid::Dialog47);
}
