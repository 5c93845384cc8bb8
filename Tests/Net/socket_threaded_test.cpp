// The TCP transport against the local game server: the login handshake byte for byte, the frame
// limits and the ways frames can arrive, a peer that goes away mid-frame, the offline queue,
// connects and closes while the main thread keeps sending, the choice of connect form, the time
// limit of every connect against a server that never answers, and requests that leave at once
// after a connect.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Director.h"
#include "Engine/Scheduler.h"
#include "Engine/support/FramePump.h"
#include "Logic/MessageRegistry.h"
#include "Net/LoginSignature.h"
#include "Net/Messages.h"
#include "Net/NetUiHooks.h"
#include "Net/SocketProxy.h"
#include "TestServer/GameServer.h"
#include "TestServer/NetworkSettle.h"

namespace {

using testserver::TranscriptEntry;
using Kind = TranscriptEntry::Kind;
using namespace std::chrono_literals;

// expectedLoginFrame spells this id out in hex, length word included, so a new value here needs
// new bytes there. The token reaches the wire only inside the signature.
const char* const kUser = "10001";
const char* const kToken = "t0k3n";

// Spaces are dropped first and the digits then read in pairs, so the grouping in a fixture is
// free: "05 00" and "0500" both give the bytes 05, 00. An odd last digit is ignored, and a pair
// that does not begin with a hex digit makes std::stoi throw.
std::vector<char> hexBytes(const std::string& text) {
    std::vector<char> out;
    std::string digits;
    for (const char c : text) {
        if (c != ' ') digits += c;
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// The length word is passed separately from the payload so that a test can announce a length that
// the bytes behind it do not have.
std::vector<char> lengthThenBytes(std::int32_t length, const std::vector<char>& payload) {
    std::vector<char> bytes;
    net::appendLengthWord(bytes, length);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// The header of ack_heartbeat (4, 1) padded with zeros to n bytes: a frame the client decodes
// whatever its length.
std::vector<char> heartbeatPayload(std::size_t n) {
    // The three words take 12 bytes, so an n below 12 would cut into the header. Callers pass 12
    // or more: an accepted length, or 16 for a frame that is to be refused.
    std::vector<char> payload = hexBytes("00000000 04000000 01000000");
    payload.resize(n, 0);
    return payload;
}

// Counts the net tips, which the tests use as the sign that the client noticed a lost or refused
// connection. The other hooks are deliberately inert.
class RecordingHooks : public net::NetUiHooks {
public:
    void showNetTips() override { ++netTips; }
    void showWaiting() override {}
    void hideWaiting() override {}
    void showMessageBox(const std::string&, int, BoxCallback) override {}
    int netTips = 0;
};

// The proxy connected to a local server, with a dispatch function that records what it got and
// answers the login like the player state does: online, then the offline queue.
class SocketFixture : public ::testing::Test {
protected:
    void SetUp() override {
        hooks_ = std::make_shared<RecordingHooks>();
        net::setNetUiHooks(hooks_);
        server_.tokens()->remember(kUser, kToken);
        ASSERT_TRUE(server_.start());
        // The port is read inside the callback, when the proxy asks for an endpoint. A test that
        // needs another peer replaces this source before it calls run().
        proxy()->setEndpointSource([this]() -> std::optional<SocketProxy::ServerEndpoint> {
            return SocketProxy::ServerEndpoint{"127.0.0.1", server_.port(), 200};
        });
        proxy()->setDecodedKeys(&logic::isHandledKey);
        // The name is recorded before the login is examined, so a refused login shows up in
        // received_ too. Only a result of 0 marks the proxy online and then releases the offline
        // queue, in that order; any other result leaves the queue as it was.
        proxy()->setDispatchFunction([this](INetPacket& message) {
            received_.push_back(message.PacketName());
            if (auto* login = dynamic_cast<ack_login_server*>(&message); login != nullptr && login->result == 0) {
                proxy()->setOnline(true);
                proxy()->reSend();
            }
            return true;
        });
        // Unreadable messages go into the same list as the handled ones, under a prefix, so that
        // one comparison checks the order of both kinds.
        proxy()->setUnreadableFunction([this](const INetPacket& message, const char*) {
            received_.push_back(std::string("unreadable ") + message.PacketName());
        });
    }

    // The proxy goes first because its callbacks capture this fixture and reach server_ and
    // received_. Destroying it before the server stops means the shutdown is not taken for a lost
    // connection.
    void TearDown() override {
        SocketProxy::destroyInstance();
        server_.stop();
        net::setNetUiHooks(nullptr);
    }

    static SocketProxy* proxy() { return SocketProxy::instance(); }

    // Runs scheduler frames until the condition holds.
    static bool pumpUntil(const std::function<bool()>& done) {
        return testsupport::pumpUntil(done, testsupport::schedulerFrame);
    }

    // These values are repeated byte for byte in expectedLoginFrame. The second argument, true,
    // lets the login out before the proxy is online; sent with false it would wait in the offline
    // queue for a login that could then never happen.
    void sendLogin() {
        req_login_server login;
        login.user_id = kUser;
        login.platform_id = 200;
        login.channel_name = "qel";
        login.login_sign = net::loginSignature(kToken, kUser);
        login.version_code = "7";
        proxy()->sendPacket(&login, true);
    }

    // run() tells only that the client side is connected. Waiting for the server's own "connect"
    // entry makes sure that it has a client before a test pushes to it. The transcript keeps
    // earlier entries, so a test that reconnects has to wait for a count of 2 instead.
    bool connectedAndServed() {
        return proxy()->run() && server_.transcript().waitFor(Kind::Event, "connect", 1, testsupport::kPumpLimit);
    }

    // Names must match in full, so "unreadable ack_login_server" does not count as an
    // "ack_login_server".
    std::size_t receivedCount(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& got : received_) n += got == name ? 1 : 0;
        return n;
    }

    testserver::GameServer server_;
    std::shared_ptr<RecordingHooks> hooks_;
    std::vector<std::string> received_;
};

// A socket listening on an ephemeral loopback port; `address` receives where.
int listenOnLoopback(int backlog, sockaddr_in& address) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, backlog);
    socklen_t length = sizeof address;
    // The port was left at zero, so bind picked a free one, and getsockname writes it back into
    // address. It is in network byte order there, which is why the callers apply ntohs.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return fd;
}

// A listening socket that records the first bytes a client writes.
class RawPeer {
public:
    RawPeer() : listen_(listenOnLoopback(1, address_)), port_(ntohs(address_.sin_port)) {}
    ~RawPeer() {
        if (client_ >= 0) ::close(client_);
        ::close(listen_);
    }
    int port() const { return port_; }
    // Accepts once and reads until n bytes are there (at most two seconds).
    std::vector<char> readBytes(std::size_t n) {
        pollfd waiting{listen_, POLLIN, 0};
        // The accepted socket is kept in client_, so a second call goes on reading from the same
        // connection. The two seconds apply to each wait and start again whenever bytes arrive.
        if (client_ < 0 && poll(&waiting, 1, 2000) == 1) client_ = accept(listen_, nullptr, nullptr);
        std::vector<char> out;
        char chunk[4096];
        while (client_ >= 0 && out.size() < n) {
            pollfd readable{client_, POLLIN, 0};
            if (poll(&readable, 1, 2000) != 1) break;
            const ssize_t got = recv(client_, chunk, sizeof chunk, 0);
            if (got <= 0) break;
            // A whole chunk is kept even when it passes n, so surplus bytes from the client make
            // the comparison fail. After a timeout or a close the result is shorter than n.
            out.insert(out.end(), chunk, chunk + got);
        }
        return out;
    }

private:
    // Members are initialised in declaration order: address_ is zeroed, listen_ fills it in
    // through listenOnLoopback, and port_ then reads the port from it. Moving address_ below
    // listen_ would wipe the port, and moving port_ above listen_ would read zero.
    sockaddr_in address_{};
    int listen_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// A listening port whose accept queue is full: a connect to it is never answered.
class SilentPort {
public:
    SilentPort() : listen_(listenOnLoopback(0, address_)), port_(ntohs(address_.sin_port)) {
        // Connections that are never accepted, until one is left unanswered.
        for (int i = 0; i < 8; ++i) {
            // Non-blocking, so that connect returns at once and the poll below can judge whether
            // it was answered. A blocking connect would hang on the very connection this loop is
            // looking for.
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            fillers_.push_back(fd);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
            pollfd waiting{fd, POLLOUT, 0};
            // A writable socket has finished connecting and taken up room in the queue, so the
            // loop tries another. One still pending after 100 ms shows that the queue is full.
            if (poll(&waiting, 1, 100) == 0) return;
        }
    }
    ~SilentPort() {
        for (const int fd : fillers_) ::close(fd);
        ::close(listen_);
    }
    int port() const { return port_; }

private:
    // The declaration order matters here as it does in RawPeer: address_, then listen_, then
    // port_.
    sockaddr_in address_{};
    int listen_ = -1;
    int port_ = 0;
    // Kept open until the destructor, because these connections are what fills the accept queue.
    std::vector<int> fillers_;
};

// Built from literal bytes rather than with the client's encoder, so an encoder mistake cannot
// hide in the expectation. Integers are little-endian, and each string is a length word followed
// by its bytes.
std::vector<char> expectedLoginFrame() {
    const std::string sign = net::loginSignature(kToken, kUser);
    std::vector<char> payload = hexBytes("00000000 01000000 00000000"  // reserved, main 1, sub 0
                                         "05000000 3130303031"          // "10001"
                                         "c8000000"                     // platform 200
                                         "03000000 71656c"              // "qel"
                                         "20000000");                   // signature length 32
    payload.insert(payload.end(), sign.begin(), sign.end());
    const std::vector<char> version = hexBytes("01000000 37");  // "7"
    payload.insert(payload.end(), version.begin(), version.end());
    // The length word does not count itself. The payload is 12 bytes of header, 9 for the user id,
    // 4 for the platform, 7 for the channel, 36 for the signature and 5 for the version: 73, so 77
    // bytes on the wire.
    return lengthThenBytes(static_cast<std::int32_t>(payload.size()), payload);
}

TEST_F(SocketFixture, LoginRequestLeavesTheClientByteForByte) {
    RawPeer peer;
    proxy()->setEndpointSource([&]() -> std::optional<SocketProxy::ServerEndpoint> {
        return SocketProxy::ServerEndpoint{"127.0.0.1", peer.port(), 200};
    });
    // This succeeds although the peer has not accepted yet: the system completes the connect for a
    // listening socket, and readBytes accepts later.
    ASSERT_TRUE(proxy()->run());
    sendLogin();
    const std::vector<char> expected = expectedLoginFrame();
    EXPECT_EQ(peer.readBytes(expected.size()), expected);
}

TEST_F(SocketFixture, ServerAnswersTheSignedLoginByteForByte) {
    // A plain socket stands in for the client, so the server's answer is compared as raw bytes and
    // not through the client's decoder.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server_.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::vector<char> login = expectedLoginFrame();
    ASSERT_EQ(send(fd, login.data(), login.size(), MSG_NOSIGNAL), static_cast<ssize_t>(login.size()));
    // The announced 28 is 12 bytes of header plus 4 for the result, 4 for the length of an empty
    // string and 8 for the last field. With the length word that makes 32 bytes to wait for.
    const std::vector<char> expected = hexBytes("1c000000 00000000 01000000 01000000"  // length 28, (1, 1)
                                                "00000000 00000000 0000000000000000");  // 0, "", 0
    std::vector<char> got;
    char chunk[256];
    // TCP may deliver the answer in pieces, so the loop collects until the size is reached.
    // Silence for two seconds or a close ends it early, and the comparison then reports what is
    // missing.
    while (got.size() < expected.size()) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 2000) != 1) break;
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        got.insert(got.end(), chunk, chunk + n);
    }
    ::close(fd);
    EXPECT_EQ(got, expected);
    // The transcript never shows the signature.
    for (const TranscriptEntry& entry : server_.transcript().entries()) {
        EXPECT_EQ(entry.text.find(net::loginSignature(kToken, kUser)), std::string::npos);
    }
}

