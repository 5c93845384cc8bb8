// The registry of the messages the client handles: a receive handler per message key, which
// applies the decoded answer to the player model on the main thread. Keys are (main << 16) | sub.
// The one list HandledMessages.def names every handled class once; a static initialiser fills the
// map from it before any connection exists, and the map is only read afterwards (the network
// thread asks which keys to decode, the main thread dispatches), so it needs no lock.
//
// Each handler, `hander_` + the class name, receives its own message class: the registered entry
// of a row casts the message once and calls it, so no handler checks what it was given.
#pragma once

#include <cstdint>
#include <map>

#include "Net/INetPacket.h"
#include "Net/Messages.h"

using HanderNetPacketFun = void (*)(INetPacket*, int);

std::map<int, HanderNetPacketFun>& get_Fun_HanderNetPacket();

// Inserts unless the key is present (the first registration of a key wins).
void regit_msg(int key, HanderNetPacketFun handler);
// A new message for the ids when the client handles them (the catalogue's class, ids set, body
// empty; the caller owns it), or null.
INetPacket* create_recvpacket(int mainId, int subId);
// The handler for the ids, or null.
HanderNetPacketFun hander_recvpacketfun(int mainId, int subId);

// The receive handlers, one per row of the list.
#define QEL_CURRENCY_ANSWER(message, steps) void hander_##message(const message& received);
#define QEL_NO_EFFECT(message) void hander_##message(const message& received);
#define QEL_OWN_HANDLER(message) void hander_##message(const message& received);
#define QEL_SCREEN_HANDLER(message) void hander_##message(const message& received);
#include "Logic/HandledMessages.def"
#undef QEL_CURRENCY_ANSWER
#undef QEL_NO_EFFECT
#undef QEL_OWN_HANDLER
#undef QEL_SCREEN_HANDLER

namespace logic {

// Whether the client decodes and handles arrivals of the key: the keys of the list. The socket
// proxy decodes only these.
bool isHandledKey(std::int32_t key);

// Applies one received message with its registered handler; false when none is registered.
// This is the socket proxy's dispatch function: the proxy renews the heartbeat mark when it
// returns true.
bool dispatchReceived(INetPacket& message);

void logWrongMessage(const INetPacket* packet, int mainId, int subId);

// The registered entry of a row: the message as the row's class, handed to its handler; a
// message of another class (or none) is logged and ignored.
template <class Message, void (*Handler)(const Message&)>
void handleAs(INetPacket* packet, int) {
    const Message* const typed = dynamic_cast<const Message*>(packet);
    if (typed == nullptr) {
        logWrongMessage(packet, Message::kMainId, Message::kSubId);
        return;
    }
    Handler(*typed);
}

}  // namespace logic
