// The local game server: a TCP server on 127.0.0.1 (an ephemeral port unless one is given) that
// speaks the game's framing and messages through the message catalogue, for one client at a time
// and one player kept in memory. It checks the login signature against the token the login web
// service issued, answers the login, the login info (from the saved state) and the heartbeat, and
// every other request by the one answer rule over field names (AnswerRule.h), except the mailbox,
// the rankings and the pay orders (SpecialAnswers.h). Requests before a
// successful login are refused with result 1. A request must fill its frame exactly; a broken
// frame is logged in the transcript and not answered, a bad length closes the connection.
//
// Misbehaviour for tests, set from any thread: a forced result code, a delay, silence or a dropped
// connection per request class; answers written in small pieces or several merged into one write;
// pushes of any message (notices, a server-side heartbeat request) and of raw bytes (bad lengths,
// garbage, unknown keys, truncated bodies); dropping the connection now. A request enters the
// transcript as received only once the script has judged it, so a script changed after that is
// seen applies from the next request on.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Net/GameSocket.h"
#include "TestServer/AnswerRule.h"
#include "TestServer/PlayerState.h"
#include "TestServer/SpecialAnswers.h"
#include "TestServer/TokenBook.h"
#include "TestServer/Transcript.h"
#include "TestServer/WireBody.h"

namespace testserver {

struct GameServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: an ephemeral port
    std::string signWord;  // empty: the built-in default word
    AnswerLimits limits;
    PayCatalogue payCatalogue;   // the top-ups it sells; an order for anything else is refused
    bool payAtOnce = true;       // an order is paid at once; otherwise by completePayments()
};

class GameServer {
public:
    explicit GameServer(std::shared_ptr<TokenBook> tokens = std::make_shared<TokenBook>(),
                        GameServerOptions options = {});
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds and starts the server thread; false when the address cannot be bound.
    bool start();
    void stop();
    int port() const { return port_; }
    bool hasClient() const { return clientConnected_.load(); }

    Transcript& transcript() { return transcript_; }
    const Transcript& transcript() const { return transcript_; }
    const std::shared_ptr<TokenBook>& tokens() const { return tokens_; }

    // The player's saved state.
    PlayerState state() const;
    void editState(const std::function<void(PlayerState&)>& edit);
    // Puts a mail into the mailbox and sends `notify_new_mail`; the mail's id.
    int deliverMail(const std::string& title, const std::string& content, const std::string& attachments);
    // Completes every open pay order (credit and `notify_pay_result`); how many there were.
    int completePayments();

    // What the server still holds for its client (any thread), so that a caller that also knows
    // the client's side can tell when nothing is on the way: the bytes of the client's streams
    // read and judged (whatever they called for is queued by then), the outputs queued and not yet
    // written or given up, and the bytes written to clients. Answers held back to be merged are
    // not counted until they are queued.
    struct Backlog {
        std::uint64_t bytesJudged = 0;
        std::size_t toWrite = 0;
        std::uint64_t bytesWritten = 0;
    };
    Backlog backlog() const;

    // --- misbehaviour (by request class name) ---
    void setResult(const std::string& request, std::int32_t result);
    void setDelay(const std::string& request, std::chrono::milliseconds delay);
    void setSilent(const std::string& request, bool silent);
    void dropOn(const std::string& request);
    // Every write goes out in pieces of this many bytes (0: whole).
    void setSplitWrites(std::size_t pieceBytes);
    // Answers are held until this many are ready, then written together (0 or 1: each at once).
    void setMergeAnswers(int count);
    void resetMisbehaviour();

    // --- pushes ---
    // Sends a message of the class, its body filled by `fill` (zero or empty otherwise).
    bool push(const std::string& className, const std::function<void(WireBody&)>& fill = {});
    void pushRaw(std::vector<char> bytes);
    void dropConnection();

private:
    struct Output {
        std::chrono::steady_clock::time_point due;
        std::vector<char> bytes;
        std::string name;  // for the transcript; empty for raw bytes
        bool drop = false;
    };
    struct Script {
        std::map<std::string, std::int32_t> results;
        std::map<std::string, std::chrono::milliseconds> delays;
        std::set<std::string> silent;
        std::set<std::string> dropOn;
        std::size_t splitPiece = 0;
        int mergeCount = 0;
    };

    void loop();
    void acceptClient();
    void closeClient(const char* why);
    // Reads once; false when nothing more came or the connection ended.
    bool readClient(int flags);
    // Handles what the client sent before it went away.
    void drainClient();
    void handleFrame(const std::vector<char>& payload);
    std::optional<Reply> answerFor(const WireBody& request, std::optional<std::int32_t> forced);
    void noteLedger(const std::string& request, const std::string& ledger);
    void queueAnswer(WireBody answer, std::chrono::milliseconds delay);
    void queue(Output output);
    void flushDue();
    void writeOut(const Output& output);
    int pollTimeoutMs() const;
    void wake();

    std::shared_ptr<TokenBook> tokens_;
    GameServerOptions options_;
    Transcript transcript_;

    mutable std::mutex stateMutex_;
    PlayerState state_;

    mutable std::mutex scriptMutex_;
    Script script_;
    std::vector<char> merged_;
    int mergedCount_ = 0;

    mutable std::mutex outboxMutex_;
    std::deque<Output> outbox_;

    // Server thread only.
    int listenFd_ = -1;
    int clientFd_ = -1;
    net::FrameReader reader_;
    bool loggedIn_ = false;

    int wakeFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> clientConnected_{false};
    std::atomic<std::uint64_t> bytesJudged_{0};
    std::atomic<std::size_t> toWrite_{0};
    std::atomic<std::uint64_t> bytesWritten_{0};
    std::thread thread_;
};

}  // namespace testserver
