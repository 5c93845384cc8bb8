// The local login web service: an HTTP server on 127.0.0.1 (an ephemeral port unless one is
// given) that takes POSTed flat JSON objects of texts at "/<id>" and answers JSON. "login" issues
// a fresh token for the player (shared with the game server through the token book) and answers
// the members the client reads: version, token, user id, the game server's address, port and id,
// the channel name, account and server states and the three notices. "gifts" redeems a code it
// knows once per user (code 0 with the rewards text), else refuses it (1 unknown, 2 used).
//
// Misbehaviour for tests: a raw answer body and status per request id (any text: a non-object
// root, invalid JSON, an "ackMsgFlag" of 1 or 2, unknown members), and a delay. The transcript
// records each request with its token-like members redacted.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "TestServer/TokenBook.h"
#include "TestServer/Transcript.h"

namespace httplib {
class Server;
}

namespace testserver {

struct LoginWebOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string userId = "10001";
    std::string channelName = "qel";
    std::string gameHost = "127.0.0.1";
    int gamePort = 0;
    int serverId = 1;
};

class LoginWebService {
public:
    explicit LoginWebService(std::shared_ptr<TokenBook> tokens, LoginWebOptions options = {});
    ~LoginWebService();
    LoginWebService(const LoginWebService&) = delete;
    LoginWebService& operator=(const LoginWebService&) = delete;

    bool start();
    void stop();
    int port() const { return port_; }
    // The base URL the client posts to: "http://127.0.0.1:<port>/".
    std::string baseUrl() const;
    void setGamePort(int port);

    Transcript& transcript() { return transcript_; }

    // A gift code and its rewards text ("2*500*0,3*20*0").
    void addGiftCode(const std::string& code, const std::string& gifts);
    // Answers requests of this id with exactly this body and status from now on.
    void setRawAnswer(const std::string& id, const std::string& body, int status = 200);
    void setDelay(std::chrono::milliseconds delay);
    void resetMisbehaviour();
    int requestCount() const { return requests_.load(); }

private:
    std::string answer(const std::string& id, const std::string& body);

    std::shared_ptr<TokenBook> tokens_;
    LoginWebOptions options_;
    Transcript transcript_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};

    mutable std::mutex mutex_;
    std::map<std::string, std::string> gifts_;
    std::map<std::string, std::string> redeemed_;  // code -> user
    std::map<std::string, std::pair<std::string, int>> rawAnswers_;
    std::chrono::milliseconds delay_{0};
};

}  // namespace testserver