TEST_F(SocketFixture, LoginRoadReachesTheSavedState) {
    server_.editState([](testserver::PlayerState& state) { state.setBalances(1234, 56, 7); });
    ASSERT_TRUE(connectedAndServed());
    sendLogin();
    ASSERT_TRUE(pumpUntil([&] { return receivedCount("ack_login_server") == 1; }));
    EXPECT_TRUE(proxy()->isOnline());
    std::unique_ptr<INetPacket> info;
    // Replaces the fixture's dispatch once the login is through, so received_ stops growing from
    // here on. The answer is copied out so that it can be examined after the pumping ends.
    proxy()->setDispatchFunction([&](INetPacket& message) {
        if (auto* answer = dynamic_cast<ack_login_info*>(&message)) {
            info = std::make_unique<ack_login_info>(*answer);
        }
        return true;
    });
    req_login_info ask;
    proxy()->sendPacket(&ask, false);
    ASSERT_TRUE(pumpUntil([&] { return info != nullptr; }));
    const auto& state = static_cast<const ack_login_info&>(*info);
    EXPECT_EQ(state.result, 0);
    EXPECT_EQ(state.gold, 1234);
    EXPECT_EQ(state.gouyu, 56);
    EXPECT_EQ(state.daibi, 7);
}

TEST_F(SocketFixture, WrongSignatureIsRefusedAndLeavesTheClientOffline) {
    ASSERT_TRUE(connectedAndServed());
    req_login_server login;
    login.user_id = kUser;
    // The server remembers kToken for this user, so a signature made from another token must not
    // match. The refusal still arrives as an ack_login_server, and its nonzero result keeps the
    // dispatch function from going online.
    login.login_sign = net::loginSignature("another token", kUser);
    proxy()->sendPacket(&login, true);
    ASSERT_TRUE(pumpUntil([&] { return receivedCount("ack_login_server") == 1; }));
    EXPECT_FALSE(proxy()->isOnline());
}

