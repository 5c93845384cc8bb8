/*
 * Serialises the three header words in one fixed order, which encode and decode must share.
 */
#include "Net/INetPacket.h"

#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"

void INetPacket::encode(ByteArray& out) {
    // Zero goes out even when decode has stored another value in reserved_.
    out.write_int(0);
    out.write_int(mainId_);
    out.write_int(subId_);
}

void INetPacket::decode(ByteArray& in) {
    reserved_ = in.read_int();
    mainId_ = in.read_int();
    subId_ = in.read_int();
}

void INetPacket::build(ByteArray& out) { encode(out); }

std::int32_t INetPacket::key() const { return net::messageKey(mainId_, subId_); }

void INetPacket::setIds(std::int32_t mainId, std::int32_t subId) {
    mainId_ = mainId;
    subId_ = subId;
}
