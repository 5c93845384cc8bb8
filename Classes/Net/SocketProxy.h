// The client's one connection to the game server.
//
// `SocketProxy` owns the socket, one network thread and three queues. The main thread serialises
// every request in `sendPacket` and queues the bytes. A request that belongs to one connection
// (the login, the heartbeat: sent with dropWhenOffline) goes onto the send queue while connected
// and is dropped otherwise. Every other request goes onto the send queue only once the server has
// accepted the login on this connection (online); until then it waits, in order, in the offline
// queue, which the accepted login sends (`reSend`), so no request reaches a connection that is
// not logged in and none overtakes an older one. The
// network thread waits on the socket with poll (at most 0.5 s, woken early when a frame is queued
// or the connection changes); every pass reads every complete frame there is on the connection
// of that moment, decodes it through the message catalogue and queues the message, then writes
// the queued frames, so a frame queued before a wake never waits for the next one. A connect, in
// whichever form the platform and host call for, is bounded by one time limit. Each engine frame `dispatch`
// hands one received message to the dispatch function (the message registry of the player state
// installs it) and, when it was handled, renews the heartbeat mark. A fixed-step run marks the
// start of every frame (`markFrameStart`); from then on a dispatch hands on only a message that
// had arrived by the mark of its frame, so an answer arriving while a frame runs waits for the
// next frame whatever the threads' timing, and two runs hand every message on at the same frame.
//
// Faults: a frame length outside 12..1048576, the end of the stream or a failed read or write
// marks the connection as broken; the next `dispatch` closes it on the main thread, which opens
// the network-tips question. On close the frame that was being written and then the send queue
// move, in order, behind the offline queue, so nothing is lost and nothing goes out on the next
// connection before its login. Every socket call of the network thread and every change of the
// socket by the main thread happen under one lock, and the thread never blocks while holding it.
// A message that does not fit into 32768 bytes is logged with its class name and dropped.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Common/Singleton.h"
#include "Common/TaskPool.h"
#include "Engine/Ref.h"
#include "Net/GameSocket.h"
#include "Net/INetPacket.h"
#include "Net/MessageCatalogue.h"

class SocketProxy : public qel::Singleton<SocketProxy, engine::Ref> {
public:
    static constexpr int kMaxMessageBytes = 32768;
    // The longest the network thread sleeps when nothing wakes it.
    static constexpr int kPollMilliseconds = 500;
    // The longest a connect may take, whichever form it uses (the main thread waits for it).
    static constexpr int kDefaultConnectTimeoutMs = 5000;

    // One serialised frame waiting in a queue: the payload length and the bytes to write (the
    // 4-byte length word, then the payload).
    struct NetMsg {
        std::int32_t size = 0;
        std::vector<char> bytes;
        bool dropWhenOffline = false;
    };

    // Where the game server is, as the login service learnt it.
    struct ServerEndpoint {
        std::string host;
        int port = 0;
        int platformId = 0;  // 100 or less: connect through name resolution (IPv6 capable)
    };
    // The endpoint, or nothing while the web login has not answered.
    using EndpointSource = std::function<std::optional<ServerEndpoint>()>;
    // Applies one received message on the main thread; true when a handler took it.
    using DispatchFunction = std::function<bool(INetPacket& message)>;
    using HeartbeatMark = std::function<void()>;
    // Told on the main thread, in arrival order, of a message that arrived but could not be
    // decoded: an empty message of its class (ids set, every field 0 or empty) and the decoder's
    // error text (logged when it arrived).
    using UnreadableFunction = std::function<void(const INetPacket& emptyMessage, const char* error)>;

    ~SocketProxy() override;

    // Starts the network thread once, then connects; false when the thread cannot be started.
    bool run();
    // Connects when not connected; returns the connected flag.
    bool connect();
    // Serialises and queues the message (the caller keeps it). dropWhenOffline marks a message of
    // the connection itself (login, heartbeat): sent while connected, never kept. Any other
    // waits in the offline queue until the login is accepted. Returns the connected flag as it
    // was at entry.
    bool sendPacket(INetPacket* message, bool dropWhenOffline);
    // When online, moves the offline queue in order to the back of the send queue.
    void reSend();
    // Clears connected and online, closes the socket, keeps every unsent frame in the offline
    // queue and opens the network-tips question.
    void close();
    // Scheduled every frame: hands at most one received message on, then closes a broken
    // connection.
    void dispatch(float dt);
    // Called by a fixed-step run before each frame: the messages that have arrived by now are the
    // ones the frame's dispatch may hand on; later arrivals wait for the next mark. Never called
    // in real-time play, where a dispatch hands on whatever has arrived.
    void markFrameStart();