// The length is 64 bits wide because 0x80000000 does not fit a signed 32-bit value.
struct LengthCase {
    std::int64_t length;
    bool accepted;
};

TEST_F(SocketFixture, FrameLengthsOutsideTheLimitsCloseTheConnection) {
    // The limits are tested on both sides: 11 is refused and 12, a bare header, is accepted;
    // 1048576 is accepted and 1048577 refused.
    const LengthCase cases[] = {{7, false},     {8, false},       {11, false},      {12, true},
                                {32768, true},  {1048576, true},  {1048577, false}, {0x80000000LL, false}};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.length);
        // All cases share one fixture, so what the previous case recorded has to be cleared for
        // the counts below to start from zero.
        received_.clear();
        hooks_->netTips = 0;
        ASSERT_TRUE(proxy()->run());
        ASSERT_TRUE(server_.transcript().waitUntil([&](const auto&) { return server_.hasClient(); },
                                                   testsupport::kPumpLimit));
        // Going through uint32_t keeps the bit pattern: 0x80000000 leaves as the bytes 00 00 00
        // 80, which a signed reader takes for a negative length.
        const std::int32_t word = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.length));
        // A refused frame carries just 16 bytes whatever it announces. For 1048577 the client must
        // therefore refuse on the length word alone; if it waited for the body, the tip would
        // never come.
        const std::size_t bodyBytes = c.accepted ? static_cast<std::size_t>(c.length) : 16;
        server_.pushRaw(lengthThenBytes(word, heartbeatPayload(bodyBytes)));
        if (c.accepted) {
            ASSERT_TRUE(pumpUntil([&] { return receivedCount("ack_heartbeat") == 1; }));
            EXPECT_TRUE(proxy()->isConnected());
            proxy()->close();
        } else {
            ASSERT_TRUE(pumpUntil([&] { return hooks_->netTips == 1; }));
            EXPECT_FALSE(proxy()->isConnected());
            EXPECT_TRUE(received_.empty());
        }
        // Without this wait the next round's hasClient() check could be met by the connection that
        // is just going away, and its frame would be pushed there.
        ASSERT_TRUE(server_.transcript().waitUntil([&](const auto&) { return !server_.hasClient(); },
                                                   testsupport::kPumpLimit));
    }
}

