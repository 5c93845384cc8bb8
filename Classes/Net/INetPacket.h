// The base of every message exchanged with the game server. It holds the three header words that
// precede every body on the wire (reserved word, main id, sub id, each an int32), writes and reads
// that header, and declares the operations each message class provides: its name, its body's
// encode and decode, `build` (header then body, as the transport sends it) and its debug text.
#pragma once

#include <cstdint>
#include <string>

class ByteArray;

class INetPacket {
public:
    virtual ~INetPacket() = default;

    // The class name, such as "req_login_server".
    virtual const char* PacketName() const = 0;
    // The base writes the header (reserved word 0, main id, sub id); a message writes its body.
    virtual void encode(ByteArray& out);
    // The base reads the three header words; a message reads its body (appending to its lists).
    virtual void decode(ByteArray& in);
    // Serialises the whole message: a message sets its ids again, then header, then body.
    virtual void build(ByteArray& out);
    // Debug text "name{field,field,...}" with secrets redacted.
    virtual std::string tostring() const = 0;

    std::int32_t mainId() const { return mainId_; }
    std::int32_t subId() const { return subId_; }
    std::int32_t reserved() const { return reserved_; }
    // The catalogue and registry key (main << 16) | sub.
    std::int32_t key() const;

protected:
    INetPacket(std::int32_t mainId, std::int32_t subId) : mainId_(mainId), subId_(subId) {}
    INetPacket(const INetPacket&) = default;
    INetPacket& operator=(const INetPacket&) = default;
    void setIds(std::int32_t mainId, std::int32_t subId);

private:
    std::int32_t reserved_ = 0;
    std::int32_t mainId_ = 0;
    std::int32_t subId_ = 0;
};
