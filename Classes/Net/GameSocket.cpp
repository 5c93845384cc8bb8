/*
 * Connects, reads, writes and closes one non-blocking TCP descriptor, and cuts a received byte
 * stream into length-prefixed payloads. The three connect forms all go through connectBefore,
 * which runs the handshake against a fixed deadline, and then through finishConnected, which sets
 * the options for a live connection. The descriptor is the only state of the socket: while it is
 * -1, reads and writes report Closed. FrameReader never touches the socket, so its caller has to
 * pass it the received bytes in stream order.
 */
#include "Net/GameSocket.h"

#include <algorithm>
#include <chrono>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "Engine/Log.h"

namespace net {
namespace {

// The current flags are read first so that O_NONBLOCK is added to them instead of replacing them.
bool setNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool setKeepAlive(int fd) {
    const int on = 1;
    return setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0;
}

using Clock = std::chrono::steady_clock;

// Borrows the address: the sockaddr has to stay alive until connectBefore returns.
struct Endpoint {
    int family;
    int type;
    int protocol;
    const sockaddr* address;
    socklen_t length;
};

// A passed deadline gives 0 and not a negative number, because poll takes a negative timeout as
// "wait forever". Fractions are dropped, so 0.9 ms left also gives 0.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Opens a non-blocking socket and connects it, waiting for the handshake until the deadline; the
// connected descriptor, or -1 with the reason logged.
int connectBefore(const Endpoint& to, Clock::time_point deadline, bool keepAlive) {
    const int fd = socket(to.family, to.type | SOCK_CLOEXEC, to.protocol);
    if (fd < 0) {
        QEL_LOGE("create socket error: %s", std::strerror(errno));
        return -1;
    }
    // The error comes in as an argument, so errno is read before the log call and close can change
    // it.
    const auto fail = [fd](int error) {
        QEL_LOGE("connect error: %s", std::strerror(error));
        ::close(fd);
        return -1;
    };
    // Non-blocking mode has to be on before connect; otherwise connect itself would wait and the
    // deadline would not apply.
    if ((keepAlive && !setKeepAlive(fd)) || !setNonBlocking(fd)) return fail(errno);
    if (::connect(fd, to.address, to.length) == 0) return fd;
    // Reads the errno that connect has just set, so no other call may come between them.
    // EINPROGRESS means the handshake is under way and the wait below takes over.
    if (GameSocket::hasError()) return fail(errno);
    for (;;) {
        pollfd waiting{fd, POLLOUT, 0};
        const int ready = poll(&waiting, 1, millisecondsUntil(deadline));
        // A signal only restarts the wait; the time left is computed again from the same deadline,
        // so interruptions do not lengthen it.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return fail(errno);
        if (ready == 0) return fail(ETIMEDOUT);
        break;
    }
    // A failed handshake wakes poll as well, so only SO_ERROR tells the outcome: 0 means
    // connected, anything else is the reason for the failure.
    int soError = 0;
    socklen_t length = sizeof soError;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) return fail(errno);
    if (soError != 0) return fail(soError);
    return fd;
}

}  // namespace

// The search is case-sensitive and matches anywhere in the text. Id 100 gives ByName whatever the
// host; id 101 with a host lacking the word gives ByIp, and CreateByIp then refuses anything but a
// dotted address.
ConnectForm chooseConnectForm(int platformId, const std::string& host) {
    if (platformId <= 100) return ConnectForm::ByName;
    return host.find("korvad") != std::string::npos ? ConnectForm::ByHost : ConnectForm::ByIp;
}

const char* connectFormName(ConnectForm form) {
    switch (form) {
        case ConnectForm::ByName:
            return "name resolution";
        case ConnectForm::ByHost:
            return "host name";
        case ConnectForm::ByIp:
            return "dotted address";
    }
    return "?";
}

GameSocket::~GameSocket() { Destroy(); }

// Only meaningful straight after a failed call, since a successful one need not clear errno.
bool GameSocket::hasError() { return errno != EINPROGRESS && errno != EAGAIN; }