TEST_F(SocketFixture, FramesArriveWholeHoweverTheyAreCut) {
    ASSERT_TRUE(connectedAndServed());
    // A payload in pieces of three bytes is handed on once, whole.
    server_.setSplitWrites(3);
    server_.push("notify_disconnect_tip", [](testserver::WireBody& body) { body.setText("text", "bye now"); });
    ASSERT_TRUE(pumpUntil([&] { return received_.size() == 1; }));
    EXPECT_EQ(received_[0], "notify_disconnect_tip");
    server_.setSplitWrites(0);
    // Two frames in one write, in order; a truncated body is not handled but reported in its
    // turn, and the next frame is handled.
    std::vector<char> bytes = testserver::rawFrame(1, 5, {});
    const std::vector<char> second = testserver::rawFrame(4, 2, {});
    bytes.insert(bytes.end(), second.begin(), second.end());
    // The body holds the result and then two of the four bytes of a string length, so decoding
    // runs out inside that word. The frame's own length is right, which is what lets the client
    // find the next frame.
    const std::vector<char> truncated = testserver::rawFrame(1, 1, hexBytes("00000000 0500"));
    bytes.insert(bytes.end(), truncated.begin(), truncated.end());
    const std::vector<char> good = testserver::rawFrame(4, 1, {});
    bytes.insert(bytes.end(), good.begin(), good.end());
    server_.pushRaw(bytes);
    ASSERT_TRUE(pumpUntil([&] { return received_.size() == 5; }));
    EXPECT_EQ(received_, (std::vector<std::string>{"notify_disconnect_tip", "notify_refresh", "notify_heartbeat",
                                                   "unreadable ack_login_server", "ack_heartbeat"}));
    EXPECT_TRUE(proxy()->isConnected());
    // A key the client does not decode is skipped.
    server_.pushRaw(testserver::rawFrame(99, 1, {}));
    // This frame is the marker: frames are handled in order, so once it has arrived the unknown
    // one has been passed. A total of 6, not 7, shows that the unknown one left no entry.
    server_.pushRaw(testserver::rawFrame(4, 1, {}));
    ASSERT_TRUE(pumpUntil([&] { return received_.size() == 6; }));
    EXPECT_EQ(received_.back(), "ack_heartbeat");
}