    bool isConnected() const { return connected_.load(); }
    bool isOnline() const { return online_; }
    // Set by the answer to the game-server login.
    void setOnline(bool online) { online_ = online; }

    // The seams to the player state (all main thread, set before `run`).
    void setEndpointSource(EndpointSource source) { endpointSource_ = std::move(source); }
    void setDispatchFunction(DispatchFunction function);
    // Which arrivals the network thread decodes (the message registry's handled keys); until it
    // is set, none is.
    void setDecodedKeys(net::DecodesKey decodes) { decodes_ = decodes; }
    void setHeartbeatMark(HeartbeatMark mark) { heartbeatMark_ = std::move(mark); }
    void setUnreadableFunction(UnreadableFunction function) { unreadableFunction_ = std::move(function); }

    // The time limit of every connect, in milliseconds (any thread).
    void setConnectTimeoutMs(int milliseconds) { connectTimeoutMs_ = milliseconds; }
    int connectTimeoutMs() const { return connectTimeoutMs_; }
    // The network thread's sleep when nothing wakes it (tests lengthen it to show that no frame
    // waits for it).
    void setPollMilliseconds(int milliseconds) { pollMilliseconds_ = milliseconds; }

    // Queue sizes (tests, benchmarks, the host's trace).
    std::size_t offlineQueueSize() const { return offlineQueue_.size(); }
    std::size_t sendQueueSize() const { return sendQueue_.size(); }
    std::size_t receivedQueueSize() const;

    // What the connection still carries on the client's side (any thread), and the bytes that
    // went each way since the proxy was made (over every connection), so that a caller that also
    // knows the other end can tell when nothing is on the way.
    struct Backlog {
        std::size_t toWrite = 0;     // frames queued to send or being written
        std::size_t toHandOn = 0;    // frames arrived (or arriving) but not yet handed to dispatch
        std::size_t toDispatch = 0;  // of those, the decoded ones waiting in the dispatch queue
        std::uint64_t bytesWritten = 0;
        std::uint64_t bytesRead = 0;
        bool empty() const { return toWrite == 0 && toHandOn == 0; }
        // Nothing is being written, read or decoded: what is left waits for the main thread.
        bool isQuiet() const { return toWrite == 0 && toHandOn == toDispatch; }
    };
    Backlog backlog() const;

    // Stops and joins the network thread (also done by the destructor). `run` starts it again.
    void stopThread();

private:
    friend class qel::Singleton<SocketProxy, engine::Ref>;
    SocketProxy();

    void networkLoop();
    // One pass under the I/O lock: reads what is there, then writes what the socket takes.
    void readAvailable(std::vector<std::vector<char>>& frames);
    void writeQueued();
    // Reads what has arrived without treating the end of the stream as a fault (close).
    void drainReadable(std::vector<std::vector<char>>& frames);
    void markBroken(const char* why);
    void onRecvPacket(const std::vector<char>& payload);
    void wake();

    // Queues; each is guarded by its own mutex.
    qel::TaskPool<NetMsg> offlineQueue_;
    qel::TaskPool<NetMsg> sendQueue_;
    // Decoded messages, and empty ones of the class with the error that stopped their decode.
    std::deque<net::ReceivedFrame> received_;
    // Once frames are marked: how many of the oldest received messages arrived by the last mark
    // and have not been handed on yet.
    std::optional<std::size_t> handOnUntilMark_;
    mutable std::mutex receivedMutex_;

    // The connection, guarded by ioMutex_ (main thread: connect and close; network thread: I/O).
    mutable std::mutex ioMutex_;
    std::unique_ptr<net::GameSocket> socket_;
    net::FrameReader reader_;
    std::unique_ptr<NetMsg> inFlight_;  // the frame being written, still whole
    std::size_t inFlightOffset_ = 0;
    bool writeBlocked_ = false;
    std::size_t decoding_ = 0;  // frames read by the current pass, not yet queued for dispatch
    std::uint64_t bytesWritten_ = 0;
    std::uint64_t bytesRead_ = 0;

    std::atomic<bool> connected_{false};
    std::atomic<bool> error_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> connectTimeoutMs_{kDefaultConnectTimeoutMs};
    std::atomic<int> pollMilliseconds_{kPollMilliseconds};
    std::atomic<net::DecodesKey> decodes_{nullptr};
    bool online_ = false;
    bool threadStarted_ = false;
    std::thread thread_;
    int wakeFd_ = -1;

    std::vector<char> buildBuffer_;
    EndpointSource endpointSource_;
    DispatchFunction dispatchFunction_;
    HeartbeatMark heartbeatMark_;
    UnreadableFunction unreadableFunction_;
};