// A dotted text comes back unchanged without a lookup. The hints restrict the lookup to IPv4,
// which is what makes the cast to sockaddr_in valid.
std::string GameSocket::query_ip(const char* host) {
    if (host == nullptr) return {};
    in_addr address{};
    if (inet_pton(AF_INET, host, &address) == 1) return host;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool ok = inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    return ok ? std::string(text) : std::string();
}

// A refused text returns before connectIpv4 is reached, so a connection that is already open stays
// open.
bool GameSocket::CreateByIp(const char* ip, int port, int timeoutMs, bool keepAlive) {
    if (ip == nullptr || std::strlen(ip) >= 16) return false;
    in_addr address{};
    if (inet_pton(AF_INET, ip, &address) != 1) return false;
    return connectIpv4(address.s_addr, port, timeoutMs, keepAlive);
}

bool GameSocket::CreateByHost(const char* host, int port, int timeoutMs, bool keepAlive) {
    const std::string ip = query_ip(host);
    in_addr address{};
    if (ip.empty() || inet_pton(AF_INET, ip.c_str(), &address) != 1) return false;
    return connectIpv4(address.s_addr, port, timeoutMs, keepAlive);
}

// Drops any earlier connection first, so after a failure the socket is closed and not still on the
// old server. The address is already in network order; only the port needs converting.
bool GameSocket::connectIpv4(std::uint32_t addressNetworkOrder, int port, int timeoutMs, bool keepAlive) {
    Destroy();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    target.sin_addr.s_addr = addressNetworkOrder;
    const Endpoint endpoint{AF_INET, SOCK_STREAM, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target};
    fd_ = connectBefore(endpoint, Clock::now() + std::chrono::milliseconds(timeoutMs), keepAlive);
    if (fd_ < 0) return false;
    finishConnected();
    return true;
}

bool GameSocket::CreateByIpv6(const char* host, int port, int timeoutMs) {
    Destroy();
    if (host == nullptr) return false;
    // Set before the lookup, so the time the lookup takes is deducted from what the connects may
    // use.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host, service.c_str(), &hints, &found) != 0) return false;
    // Each failed attempt closes its own descriptor and leaves fd_ at -1, which keeps the loop
    // going. With 5000 ms in all, an address refused after 200 ms leaves 4800 ms for the next.
    for (const addrinfo* at = found; at != nullptr && fd_ < 0; at = at->ai_next) {
        const Endpoint endpoint{at->ai_family, at->ai_socktype, at->ai_protocol, at->ai_addr, at->ai_addrlen};
        fd_ = connectBefore(endpoint, deadline, false);
        if (fd_ < 0 && Clock::now() >= deadline) break;
    }
    // Freed only after the loop, because each endpoint points into this list.
    freeaddrinfo(found);
    if (fd_ < 0) return false;
    finishConnected();
    return true;
}

bool GameSocket::open(ConnectForm form, const char* host, int port, int timeoutMs) {
    switch (form) {
        case ConnectForm::ByName:
            return CreateByIpv6(host, port, timeoutMs);
        case ConnectForm::ByHost:
            return CreateByHost(host, port, timeoutMs, false);
        case ConnectForm::ByIp:
            return CreateByIp(host, port, timeoutMs, false);
    }
    return false;
}

