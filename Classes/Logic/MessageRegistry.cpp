/*
 * Keeps one map from message key to receive handler and answers lookups from it. The static object
 * at the end fills it from the handled-message list; afterwards create_recvpacket builds messages
 * for listed keys and dispatchReceived finds and calls their handlers.
 */
#include "Logic/MessageRegistry.h"

#include "Engine/Log.h"
#include "Net/MessageCatalogue.h"

std::map<int, HanderNetPacketFun>& get_Fun_HanderNetPacket() {
    // A function-local static is built on first use, so the map exists whenever a static
    // initialiser registers a handler.
    static std::map<int, HanderNetPacketFun> handlers;
    return handlers;
}

void regit_msg(int key, HanderNetPacketFun handler) { get_Fun_HanderNetPacket().emplace(key, handler); }

INetPacket* create_recvpacket(int mainId, int subId) {
    // For main id 3 and sub id 5 the key is 3 * 65536 + 5 = 196613.
    const std::int32_t key = net::messageKey(mainId, subId);
    return logic::isHandledKey(key) ? net::createMessage(key).release() : nullptr;
}

HanderNetPacketFun hander_recvpacketfun(int mainId, int subId) {
    const auto& handlers = get_Fun_HanderNetPacket();
    const auto found = handlers.find(net::messageKey(mainId, subId));
    return found == handlers.end() ? nullptr : found->second;
}

namespace logic {

bool isHandledKey(std::int32_t key) { return get_Fun_HanderNetPacket().count(key) != 0; }

bool dispatchReceived(INetPacket& message) {
    const HanderNetPacketFun handler = hander_recvpacketfun(message.mainId(), message.subId());
    if (handler == nullptr) {
        QEL_LOGW("no handler for %s (%d,%d); ignored", message.PacketName(), message.mainId(), message.subId());
        return false;
    }
    // The result is true once the handler was called, even if handleAs then rejects the message's
    // class.
    handler(&message, 0);
    return true;
}

void logWrongMessage(const INetPacket* packet, int mainId, int subId) {
    QEL_LOGE("handler of (%d,%d) was given %s; ignored", mainId, subId,
             packet == nullptr ? "no message" : packet->PacketName());
}

}  // namespace logic

namespace {

// Every row of the list, registered under its class's key with its typed entry.
struct Registration {
    Registration() {
#define QEL_REGISTER(message) \
    regit_msg(net::messageKey(message::kMainId, message::kSubId), &logic::handleAs<message, &hander_##message>);
// The steps are dropped: here the row kinds all register alike.
#define QEL_CURRENCY_ANSWER(message, steps) QEL_REGISTER(message)
#define QEL_NO_EFFECT(message) QEL_REGISTER(message)
#define QEL_OWN_HANDLER(message) QEL_REGISTER(message)
#define QEL_SCREEN_HANDLER(message) QEL_REGISTER(message)
#include "Logic/HandledMessages.def"
#undef QEL_CURRENCY_ANSWER
#undef QEL_NO_EFFECT
#undef QEL_OWN_HANDLER
#undef QEL_SCREEN_HANDLER
#undef QEL_REGISTER
    }
};

// Nothing reads this object; its constructor does the work, and without it the list's rows would
// stay unregistered.
const Registration kRegistration;

}  // namespace