TEST_F(SocketFixture, PeerClosingMidFrameClosesAndTheNextConnectionStartsAfresh) {
    ASSERT_TRUE(connectedAndServed());
    const std::vector<char> frame = testserver::rawFrame(1, 2, hexBytes("05000000 68656c6c6f"));
    // Ten bytes are the length word and half of the 12-byte header, so the client is left waiting
    // in the middle of a frame.
    server_.pushRaw(std::vector<char>(frame.begin(), frame.begin() + 10));
    server_.dropConnection();
    ASSERT_TRUE(pumpUntil([&] { return hooks_->netTips == 1; }));
    EXPECT_FALSE(proxy()->isConnected());
    EXPECT_TRUE(received_.empty());

    ASSERT_TRUE(proxy()->connect());
    ASSERT_TRUE(server_.transcript().waitFor(Kind::Event, "connect", 2, testsupport::kPumpLimit));
    // The same frame again, this time whole. If the ten bytes of the first connection were still
    // buffered, they would be read as its beginning and the name would not come out.
    server_.pushRaw(frame);
    ASSERT_TRUE(pumpUntil([&] { return received_.size() == 1; }));
    EXPECT_EQ(received_[0], "notify_disconnect_tip");
}

TEST_F(SocketFixture, OfflineRequestsWaitInOrderForTheNextLogin) {
    server_.editState([](testserver::PlayerState& state) { state.setBalances(1000, 0, 0); });
    req_equip_strengthen first;
    first.gold_cost = 11;
    req_equip_strengthen second;
    second.gold_cost = 22;
    req_heartbeat beat;
    EXPECT_FALSE(proxy()->sendPacket(&first, false));
    // An urgent packet is not kept while disconnected: the queue holds 2 afterwards, not 3, and
    // the heartbeat is absent from the names the server received.
    EXPECT_FALSE(proxy()->sendPacket(&beat, true));
    EXPECT_FALSE(proxy()->sendPacket(&second, false));
    EXPECT_EQ(proxy()->offlineQueueSize(), 2u);

    ASSERT_TRUE(connectedAndServed());
    // Holds the login answer back for a while, which leaves time for a queued request to go out
    // too early if the client did not wait for the answer.
    server_.setDelay("req_login_server", 50ms);
    sendLogin();
    ASSERT_TRUE(pumpUntil([&] { return receivedCount("ack_equip_strengthen") == 2; }));
    const std::vector<std::string> names = server_.transcript().names(Kind::Received);
    EXPECT_EQ(names, (std::vector<std::string>{"req_login_server", "req_equip_strengthen", "req_equip_strengthen"}));
    const auto entries = server_.transcript().entries();
    std::vector<std::string> costs;
    for (const TranscriptEntry& entry : entries) {
        // The cost is cut out of the entry's text by position, two digits from offset 21. A change
        // in how the transcript words this request would break the check without any change in the
        // transport.
        if (entry.kind == Kind::Received && entry.name == "req_equip_strengthen") costs.push_back(entry.text.substr(21, 2));
    }
    EXPECT_EQ(costs, (std::vector<std::string>{"11", "22"}));
    // 11 and 22 are each charged once, which leaves 967.
    EXPECT_EQ(server_.state().gold(), 1000 - 33);
}

