// The login service of the player model: it carries the account from the platform SDK's login to
// the game server. It posts the web login ("login") with the channel, app version code, the
// platform's login text and the device id; keeps what the answer returns (user id, game-server
// address, port and id, channel name, notices, account and server states, the version verdict;
// a member of another type, a user id, host or channel name longer than 255 bytes and a port
// outside 0..65535 read as empty or 0, each logged); signs the game-server login with the MD5 of
// the token, the user id and a fixed word (the token itself is not kept); connects the transport
// and sends `req_login_server`. It also keeps the platform-login state the back key and the title
// screen read (-1 while the platform login runs). It registers itself with the SDK manager while
// it lives. The token, the signature, the signature
// word and the platform's login text are never logged. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "Logic/PlayerModule.h"
#include "Net/Messages.h"
#include "SDK/SDKLoginService.h"

class Login : public PlayerModule, public SDKLoginService {
public:
    explicit Login(Player& player);
    ~Login() override;

    // --- SDKLoginService ---
    bool hasWebLoginAnswer() const override { return answered_; }
    void setSDKLoginState(int state) override { sdkLoginState_ = state; }
    int getSDKLoginState() const override { return sdkLoginState_; }
    // Posts the web login with the platform's login text.
    void onLoginServer(std::string markId) override;
    const std::string& getUserId() const override { return userId_; }

    // The web login's parameters for a login text (members "id", "channel", "version",
    // "markId", "devId").
    static std::map<std::string, std::string> webLoginParameters(const std::string& markId);
    // The web login answer (the HTTP proxy calls it only with ok true).
    void loginServerCallback(bool ok, rapidjson::Value& answer, void* userData);

    // Starts the network thread and connects; on success logs in to the game server, else shows
    // "Dialog22". Returns whether the transport runs.
    bool onConnectServer();
    // Sends `req_login_server` through the net port; a lost connection drops it (the next
    // connection logs in afresh).
    void onGameServer();
    // The game-server login: user id, platform id, channel name, signature, app version code.
    req_login_server makeGameServerLogin() const;

    // Index 0, 1 or 2 of the first non-empty notice; -1 when all are empty.
    int getIsNotice() const;
    // The three notices joined by "|".
    std::string getNoticeText() const;
    void showAnnouncement();
    // The one-button "account frozen" message.
    void showFreezeAccountNumberPanel();

    // The fixed word mixed into the signature; a setting whose default is the game server's.
    void setSignatureWord(std::string word) { signatureWord_ = std::move(word); }

    bool isAnswered() const { return answered_; }
    int getVersion() const { return version_; }
    const std::string& getServerHost() const { return serverHost_; }
    int getServerPort() const { return serverPort_; }
    int getServerId() const { return serverId_; }
    const std::string& getChannelName() const { return channelName_; }
    const std::string& getSignature() const { return signature_; }
    int getUserState() const { return userState_; }
    int getServerState() const { return serverState_; }
    bool isAccountFrozen() const { return userState_ == 1; }
    const std::string& getNoticeGame() const { return noticeGame_; }
    const std::string& getNoticeUpdate() const { return noticeUpdate_; }
    const std::string& getNoticeActivity() const { return noticeActivity_; }

private:
    bool answered_ = false;
    std::string userId_;
    std::string serverHost_;
    int serverId_ = 0;
    std::string signature_;
    int serverPort_ = 0;
    int userState_ = 0;
    int serverState_ = 0;
    std::string channelName_;
    std::string noticeGame_;
    std::string noticeUpdate_;
    std::string noticeActivity_;
    int sdkLoginState_ = 0;
    int version_ = 0;
    std::string signatureWord_;
};
