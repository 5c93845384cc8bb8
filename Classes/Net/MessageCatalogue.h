// The catalogue of message classes: for every class of MessageCatalogue.def its registry key
// (main << 16) | sub, ids, name, kind, direction, the description of its body fields and a
// factory. Which arrivals are decoded is the caller's to say (the message registry knows). The table is constant data (usable from static
// initialisers) sorted by key; lookups by key are binary searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Net/INetPacket.h"
#include "Net/WireCodec.h"

namespace net {

enum class MessageKind { Request, Answer, Notice };
enum class Direction { ToServer, ToClient, Both };

constexpr std::int32_t messageKey(std::int32_t mainId, std::int32_t subId) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mainId) << 16 |
                                     static_cast<std::uint32_t>(subId));
}

using MessageFactory = std::unique_ptr<INetPacket> (*)();

struct MessageInfo {
    std::int32_t key;
    std::int32_t mainId;
    std::int32_t subId;
    const char* name;
    MessageKind kind;
    Direction direction;
    const FieldInfo* fields;  // body fields in wire order
    int fieldCount;
    MessageFactory create;    // a new object with ids set and an empty body
};

struct CatalogueView {
    const MessageInfo* first;
    const MessageInfo* last;
    const MessageInfo* begin() const { return first; }
    const MessageInfo* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }
};

CatalogueView messageCatalogue();
// The class of a key, or null when no class has it.
const MessageInfo* findMessage(std::int32_t key);
const MessageInfo* findMessageByName(std::string_view name);
// A new message of the key (ids set, body empty), or null for an unknown key.
std::unique_ptr<INetPacket> createMessage(std::int32_t key);
// Whether the client decodes arrivals of a key (the message registry's handled keys).
using DecodesKey = bool (*)(std::int32_t key);
// What a received frame's payload carries (the header's reserved word, main and sub ids, then
// the body): the decoded message; or, when the body does not decode (logged), an empty message of
// its class and the decoder's error text; or nothing when the payload is shorter than the header
// or its class is unknown or not one that `decodes` accepts (logged at debug level; a null
// `decodes` accepts none).
struct ReceivedFrame {
    std::unique_ptr<INetPacket> message;
    std::string decodeError;  // empty when decoded
    bool decoded() const { return message != nullptr && decodeError.empty(); }
};
ReceivedFrame readReceivedFrame(const char* payload, std::size_t size, DecodesKey decodes);
// The decoded message of a received frame, or null when there is none (see above).
std::unique_ptr<INetPacket> decodeReceivedFrame(const char* payload, std::size_t size, DecodesKey decodes);

}  // namespace net