TEST_F(SocketFixture, RequestsWaitForTheLoginOfTheirConnection) {
    server_.editState([](testserver::PlayerState& state) { state.setBalances(1000, 0, 0); });
    const auto strengthen = [this](int cost) {
        req_equip_strengthen request;
        request.gold_cost = cost;
        request.material.key = -1;
        request.worn_entry.key = -1;
        request.bag_entry.key = -1;
        proxy()->sendPacket(&request, false);
    };
    strengthen(11);  // while disconnected
    ASSERT_TRUE(connectedAndServed());
    strengthen(22);  // connected, not yet logged in: behind the first, not onto the wire
    EXPECT_EQ(proxy()->offlineQueueSize(), 2u);

    // Forces a login answer with result 1, so the fixture's dispatch neither goes online nor
    // releases the queue.
    server_.setResult("req_login_server", 1);
    sendLogin();
    ASSERT_TRUE(pumpUntil([&] { return receivedCount("ack_login_server") == 1; }));
    EXPECT_EQ(proxy()->offlineQueueSize(), 2u) << "a refused login sends nothing";
    // Lifts the forced result, so the second login on the same connection is accepted and its
    // answer releases both requests in their original order.
    server_.resetMisbehaviour();
    sendLogin();
    ASSERT_TRUE(pumpUntil([&] { return receivedCount("ack_equip_strengthen") == 2; }));
    EXPECT_EQ(server_.transcript().names(Kind::Received),
              (std::vector<std::string>{"req_login_server", "req_login_server", "req_equip_strengthen",
                                        "req_equip_strengthen"}));
    EXPECT_EQ(server_.state().gold(), 1000 - 33) << "each applied once, none refused";
}

TEST_F(SocketFixture, OversizedMessageIsDroppedAtSend) {
    ack_mail_list big;
    big.mails.resize(1);
    big.mails[0].content = std::string(40000, 'x');
    // The proxy is disconnected, so false alone would also be the answer for a queued packet. The
    // empty queue below is what proves the message was dropped.
    EXPECT_FALSE(proxy()->sendPacket(&big, false));
    EXPECT_EQ(proxy()->offlineQueueSize(), 0u);
}

