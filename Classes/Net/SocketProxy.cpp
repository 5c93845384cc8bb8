/*
 * Runs the game-server connection across two threads. On the sending side, sendPacket queues a
 * message as a length-prefixed frame and networkLoop, woken through an eventfd, writes it. On the
 * receiving side, networkLoop cuts the bytes into payloads, onRecvPacket decodes them into
 * received_, and dispatch hands on at most one per scheduler call. ioMutex_ guards the socket, the
 * reader and the frame in flight; receivedMutex_ guards the received queue. The network thread
 * reports a lost connection through error_, and dispatch then calls close, which keeps unsent
 * frames for reSend unless they are marked dropWhenOffline.
 */
#include "Net/SocketProxy.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/Scheduler.h"
#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"
#include "Net/NetUiHooks.h"

namespace {

const char* const kDispatchKey = "SocketProxy::dispatch";
// Bytes read in one pass at most, so a flood cannot keep the thread from writing.
constexpr std::size_t kReadBudget = 1024 * 1024;

bool logAndDrop(INetPacket& message) {
    QEL_LOGD("no handler for %s; dropped", message.PacketName());
    return false;
}

}  // namespace

SocketProxy::SocketProxy() : buildBuffer_(kMaxMessageBytes), dispatchFunction_(logAndDrop) {
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { dispatch(dt); }, this, 0.f,
                                                              false, kDispatchKey);
}

