// The game server's TCP socket and the reader of its frame stream.
//
// `GameSocket` owns one descriptor (-1 when closed) and opens it in one of three ways: an IPv4
// connect to a dotted address, the same to a host name resolved to IPv4, or an
// address-family-independent connect through name resolution (IPv6 capable). `chooseConnectForm`
// picks the way from the platform id and the host text. Every form waits at most the time it is
// given for the whole connect (all addresses together), so a server that never answers cannot
// hold the caller longer. Every connected socket is left non-blocking, without SIGPIPE on writes
// and without a long linger on close, so a close never stalls the thread that makes it. Reads and
// writes report whether they moved bytes, would block, met the end of the stream or failed.
//
// `FrameReader` turns the bytes of a stream into whole frames: a 4-byte little-endian length N,
// then N payload bytes. Bytes may arrive in any pieces; a frame is handed on only when all of it
// is there. A length outside 12..1048576 (shorter than the message header or longer than the
// limit) cannot be skipped safely, so the reader stops and the connection has to be closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace net {

enum class IoStatus { Done, WouldBlock, Closed, Failed };

// How a connect reaches the server.
enum class ConnectForm {
    ByName,  // name resolution, any address family (`CreateByIpv6`)
    ByHost,  // a host name resolved to IPv4 (`CreateByHost`)
    ByIp,    // a dotted IPv4 address (`CreateByIp`)
};
// Platform ids of 100 or less connect by name resolution; otherwise a host text containing the
// word korvad is a host name and anything else a dotted address.
ConnectForm chooseConnectForm(int platformId, const std::string& host);
const char* connectFormName(ConnectForm form);

struct IoResult {
    IoStatus status;
    std::size_t count;  // bytes moved when Done
};

class GameSocket {
public:
    GameSocket() = default;
    ~GameSocket();
    GameSocket(const GameSocket&) = delete;
    GameSocket& operator=(const GameSocket&) = delete;

    // IPv4 connect to a dotted address text shorter than 16 characters, waiting at most
    // timeoutMs; true on success.
    bool CreateByIp(const char* ip, int port, int timeoutMs, bool keepAlive);
    // The same with the address of `query_ip(host)` and no length limit on the text.
    bool CreateByHost(const char* host, int port, int timeoutMs, bool keepAlive);
    // Connects to the first address of the name resolution (any family) that accepts, trying
    // them in order within timeoutMs in all.
    bool CreateByIpv6(const char* host, int port, int timeoutMs);
    // The form's connect, without keep-alive.
    bool open(ConnectForm form, const char* host, int port, int timeoutMs);
    // The dotted IPv4 text of a dotted text or of the first address a host-name lookup gives;
    // empty when there is none.
    static std::string query_ip(const char* host);

    // True unless the last error is EINPROGRESS or EAGAIN.
    static bool hasError();

    // Reads what is there, up to n bytes.
    IoResult readLen(void* buf, std::size_t n);
    // Writes what the socket takes now, up to n bytes.
    IoResult writeSome(const char* buf, std::size_t n);
    // Writes all n bytes, waiting for the socket when it is full (at most timeoutMs per wait);
    // false for a null buffer, n = 0, a closed socket or a failure.
    bool sendLen(const char* buf, std::size_t n, int timeoutMs = 5000);

    // Closes the descriptor and forgets it.
    void Destroy();
    void closeSocket();

    int descriptor() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

private:
    bool connectIpv4(std::uint32_t addressNetworkOrder, int port, int timeoutMs, bool keepAlive);
    void finishConnected();

    int fd_ = -1;
};

class FrameReader {
public:
    static constexpr std::int32_t kMinPayload = 12;
    static constexpr std::int32_t kMaxPayload = 1024 * 1024;

    enum class Status { Ok, BadLength };

    // Takes n bytes of the stream; every payload completed by them is appended to `frames`.
    // After a bad length the reader takes nothing more until `reset`.
    Status feed(const char* data, std::size_t n, std::vector<std::vector<char>>& frames);
    void reset();

    bool broken() const { return broken_; }
    // The refused length word (valid when broken).
    std::int32_t badLength() const { return badLength_; }
    // Bytes of an unfinished frame are buffered.
    bool midFrame() const { return headerFill_ > 0; }

private:
    unsigned char header_[4] = {};
    std::size_t headerFill_ = 0;
    std::vector<char> payload_;
    std::size_t payloadFill_ = 0;
    bool broken_ = false;
    std::int32_t badLength_ = 0;
};

// Decodes the 4-byte little-endian length word.
std::int32_t readLengthWord(const unsigned char* bytes);
// Appends the 4-byte little-endian length word of n.
void appendLengthWord(std::vector<char>& out, std::int32_t n);

}  // namespace net
