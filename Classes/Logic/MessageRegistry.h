// The registry of the messages the client handles: a creator per message key, which makes an
// empty message of the right class for decoding, and a receive handler per key, which applies
// the decoded answer to the player model on the main thread. Keys are (main << 16) | sub. Both
// maps are filled once by a static initialiser from the one list HandledMessages.def, before any
// connection exists, and are only read afterwards (creators on the network thread, handlers on
// the main thread), so they need no lock.
#pragma once

#include <map>

#include "Net/INetPacket.h"
#include "Net/Messages.h"

using CreateNetPacketFun = INetPacket* (*)();
using HanderNetPacketFun = void (*)(INetPacket*, int);

// The creator of a class: a new message with its ids set and an empty body; the caller owns it.
template <class T>
struct creator {
    static INetPacket* create() { return new T(); }
};

std::map<int, CreateNetPacketFun>& get_Fun_CreateNetPacket();
std::map<int, HanderNetPacketFun>& get_Fun_HanderNetPacket();

// Insert unless the key is present (the first registration of a key wins).
void regit_create(int key, CreateNetPacketFun create);
void regit_msg(int key, HanderNetPacketFun handler);
// A new message for the ids, or null when no creator is registered.
INetPacket* create_recvpacket(int mainId, int subId);
// The handler for the ids, or null.
HanderNetPacketFun hander_recvpacketfun(int mainId, int subId);
// Kept for callers of the old interface: does nothing.
int registerHandlerByName(const char* message, const char* handler);

// The receive handlers, `hander_` + the class name.
#define QEL_CURRENCY_ANSWER(message, steps) void hander_##message(INetPacket* packet, int);
#define QEL_NO_EFFECT(message) void hander_##message(INetPacket* packet, int);
#define QEL_OWN_HANDLER(message) void hander_##message(INetPacket* packet, int);
#define QEL_SCREEN_HANDLER(message) void hander_##message(INetPacket* packet, int);
#include "Logic/HandledMessages.def"
#undef QEL_CURRENCY_ANSWER
#undef QEL_NO_EFFECT
#undef QEL_OWN_HANDLER
#undef QEL_SCREEN_HANDLER

namespace logic {

// Applies one received message with its registered handler; false when none is registered.
// This is the socket proxy's dispatch function: the proxy renews the heartbeat mark when it
// returns true.
bool dispatchReceived(INetPacket& message);

void logWrongMessage(const INetPacket* packet, int mainId, int subId);

// The decoded message as its class, or null (logged) when the handler was given another class.
template <class T>
T* messageAs(INetPacket* packet) {
    T* const typed = dynamic_cast<T*>(packet);
    if (typed == nullptr) {
        logWrongMessage(packet, T::kMainId, T::kSubId);
    }
    return typed;
}

}  // namespace logic