void GameSocket::finishConnected() {
    // Small request frames go out at once; a close returns at once and lets the system finish.
    const int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The first 0 switches lingering off. Switched on with a time of 0, close would throw away
    // unsent data and reset the connection.
    const linger noLinger{0, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
}

// n must be above 0: recv for 0 bytes returns 0, which reads here as the end of the stream. An
// interrupted call counts as WouldBlock, so the caller simply tries again.
IoResult GameSocket::readLen(void* buf, std::size_t n) {
    if (fd_ < 0) return {IoStatus::Closed, 0};
    const ssize_t got = ::recv(fd_, buf, n, 0);
    if (got > 0) return {IoStatus::Done, static_cast<std::size_t>(got)};
    if (got == 0) return {IoStatus::Closed, 0};
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {IoStatus::WouldBlock, 0};
    return {IoStatus::Failed, 0};
}

IoResult GameSocket::writeSome(const char* buf, std::size_t n) {
    if (fd_ < 0) return {IoStatus::Closed, 0};
    // MSG_NOSIGNAL makes a write to a broken connection return an error, reported as Failed,
    // instead of raising SIGPIPE.
    const ssize_t put = ::send(fd_, buf, n, MSG_NOSIGNAL);
    if (put >= 0) return {IoStatus::Done, static_cast<std::size_t>(put)};
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {IoStatus::WouldBlock, 0};
    return {IoStatus::Failed, 0};
}

// Partial writes move the start forward: if 6 of 10 bytes go out, the next step offers the
// remaining 4. After false, part of the data may already have been sent.
bool GameSocket::sendLen(const char* buf, std::size_t n, int timeoutMs) {
    if (buf == nullptr || n == 0 || fd_ < 0) return false;
    std::size_t done = 0;
    while (done < n) {
        const IoResult step = writeSome(buf + done, n - done);
        if (step.status == IoStatus::Done) {
            done += step.count;
            continue;
        }
        if (step.status != IoStatus::WouldBlock) return false;
        pollfd waiting{fd_, POLLOUT, 0};
        if (poll(&waiting, 1, timeoutMs) <= 0) return false;
    }
    return true;
}

void GameSocket::closeSocket() {
    if (fd_ >= 0) ::close(fd_);
    // Forgetting the number makes a second close do nothing; the system may already have given it
    // to another file.
    fd_ = -1;
}

void GameSocket::Destroy() { closeSocket(); }

// --- frames ---

std::int32_t readLengthWord(const unsigned char* bytes) {
    // Unsigned bytes avoid sign extension, and the shifts work on any host byte order: 44, 1, 0, 0
    // gives 300. A fourth byte of 128 or more gives a negative number, which feed refuses.
    const std::uint32_t word = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(word);
}

void appendLengthWord(std::vector<char>& out, std::int32_t n) {
    const auto word = static_cast<std::uint32_t>(n);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((word >> shift) & 0xff));
}

// Progress lives in the members, so a frame can span calls. A 12-byte payload arriving as 3 and
// then 13 bytes fills three header bytes first, then the last one and the whole payload. Frames
// completed before a bad length stay in the list.
FrameReader::Status FrameReader::feed(const char* data, std::size_t n, std::vector<std::vector<char>>& frames) {
    std::size_t at = 0;
    while (!broken_ && at < n) {
        if (headerFill_ < sizeof header_) {
            const std::size_t take = std::min(sizeof header_ - headerFill_, n - at);
            std::memcpy(header_ + headerFill_, data + at, take);
            headerFill_ += take;
            at += take;
            if (headerFill_ < sizeof header_) break;
            const std::int32_t length = readLengthWord(header_);
            if (length < kMinPayload || length > kMaxPayload) {
                broken_ = true;
                badLength_ = length;
                break;
            }
            // Allocated only after the range check, so a length word can never ask for more than
            // kMaxPayload bytes. The minimum of 12 also keeps an empty payload from passing as
            // complete below.
            payload_.assign(static_cast<std::size_t>(length), 0);
            payloadFill_ = 0;
        }
        const std::size_t take = std::min(payload_.size() - payloadFill_, n - at);
        std::memcpy(payload_.data() + payloadFill_, data + at, take);
        payloadFill_ += take;
        at += take;
        if (payloadFill_ == payload_.size()) {
            frames.push_back(std::move(payload_));
            // A moved-from vector has no specified content, so it is cleared before reuse;
            // headerFill_ at 0 makes the next byte start a new header.
            payload_.clear();
            payloadFill_ = 0;
            headerFill_ = 0;
        }
    }
    return broken_ ? Status::BadLength : Status::Ok;
}

// Needed before bytes of another connection are fed, or a leftover partial frame would be joined
// to them. The header bytes can stay, as headerFill_ alone says how many count.
void FrameReader::reset() {
    headerFill_ = 0;
    payload_.clear();
    payload_.shrink_to_fit();
    payloadFill_ = 0;
    broken_ = false;
    badLength_ = 0;
}

}  // namespace net