TEST_F(SocketFixture, CloseAndConnectWhileSendingLosesNothing) {
    // The costs run from 1000 to 1299 and add up to 344850, so the gold cannot run out.
    server_.editState([](testserver::PlayerState& state) { state.setBalances(1000000000, 0, 0); });
    // The server keeps quiet during the loop: a close with answers still unread would end the
    // stream with a reset, which may discard what the system had not yet put on the wire.
    server_.setSilent("req_login_server", true);
    server_.setSilent("req_equip_strengthen", true);
    constexpr int kRequests = 300;
    ASSERT_TRUE(proxy()->run());
    for (int i = 0; i < kRequests; ++i) {
        if (i % 30 == 0) {
            proxy()->close();
            ASSERT_TRUE(proxy()->connect());
            sendLogin();
        }
        req_equip_strengthen request;
        request.gold_cost = 1000 + i;
        proxy()->sendPacket(&request, false);
        if (i % 7 == 0) std::this_thread::yield();
    }
    // Only the login is answered again. The strengthen requests stay unanswered, so their arrival
    // is read from the server's transcript and not from received_.
    server_.setSilent("req_login_server", false);
    proxy()->close();
    ASSERT_TRUE(proxy()->connect());
    sendLogin();
    // An empty queue shows that the client has let go of the requests, not that they have arrived;
    // the wait that follows covers the rest of the way.
    ASSERT_TRUE(pumpUntil([&] { return proxy()->isOnline() && proxy()->offlineQueueSize() == 0; }));
    ASSERT_TRUE(
        server_.transcript().waitFor(Kind::Received, "req_equip_strengthen", kRequests, testsupport::kPumpLimit));
    // A multiset keeps duplicates: a request sent twice would show up as a count of 2, and a lost
    // one as a count of 0.
    std::multiset<std::string> costs;
    for (const TranscriptEntry& entry : server_.transcript().entries()) {
        if (entry.kind == Kind::Received && entry.name == "req_equip_strengthen") costs.insert(entry.text.substr(21, 4));
    }
    ASSERT_EQ(costs.size(), static_cast<std::size_t>(kRequests));
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(costs.count(std::to_string(1000 + i)), 1u) << i;
}

TEST(ConnectForm, FollowsThePlatformIdThenTheHostText) {
    struct Case {
        int platformId;
        const char* host;
        net::ConnectForm form;
    };
    // Ids up to 100 give ByName whatever the host is. From 101 on the host text decides, and upper
    // and lower case matter: the capitalised host in the last row gets ByIp, where its lower-case
    // relatives get ByHost.
    const Case cases[] = {
        {0, "127.0.0.1", net::ConnectForm::ByName},        {100, "127.0.0.1", net::ConnectForm::ByName},
        {100, "game.korvad.net", net::ConnectForm::ByName}, {-1, "localhost", net::ConnectForm::ByName},
        {101, "127.0.0.1", net::ConnectForm::ByIp},        {200, "localhost", net::ConnectForm::ByIp},
        {101, "game.korvad.net", net::ConnectForm::ByHost}, {200, "korvad", net::ConnectForm::ByHost},
        {200, "Korvad.net", net::ConnectForm::ByIp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.platformId) + " " + c.host);
        EXPECT_EQ(net::chooseConnectForm(c.platformId, c.host), c.form);
    }
}

TEST(ConnectForm, EveryFormConnectsAndGivesUpOnASilentServerWithinItsLimit) {
    struct Case {
        net::ConnectForm form;
        const char* host;
    };
    const Case cases[] = {
        {net::ConnectForm::ByName, "127.0.0.1"},
        {net::ConnectForm::ByHost, "localhost"},
        {net::ConnectForm::ByIp, "127.0.0.1"},
    };
    constexpr int kLimitMs = 150;
    SilentPort silent;
    for (const Case& c : cases) {
        SCOPED_TRACE(net::connectFormName(c.form));
        RawPeer live;
        net::GameSocket socket;
        // The peer never accepts; a listening socket is enough for the connect to succeed.
        EXPECT_TRUE(socket.open(c.form, c.host, live.port(), kLimitMs));
        const auto start = std::chrono::steady_clock::now();
        // The socket is still open from the successful connect, so the isOpen() check also shows
        // that a failed open does not leave the earlier connection in place.
        EXPECT_FALSE(socket.open(c.form, c.host, silent.port(), kLimitMs));
        EXPECT_FALSE(socket.isOpen());
        // Two seconds is far above the 150 ms limit, to allow for a slow machine, yet far below
        // the time the system itself would go on trying.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the connect outlived its limit";
    }
}

