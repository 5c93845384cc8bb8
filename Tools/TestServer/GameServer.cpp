/*
 * Runs a scriptable TCP game server for one client at a time on a single background thread. That
 * thread polls a wake-up descriptor, the listening socket and the client, cuts incoming bytes into
 * frames, judges each request by the script and the player state, and puts the answers into an
 * outbox sorted by due time, which it then writes out. Other threads change the script or state
 * and queue pushes; they leave the client socket to the loop thread. The state, the script with
 * its held answers, and the outbox each have their own mutex. start must succeed before anything
 * can be sent, and stop joins the thread.
 */
#include "TestServer/GameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Net/ByteArray.h"
#include "Net/LoginSignature.h"

namespace testserver {
namespace {

using Kind = TranscriptEntry::Kind;
using Clock = std::chrono::steady_clock;

// Sends everything or reports false. A send may take only part of the bytes, so the loop goes on
// from `done`; when the socket is not ready it waits at most two seconds for room. MSG_NOSIGNAL
// turns a write to a closed peer into an error return instead of a SIGPIPE that would end the
// process.
bool sendAll(int fd, const char* bytes, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = ::send(fd, bytes + done, n - done, MSG_NOSIGNAL);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd waiting{fd, POLLOUT, 0};
            if (poll(&waiting, 1, 2000) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

GameServer::GameServer(std::shared_ptr<TokenBook> tokens, GameServerOptions options)
    : tokens_(std::move(tokens)), options_(std::move(options)) {
    // An empty sign word in the options selects the default one, so the login check has one value
    // to use.
    if (options_.signWord.empty()) options_.signWord = net::kDefaultLoginSignWord;
}

GameServer::~GameServer() { stop(); }

// Starting a running server changes nothing and reports true. On a failed bind or listen the
// descriptor is closed and reset, so start can be tried again.
bool GameServer::start() {
    if (thread_.joinable()) return true;
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    const int on = 1;
    // Lets a restarted server bind its port while connections of the previous run are still in
    // TIME_WAIT.
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
    if (inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1 ||
        bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd_, 4) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    // Reads the bound port back, because with port 0 the system picks a free one.
    socklen_t length = sizeof address;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The descriptor and the cleared stop flag must be in place before the thread starts, since
    // the loop uses both at once.
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    stop_ = false;
    thread_ = std::thread([this] { loop(); });
    return true;
}

// The flag is set before the wake-up so that the loop sees it when poll returns. The descriptors
// are closed only after the join, because the loop polls them until it ends.
void GameServer::stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    wake();
    thread_.join();
    if (clientFd_ >= 0) ::close(clientFd_);
    clientFd_ = -1;
    clientConnected_ = false;
    ::close(listenFd_);
    listenFd_ = -1;
    ::close(wakeFd_);
    wakeFd_ = -1;
}

// Returns a snapshot taken under the lock, so a request being answered is seen either wholly or
// not at all.
PlayerState GameServer::state() const {
    const std::lock_guard<std::mutex> lock(stateMutex_);
    return state_;
}

// The edit runs with the state mutex held, so it must not call state, deliverMail or
// completePayments on this server: the mutex is not recursive and the call would deadlock.
void GameServer::editState(const std::function<void(PlayerState&)>& edit) {
    const std::lock_guard<std::mutex> lock(stateMutex_);
    edit(state_);
}

int GameServer::deliverMail(const std::string& title, const std::string& content, const std::string& attachments) {
    WireValue mail;
    int id = 0;
    {
        const std::lock_guard<std::mutex> lock(stateMutex_);
        id = state_.addMail(title, content, attachments);
        mail = *state_.findMail(id);
    }
    // The notice announces the mail with an empty content field.
    fieldOf(mail, "content")->text.clear();
    // push runs the fill function before it returns, so capturing the local mail by reference is
    // sound.
    push("notify_new_mail", [&mail](WireBody& notice) { *notice.find("mail") = mail; });
    return id;
}

// Completes the open orders under the state lock, then records and queues the replies after
// releasing it. The result counts completed orders, not messages; an order that yields no reply is
// left out.
int GameServer::completePayments() {
    std::vector<Reply> paid;
    {
        const std::lock_guard<std::mutex> lock(stateMutex_);
        for (const std::string& order : state_.openOrders()) {
            if (std::optional<Reply> reply = completePayment(order, state_, options_.payCatalogue)) {
                paid.push_back(std::move(*reply));
            }
        }
    }
    for (Reply& reply : paid) {
        noteLedger("payment", reply.ledger);
        for (WireBody& message : reply.messages) queue(Output{Clock::now(), message.frame(), message.text(), false});
    }
    return static_cast<int>(paid.size());
}

void GameServer::noteLedger(const std::string& request, const std::string& ledger) {
    transcript_.add(Kind::Event, "ledger", request + ": " + ledger);
}

// Scripted results and delays are kept per request class and apply to each later request of that
// class until overwritten or reset.
void GameServer::setResult(const std::string& request, std::int32_t result) {
    const std::lock_guard<std::mutex> lock(scriptMutex_);
    script_.results[request] = result;
}

void GameServer::setDelay(const std::string& request, std::chrono::milliseconds delay) {
    const std::lock_guard<std::mutex> lock(scriptMutex_);
    script_.delays[request] = delay;
}

void GameServer::setSilent(const std::string& request, bool silent) {
    const std::lock_guard<std::mutex> lock(scriptMutex_);
    if (silent) {
        script_.silent.insert(request);
    } else {
        script_.silent.erase(request);
    }
}

// Works for one request: handleFrame removes the name when it acts on it, so a second drop needs a
// second call.
void GameServer::dropOn(const std::string& request) {
    const std::lock_guard<std::mutex> lock(scriptMutex_);
    script_.dropOn.insert(request);
}

// A piece size of 0 writes each output whole.
void GameServer::setSplitWrites(std::size_t pieceBytes) {
    const std::lock_guard<std::mutex> lock(scriptMutex_);
    script_.splitPiece = pieceBytes;
}

// Answers are gathered only for a count above 1.
void GameServer::setMergeAnswers(int count) {
    const std::lock_guard<std::mutex> lock(scriptMutex_);
    script_.mergeCount = count;
}

// Also discards answers held for merging. Outputs already in the outbox stay there with the due
// time they were given.
void GameServer::resetMisbehaviour() {
    const std::lock_guard<std::mutex> lock(scriptMutex_);
    script_ = Script{};
    merged_.clear();
    mergedCount_ = 0;
}

// Builds the message on the calling thread and returns false for a class name the catalogue lacks.
// True means queued, not delivered: without a client the loop records it as not sent. Pushes go
// straight to the outbox and are not merged with held answers.
bool GameServer::push(const std::string& className, const std::function<void(WireBody&)>& fill) {
    const net::MessageInfo* info = net::findMessageByName(className);
    if (info == nullptr) return false;
    WireBody body(*info);
    if (fill) fill(body);
    queue(Output{Clock::now(), body.frame(), body.text(), false});
    return true;
}

// Raw bytes carry no text, so writeOut sends them without a Sent entry in the transcript.
void GameServer::pushRaw(std::vector<char> bytes) { queue(Output{Clock::now(), std::move(bytes), {}, false}); }

// The drop passes through the outbox like any output, so those queued before it and already due
// are written first.
void GameServer::dropConnection() { queue(Output{Clock::now(), {}, {}, true}); }

// Lets a caller wait for quiet: once bytesJudged covers what it sent and toWrite is 0, the answers
// queued for those bytes have been dealt with. Answers still held for merging are not in toWrite.
GameServer::Backlog GameServer::backlog() const {
    // In this order: judged bytes have queued their outputs, and a written output has counted
    // its bytes before it stops counting as to write.
    Backlog backlog;
    backlog.bytesJudged = bytesJudged_.load();
    backlog.toWrite = toWrite_.load();
    backlog.bytesWritten = bytesWritten_.load();
    return backlog;
}

void GameServer::queue(Output output) {
    // Counted before the output becomes visible to the loop, which could otherwise write it and
    // count it down first.
    ++toWrite_;
    {
        const std::lock_guard<std::mutex> lock(outboxMutex_);
        // upper_bound places an output behind those with the same due time, so equal times keep
        // their queueing order. With outputs due at 100 and 300, a new one due at 100 goes between
        // them.
        const auto at = std::upper_bound(outbox_.begin(), outbox_.end(), output.due,
                                         [](Clock::time_point due, const Output& o) { return due < o.due; });
        outbox_.insert(at, std::move(output));
    }
    wake();
}

// Ends a running poll so that the loop sees a new output or the stop flag. Several wake-ups add up
// in the eventfd counter and one read clears them. The write result can be ignored: a full counter
// means that a wake-up is already pending.
void GameServer::wake() {
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    const ssize_t put = ::write(wakeFd_, &one, sizeof one);
    (void)put;
}

int GameServer::pollTimeoutMs() const {
    const std::lock_guard<std::mutex> lock(outboxMutex_);
    if (outbox_.empty()) return 200;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(outbox_.front().due - Clock::now());
    // The cast cuts off fractions, so 2.7 ms becomes 2; adding 1 makes poll wait 3 ms instead of
    // waking early and spinning. An output overdue by 5 ms gives -4, which is raised to 0 because
    // a negative timeout would make poll wait without end.
    return static_cast<int>(std::clamp<long long>(wait.count() + 1, 0, 200));
}

void GameServer::loop() {
    while (!stop_) {
        pollfd waits[3] = {{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}, {clientFd_, POLLIN, 0}};
        // The client entry stands last so that it can be left out of the count while nobody is
        // connected.
        poll(waits, clientFd_ >= 0 ? 3 : 2, pollTimeoutMs());
        if (waits[0].revents & POLLIN) {
            std::uint64_t count = 0;
            const ssize_t got = ::read(wakeFd_, &count, sizeof count);
            (void)got;
        }
        if (stop_) break;
        if (waits[1].revents & POLLIN) acceptClient();
        if (clientFd_ >= 0 && (waits[2].revents & (POLLIN | POLLHUP | POLLERR))) readClient(0);
        // Runs after reading, so an answer without delay leaves in the same pass as its request.
        flushDue();
    }
}

void GameServer::acceptClient() {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    if (clientFd_ >= 0) {
        // What the old connection still carries was sent before the new one was made.
        drainClient();
        closeClient("replaced by a new connection");
    }
    const int on = 1;
    // Without this, Nagle's algorithm could join small writes again and undo the split writes of
    // the script.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    clientFd_ = fd;
    // Half a frame left from the old connection would shift every frame of the new one; the login
    // does not carry over either.
    reader_.reset();
    loggedIn_ = false;
    clientConnected_ = true;
    transcript_.add(Kind::Event, "connect", {});
}

// Does nothing when no client is connected, so a second call adds no second disconnect entry. It
// takes the script mutex, so callers must have released it.
void GameServer::closeClient(const char* why) {
    if (clientFd_ < 0) return;
    ::close(clientFd_);
    clientFd_ = -1;
    loggedIn_ = false;
    clientConnected_ = false;
    {
        const std::lock_guard<std::mutex> lock(scriptMutex_);
        // Answers held for merging belong to the closed connection and must not be joined to those
        // of the next one.
        merged_.clear();
        mergedCount_ = 0;
    }
    transcript_.add(Kind::Event, "disconnect", why);
}

// Judges what has already arrived and stops when nothing is left; MSG_DONTWAIT keeps the last read
// from blocking.
void GameServer::drainClient() {
    while (clientFd_ >= 0 && readClient(MSG_DONTWAIT)) {
    }
}

// Returns true only if bytes were read and the connection is still open, which is what drainClient
// loops on. A read that would block or was interrupted returns false but keeps the connection.
bool GameServer::readClient(int flags) {
    char chunk[65536];
    const ssize_t got = ::recv(clientFd_, chunk, sizeof chunk, flags);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
        closeClient("closed by the client");
        return false;
    }
    if (got < 0) return false;
    std::vector<std::vector<char>> frames;
    const net::FrameReader::Status status = reader_.feed(chunk, static_cast<std::size_t>(got), frames);
    for (const std::vector<char>& payload : frames) {
        handleFrame(payload);
        // A frame can close the connection through the script; the frames behind it are then not
        // judged.
        if (clientFd_ < 0) break;
    }
    // Added after the frames were handled, so that backlog does not report bytes as judged before
    // their answers are queued. Bytes of an unfinished frame count too.
    bytesJudged_ += static_cast<std::uint64_t>(got);
    if (clientFd_ < 0) return false;
    // Checked after the loop, so complete frames that came before the bad length are still
    // handled.
    if (status == net::FrameReader::Status::BadLength) {
        transcript_.add(Kind::Event, "bad length", std::to_string(reader_.badLength()));
        closeClient("bad frame length");
        return false;
    }
    return true;
}

// The payload starts with three ints, 12 bytes in all: the first is skipped, the other two form
// the catalogue key, and the body follows. An unknown key, a class meant for the client or a body
// that does not decode exactly is recorded and gets no answer, but the connection stays open.
void GameServer::handleFrame(const std::vector<char>& payload) {
    ByteArray in(payload.data(), static_cast<int>(payload.size()), ByteArray::ReadOnly{});
    in.read_int();
    const std::int32_t mainId = in.read_int();
    const std::int32_t subId = in.read_int();
    const net::MessageInfo* info = net::findMessage(net::messageKey(mainId, subId));
    if (info == nullptr || info->direction == net::Direction::ToClient) {
        transcript_.add(Kind::Event, "unknown key", std::to_string(mainId) + "," + std::to_string(subId));
        return;
    }
    WireBody request(*info);
    std::string error;
    if (!request.decodeExact(payload.data() + 12, payload.size() - 12, error)) {
        transcript_.add(Kind::Event, "malformed", std::string(info->name) + ": " + error);
        return;
    }
    std::optional<std::int32_t> forced;
    std::chrono::milliseconds delay{0};
    bool drop = false;
    bool silent = false;
    {
        const std::lock_guard<std::mutex> lock(scriptMutex_);
        // erase returns how many names it removed, so the drop is used up here. If a request is
        // both on the drop list and silent, its first arrival drops the connection and later ones
        // meet silence.
        drop = script_.dropOn.erase(info->name) != 0;
        silent = !drop && script_.silent.count(info->name) != 0;
        if (const auto found = script_.results.find(info->name); found != script_.results.end()) forced = found->second;
        if (const auto found = script_.delays.find(info->name); found != script_.delays.end()) delay = found->second;
    }
    // Recorded only once the script has judged the request: whoever sees it received may change
    // the script without changing how this request is answered.
    transcript_.add(Kind::Received, info->name, request.text());
    // A silent or dropped request leaves before answerFor, so it does not change the player state.
    if (silent) return;
    if (drop) {
        closeClient("dropped by the script");
        return;
    }
    std::optional<Reply> reply = answerFor(request, forced);
    if (!reply) return;
    if (!reply->ledger.empty()) noteLedger(info->name, reply->ledger);
    for (WireBody& answer : reply->messages) queueAnswer(std::move(answer), delay);
}

// Tries the heartbeat, the login, the login info, then mail, rank, payment and the general
// answers; the first that replies ends the search. Heartbeats ignore the login and the scripted
// result. No result means that nothing is sent.
std::optional<Reply> GameServer::answerFor(const WireBody& request, std::optional<std::int32_t> forced) {
    const std::string name = request.name();
    const auto one = [](WireBody answer, std::string ledger = {}) { return Reply{{std::move(answer)}, std::move(ledger)}; };
    if (name == "ack_heartbeat") return std::nullopt;
    if (name == "req_heartbeat") return one(WireBody(*net::findMessageByName("ack_heartbeat")));
    if (name == "req_login_server") {
        const std::string userId = request.textOr("user_id", "");
        const std::optional<std::string> token = tokens_->tokenOf(userId);
        const bool signed_ = token && net::loginSignature(*token, userId, options_.signWord) ==
                                          request.textOr("login_sign", "");
        // The scripted result outranks the signature check: a forced OK logs in even an unknown
        // user, and another forced code refuses a correct signature. Without a token the signature
        // counts as bad.
        const std::int32_t result = forced ? *forced : signed_ ? kResultOk : kResultBadSignature;
        loggedIn_ = result == kResultOk;
        WireBody answer(*net::findMessageByName("ack_login_server"));
        answer.setInt("result", result);
        return one(std::move(answer));
    }
    // Held to the end, so a request's changes to the state cannot mix with editState or a payment
    // from another thread.
    const std::lock_guard<std::mutex> lock(stateMutex_);
    // Before a login this replaces even a scripted result.
    if (!loggedIn_) forced = kResultNotLoggedIn;
    if (name == "req_login_info") {
        const std::int32_t result = forced ? *forced : kResultOk;
        // A refusal carries an otherwise unfilled body of the same class, so no player data goes
        // out with it.
        WireBody answer = result == kResultOk ? state_.loginInfo() : WireBody(state_.loginInfo().info());
        answer.setInt("result", result);
        return one(std::move(answer));
    }
    if (std::optional<Reply> reply = answerMail(request, state_, options_.limits, forced)) return reply;
    if (std::optional<Reply> reply = answerRank(request, state_, options_.limits, forced)) return reply;
    if (std::optional<Reply> reply = answerPay(request, state_, options_.payCatalogue, options_.payAtOnce, forced)) {
        return reply;
    }
    std::string ledger;
    std::optional<WireBody> answer = answerRequest(request, state_, options_.limits, forced, &ledger);
    if (!answer) return std::nullopt;
    return one(std::move(*answer), std::move(ledger));
}

// With a merge count of 3, the first two answers are held and the third sends all three frames as
// one output, after the delay of that third answer.
void GameServer::queueAnswer(WireBody answer, std::chrono::milliseconds delay) {
    std::vector<char> bytes = answer.frame();
    {
        const std::lock_guard<std::mutex> lock(scriptMutex_);
        if (script_.mergeCount > 1) {
            merged_.insert(merged_.end(), bytes.begin(), bytes.end());
            // Recorded here because the joined output has no text, so writeOut would record
            // nothing for it.
            transcript_.add(Kind::Sent, answer.name(), answer.text());
            if (++mergedCount_ < script_.mergeCount) return;
            bytes = std::move(merged_);
            merged_.clear();
            mergedCount_ = 0;
            // Takes the outbox mutex while the script mutex is held. Code holding the outbox mutex
            // must therefore not take the script mutex, or the two could deadlock.
            queue(Output{Clock::now() + delay, std::move(bytes), {}, false});
            return;
        }
    }
    queue(Output{Clock::now() + delay, std::move(bytes), answer.text(), false});
}

// Takes one due output at a time and releases the lock before writing, so other threads can queue
// during a slow write and writeOut may take the script mutex.
void GameServer::flushDue() {
    for (;;) {
        Output output;
        {
            const std::lock_guard<std::mutex> lock(outboxMutex_);
            if (outbox_.empty() || outbox_.front().due > Clock::now()) return;
            output = std::move(outbox_.front());
            outbox_.pop_front();
        }
        writeOut(output);
        // Counted down after the write, so backlog does not see an output as finished before its
        // bytes are counted.
        --toWrite_;
    }
}

void GameServer::writeOut(const Output& output) {
    if (output.drop) {
        closeClient("dropped by the script");
        return;
    }
    // An output that comes due without a client is recorded and discarded, not kept for the next
    // connection.
    if (clientFd_ < 0) {
        transcript_.add(Kind::Event, "not sent", output.name);
        return;
    }
    if (!output.name.empty()) {
        // The field holds the whole message text; the part before the first brace is the class
        // name, and a text without a brace is taken whole.
        const std::string name = output.name.substr(0, output.name.find('{'));
        transcript_.add(Kind::Sent, name, output.name);
    }
    std::size_t piece = 0;
    {
        const std::lock_guard<std::mutex> lock(scriptMutex_);
        piece = script_.splitPiece;
    }
    // Cuts 10 bytes with a piece size of 4 into 4, 4 and 2. Size 0 becomes the full length; for an
    // empty output the loop below does not run.
    if (piece == 0) piece = output.bytes.size();
    for (std::size_t at = 0; at < output.bytes.size(); at += piece) {
        const std::size_t n = std::min(piece, output.bytes.size() - at);
        if (!sendAll(clientFd_, output.bytes.data() + at, n)) {
            // Requests that arrived before the write failed are still judged. If draining already
            // closed the connection, the close below does nothing.
            drainClient();
            closeClient("write failed");
            return;
        }
        bytesWritten_ += n;
        // A pause between pieces so that they reach the client as separate reads.
        if (at + n < output.bytes.size()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace testserver
