// Every message class of the protocol, generated from the one catalogue MessageCatalogue.def.
// Each class derives from `INetPacket`, carries its body fields (declared in wire order, ints and
// floats zero, strings, lists and records empty), and provides its name, body encode and decode,
// `build` (ids, header, body; all or nothing: a message that does not fit leaves the buffer's
// write position where it was) and its debug text. `kMainId` and `kSubId` give its ids.
#pragma once

#include <cstdint>
#include <string>

#include "Net/INetPacket.h"
#include "Net/MessagesFwd.h"
#include "Net/NetRecords.h"
#include "Net/WireCodec.h"

// The classes are defined where the table's short type names are visible; MessagesFwd.h names
// them at global scope.
namespace net {
namespace defs {
using namespace ::net::wt;
#define QEL_MESSAGE(name, main, sub, direction)        \
    struct name final : ::INetPacket {                           \
        static constexpr std::int32_t kMainId = main;            \
        static constexpr std::int32_t kSubId = sub;              \
        name();                                                  \
        const char* PacketName() const override;                 \
        void encode(ByteArray& out) override;                    \
        void decode(ByteArray& in) override;                     \
        void build(ByteArray& out) override;                     \
        std::string tostring() const override;
#define QEL_FIELD(type, field) type field{};
#define QEL_SECRET(type, field) type field{};
#define QEL_END() };
#include "Net/MessageCatalogue.def"
#undef QEL_MESSAGE
#undef QEL_FIELD
#undef QEL_SECRET
#undef QEL_END
}  // namespace defs
}  // namespace net