SocketProxy::~SocketProxy() {
    // The thread is joined first because it uses the socket and wakeFd_, both released below.
    stopThread();
    engine::Director::getInstance()->getScheduler()->unschedule(kDispatchKey, this);
    {
        const std::lock_guard<std::mutex> lock(ioMutex_);
        socket_.reset();
    }
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void SocketProxy::setDispatchFunction(DispatchFunction function) {
    dispatchFunction_ = function ? std::move(function) : DispatchFunction(logAndDrop);
}

std::size_t SocketProxy::receivedQueueSize() const {
    const std::lock_guard<std::mutex> lock(receivedMutex_);
    return received_.size();
}

SocketProxy::Backlog SocketProxy::backlog() const {
    Backlog backlog;
    {
        const std::lock_guard<std::mutex> lock(ioMutex_);
        backlog.toWrite = sendQueue_.size() + (inFlight_ ? 1 : 0);
        backlog.toHandOn = decoding_ + (reader_.midFrame() ? 1 : 0);
        int unread = 0;
        if (socket_ && socket_->isOpen() && ioctl(socket_->descriptor(), FIONREAD, &unread) == 0 && unread > 0) {
            ++backlog.toHandOn;  // bytes have arrived that the network thread has not read yet
        }
        backlog.bytesWritten = bytesWritten_;
        backlog.bytesRead = bytesRead_;
        // Under the I/O lock too, so that a frame leaving the decoding for the queue is counted
        // at least once.
        backlog.toDispatch = receivedQueueSize();
    }
    // toHandOn is a total that includes toDispatch: one payload being decoded, one half-read
    // frame, no unread bytes and three queued messages give 5.
    backlog.toHandOn += backlog.toDispatch;
    return backlog;
}

bool SocketProxy::run() {
    if (!threadStarted_) {
        // An earlier stopThread leaves stop_ true, and a new networkLoop would then end at once.
        stop_ = false;
        try {
            thread_ = std::thread([this] { networkLoop(); });
        } catch (const std::system_error& failure) {
            QEL_LOGE("network thread not started: %s", failure.what());
            return false;
        }
        threadStarted_ = true;
    }
    return connect();
}

void SocketProxy::stopThread() {
    if (!threadStarted_) return;
    stop_ = true;
    wake();
    thread_.join();
    threadStarted_ = false;
}

bool SocketProxy::connect() {
    if (connected_) return true;
    const std::optional<ServerEndpoint> endpoint = endpointSource_ ? endpointSource_() : std::nullopt;
    if (!endpoint) {
        QEL_LOGW("connect: no game-server address yet");
        return false;
    }
    // The new socket is opened outside the I/O lock, so a slow connect does not hold up the other
    // users of that lock, and it replaces socket_ only once it is open.
    auto socket = std::make_unique<net::GameSocket>();
    const net::ConnectForm form = net::chooseConnectForm(endpoint->platformId, endpoint->host);
    const bool ok = socket->open(form, endpoint->host.c_str(), endpoint->port, connectTimeoutMs_);
    if (!ok) {
        QEL_LOGW("connect to the game server failed (%s, port %d, limit %d ms)", net::connectFormName(form),
                 endpoint->port, connectTimeoutMs_.load());
        error_ = false;
        return false;
    }
    {
        const std::lock_guard<std::mutex> lock(ioMutex_);
        socket_ = std::move(socket);
        // Stream state from the previous connection is cleared under the lock that publishes the
        // new socket. A half-read frame carried over would misalign the new stream, and a kept
        // write offset would send a frame without its beginning.
        reader_.reset();
        inFlightOffset_ = 0;
        writeBlocked_ = false;
        error_ = false;
        connected_ = true;
    }
    if (heartbeatMark_) heartbeatMark_();
    wake();
    return true;
}

bool SocketProxy::sendPacket(INetPacket* message, bool dropWhenOffline) {
    // The result tells only whether a connection existed on entry, not that the message was
    // queued: a failed build on a live connection still returns true.
    const bool wasConnected = connected_;
    if (message == nullptr) return wasConnected;
    if (!wasConnected && dropWhenOffline) return wasConnected;
    ByteArray out(buildBuffer_.data(), kMaxMessageBytes);
    try {
        message->build(out);
    } catch (const char* text) {
        QEL_LOGE("sendPacket: %s dropped (%s)", message->PacketName(), text);
        return wasConnected;
    }
    auto frame = std::make_unique<NetMsg>();
    frame->size = out.writePosition();
    frame->dropWhenOffline = dropWhenOffline;
    frame->bytes.reserve(static_cast<std::size_t>(frame->size) + 4);
    net::appendLengthWord(frame->bytes, frame->size);
    frame->bytes.insert(frame->bytes.end(), out.base(), out.base() + frame->size);
    // While connected but not yet online_, an ordinary message waits in the offline queue for
    // reSend, and one marked dropWhenOffline goes to the send queue straight away.
    if (wasConnected && (online_ || dropWhenOffline)) {
        sendQueue_.pushTask(std::move(frame));
        wake();
    } else {
        offlineQueue_.pushTask(std::move(frame));
    }
    return wasConnected;
}

void SocketProxy::reSend() {
    if (!online_) return;
    {
        // The lock covers the whole move, so backlog cannot count the send queue while a frame is
        // between the two queues.
        const std::lock_guard<std::mutex> lock(ioMutex_);
        while (std::unique_ptr<NetMsg> frame = offlineQueue_.popTask()) sendQueue_.pushTask(std::move(frame));
    }
    wake();
}

void SocketProxy::close() {
    connected_ = false;
    online_ = false;
    std::vector<std::vector<char>> frames;
    {
        const std::lock_guard<std::mutex> lock(ioMutex_);
        // Taking in what has already arrived lets the close end the stream gracefully, so what
        // was written before it still reaches the server.
        if (socket_ && !reader_.broken()) drainReadable(frames);
        if (socket_) socket_->Destroy();
        socket_.reset();
        reader_.reset();
        // The frame in flight is put back before the send queue is emptied, ahead of the frames
        // that were waiting behind it. Its offset is dropped because a new connection must receive
        // it from its first byte.
        if (inFlight_ && !inFlight_->dropWhenOffline) offlineQueue_.pushTask(std::move(inFlight_));
        inFlight_.reset();
        inFlightOffset_ = 0;
        writeBlocked_ = false;
        while (std::unique_ptr<NetMsg> frame = sendQueue_.popTask()) {
            if (!frame->dropWhenOffline) offlineQueue_.pushTask(std::move(frame));
        }
    }
    for (const std::vector<char>& payload : frames) onRecvPacket(payload);
    wake();
    net::netUiHooks().showNetTips();
}

void SocketProxy::markFrameStart() {
    const std::lock_guard<std::mutex> lock(receivedMutex_);
    // Dispatch hands on as many messages as wait at this moment and holds later arrivals until the
    // next mark. With two waiting and a third arriving afterwards, two calls deliver and the next
    // delivers nothing. If no mark was ever set, there is no such limit.
    handOnUntilMark_ = received_.size();
}

void SocketProxy::dispatch(float) {
    // The message is moved out under the lock and handled after its release, so a handler can call
    // receivedQueueSize or markFrameStart without deadlock.
    std::optional<net::ReceivedFrame> got;
    {
        const std::lock_guard<std::mutex> lock(receivedMutex_);
        const bool arrivedByMark = !handOnUntilMark_ || *handOnUntilMark_ > 0;
        if (!received_.empty() && arrivedByMark) {
            got = std::move(received_.front());
            received_.pop_front();
            if (handOnUntilMark_) --*handOnUntilMark_;
        }
    }
    if (got && !got->decodeError.empty()) {
        if (unreadableFunction_) unreadableFunction_(*got->message, got->decodeError.c_str());
    } else if (got && dispatchFunction_(*got->message) && heartbeatMark_) {
        heartbeatMark_();
    }
    if (error_) {
        close();
        // Since close leaves error_ set, the next call would close again and repeat the network
        // tips without this reset.
        error_ = false;
    }
}

void SocketProxy::wake() {
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    const ssize_t written = ::write(wakeFd_, &one, sizeof one);
    (void)written;  // a full counter already wakes the thread
}

// --- network thread ---

void SocketProxy::networkLoop() {
    std::vector<std::vector<char>> frames;
    while (!stop_) {
        int fd = -1;
        short events = POLLIN;
        {
            const std::lock_guard<std::mutex> lock(ioMutex_);
            if (connected_ && !error_ && socket_) {
                fd = socket_->descriptor();
                // Writability is polled only after a blocked write; otherwise a socket with free
                // room would end every poll at once and spin the loop.
                if (writeBlocked_) events |= POLLOUT;
            }
        }
        pollfd waits[2] = {{wakeFd_, POLLIN, 0}, {fd, events, 0}};
        poll(waits, fd >= 0 ? 2 : 1, pollMilliseconds_);
        if (waits[0].revents & POLLIN) {
            std::uint64_t count = 0;
            const ssize_t got = ::read(wakeFd_, &count, sizeof count);
            (void)got;
        }
        if (stop_) break;
        // The pass works on the connection as it is now, whatever the poll waited on: a connect
        // and the first request may wake the thread once, and that request must go out now.
        {
            const std::lock_guard<std::mutex> lock(ioMutex_);
            if (connected_ && !error_ && socket_) {
                readAvailable(frames);
                if (!error_) writeQueued();
            }
            // Set before the reading lock is released and cleared only after the decoded frames
            // are queued, so backlog sees no gap; a frame may briefly count twice.
            decoding_ = frames.size();
        }
        for (const std::vector<char>& payload : frames) onRecvPacket(payload);
        frames.clear();
        {
            const std::lock_guard<std::mutex> lock(ioMutex_);
            decoding_ = 0;
        }
    }
}

void SocketProxy::readAvailable(std::vector<std::vector<char>>& frames) {
    char chunk[65536];
    std::size_t taken = 0;
    while (taken < kReadBudget) {
        const net::IoResult got = socket_->readLen(chunk, sizeof chunk);
        if (got.status == net::IoStatus::WouldBlock) return;
        if (got.status == net::IoStatus::Closed) {
            markBroken(reader_.midFrame() ? "the server closed the connection inside a frame"
                                          : "the server closed the connection");
            return;
        }
        if (got.status == net::IoStatus::Failed) {
            markBroken("read failed");
            return;
        }
        taken += got.count;
        bytesRead_ += got.count;
        if (reader_.feed(chunk, got.count, frames) == net::FrameReader::Status::BadLength) {
            QEL_LOGE("frame length %d outside %d..%d", reader_.badLength(), net::FrameReader::kMinPayload,
                     net::FrameReader::kMaxPayload);
            markBroken("bad frame length");
            return;
        }
    }
}

void SocketProxy::drainReadable(std::vector<std::vector<char>>& frames) {
    char chunk[65536];
    for (std::size_t taken = 0; taken < kReadBudget;) {
        const net::IoResult got = socket_->readLen(chunk, sizeof chunk);
        // Nothing is marked broken here, since close is already ending the connection. The
        // payloads gathered so far stay in frames and close still hands them on.
        if (got.status != net::IoStatus::Done) return;
        taken += got.count;
        bytesRead_ += got.count;
        if (reader_.feed(chunk, got.count, frames) == net::FrameReader::Status::BadLength) return;
    }
}

void SocketProxy::writeQueued() {
    writeBlocked_ = false;
    for (;;) {
        if (!inFlight_) {
            inFlight_ = sendQueue_.popTask();
            inFlightOffset_ = 0;
            if (!inFlight_) return;
        }
        const std::vector<char>& bytes = inFlight_->bytes;
        const net::IoResult put = socket_->writeSome(bytes.data() + inFlightOffset_, bytes.size() - inFlightOffset_);
        if (put.status == net::IoStatus::Done) {
            // After a partial write the frame stays in flight: with 30 of 100 bytes written, the
            // next write starts at byte 30. No other frame is taken until this one is complete,
            // which keeps frames from mixing on the stream.
            inFlightOffset_ += put.count;
            bytesWritten_ += put.count;
            if (inFlightOffset_ == bytes.size()) {
                inFlight_.reset();
                inFlightOffset_ = 0;
            }
            continue;
        }
        if (put.status == net::IoStatus::WouldBlock) {
            writeBlocked_ = true;
            return;
        }
        // The frame goes back whole; the rest of the send queue follows it when the main thread
        // closes the connection.
        if (!inFlight_->dropWhenOffline) offlineQueue_.pushTask(std::move(inFlight_));
        inFlight_.reset();
        inFlightOffset_ = 0;
        markBroken("write failed");
        return;
    }
}

void SocketProxy::markBroken(const char* why) {
    QEL_LOGW("game-server connection lost: %s", why);
    // Only the flag is raised, because closing and the UI hook are left to dispatch. Until then
    // networkLoop leaves the socket alone.
    error_ = true;
}

void SocketProxy::onRecvPacket(const std::vector<char>& payload) {
    net::ReceivedFrame frame = net::readReceivedFrame(payload.data(), payload.size(), decodes_.load());
    // A frame whose body failed to decode still carries a message and is queued, so that dispatch
    // can pass it to unreadableFunction_. Decoding finishes before the lock is taken, so dispatch
    // waits only for the push.
    if (!frame.message) return;
    const std::lock_guard<std::mutex> lock(receivedMutex_);
    received_.push_back(std::move(frame));
}