TEST_F(SocketFixture, ConnectToASilentServerKeepsToTheSetting) {
    SilentPort silent;
    proxy()->setConnectTimeoutMs(100);
    // By the rules tested above, 100 connects by name and 200 by address, so the setting is
    // checked on two different connect forms.
    for (const int platformId : {100, 200}) {
        SCOPED_TRACE(platformId);
        proxy()->setEndpointSource([&]() -> std::optional<SocketProxy::ServerEndpoint> {
            return SocketProxy::ServerEndpoint{"127.0.0.1", silent.port(), platformId};
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(proxy()->run());
        EXPECT_FALSE(proxy()->isConnected());
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the main thread was held past the limit";
    }
}

TEST_F(SocketFixture, TheFirstRequestOfEveryConnectionLeavesAtOnce) {
    // An idle sleep far longer than the test waits: a request left for it is never answered here.
    proxy()->setPollMilliseconds(3600 * 1000);
    ASSERT_TRUE(connectedAndServed());
    // A hundred rounds give many chances for the login to fall between the connect and the moment
    // the network thread goes to sleep. The count grows by one per round, so each connection must
    // bring its own answer.
    for (std::size_t login = 1; login <= 100; ++login) {
        SCOPED_TRACE(login);
        proxy()->close();
        ASSERT_TRUE(proxy()->connect());
        sendLogin();
        ASSERT_TRUE(pumpUntil([&] { return receivedCount("ack_login_server") == login; }));
    }
    EXPECT_TRUE(proxy()->backlog().empty());
}

// The two ends settle once every answer is decoded and waits for dispatch, however late the
// server writes it, and a request the server leaves unanswered settles once it is judged.
TEST_F(SocketFixture, TheTwoEndsSettleOnceEveryAnswerWaitsForDispatch) {
    const auto settled = [this] { return testserver::isNetworkSettled(*proxy(), server_); };
    // The step between checks is empty, so no scheduler frame runs and nothing is dispatched. That
    // is what keeps the decoded answer in the received queue to be counted below.
    const auto waitSettled = [&settled] { return testsupport::pumpUntil(settled, [] {}); };
    ASSERT_TRUE(connectedAndServed());
    EXPECT_TRUE(settled());

    constexpr auto kDelay = 150ms;
    server_.setDelay("req_login_server", kDelay);
    // Taken before the login is sent, so the elapsed time cannot come out shorter than the
    // server's delay.
    const auto start = std::chrono::steady_clock::now();
    sendLogin();
    // Not before the server wrote its answer (a loaded machine may only look once it has).
    const bool settledAtOnce = settled();
    EXPECT_TRUE(!settledAtOnce || std::chrono::steady_clock::now() - start >= kDelay);
    ASSERT_TRUE(waitSettled());
    EXPECT_GE(std::chrono::steady_clock::now() - start, kDelay);
    EXPECT_EQ(proxy()->receivedQueueSize(), 1u) << "the answer waits for dispatch";
    ASSERT_TRUE(pumpUntil([&] { return receivedCount("ack_login_server") == 1; }));

    server_.setSilent("req_heartbeat", true);
    req_heartbeat heartbeat;
    proxy()->sendPacket(&heartbeat, true);
    ASSERT_TRUE(waitSettled());
    // The server's entry shows that the request was received and not merely sent, and the empty
    // receive queue shows that settling did not depend on an answer.
    EXPECT_EQ(server_.transcript().count(Kind::Received, "req_heartbeat"), 1u);
    EXPECT_EQ(proxy()->receivedQueueSize(), 0u);
    EXPECT_TRUE(proxy()->backlog().empty());
}

}  // namespace
