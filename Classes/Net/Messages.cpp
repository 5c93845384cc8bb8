/*
 * Expands the message table into the field visitors, the constant catalogue and the member
 * functions of the message classes. One visitor per message serves writing, reading and debug
 * text, so the three share a field order. For a received payload, readReceivedFrame reads the
 * header, finds the class by key, creates an object through the catalogue's factory and lets it
 * decode the rest of the same buffer.
 */
#include "Net/Messages.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Engine/Log.h"
#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"

namespace net {
namespace defs {
namespace {

// The field visitors and body descriptions of the messages.
#define QEL_MESSAGE(name, main, sub, direction) QEL_CLASS(name)
#define QEL_FIELDS_TABLE "Net/MessageCatalogue.def"
#include "Net/ClassFields.def"
#undef QEL_FIELDS_TABLE
#undef QEL_MESSAGE

// Gives each class a plain function whose address fits the catalogue's MessageFactory pointer.
template <class Message>
std::unique_ptr<INetPacket> create() {
    return std::make_unique<Message>();
}

// The kind comes from the first letter alone: "req_login_server" gives Request, a leading "a"
// gives Answer, and any other letter gives Notice.
constexpr net::MessageKind kindOfName(const char* name) {
    return name[0] == 'r' ? net::MessageKind::Request
           : name[0] == 'a' ? net::MessageKind::Answer
                            : net::MessageKind::Notice;
}

// Rows must stand in ascending key order for findMessage. Each count leaves out the last element
// of its fields_ array, so four elements give fieldCount 3.
const net::MessageInfo kCatalogue[] = {
#define QEL_MESSAGE(name, main, sub, direction)                                                 \
    {net::messageKey(main, sub), main, sub, #name, kindOfName(#name), net::Direction::direction, \
     fields_##name, static_cast<int>(std::size(fields_##name)) - 1, &create<name>},
#define QEL_FIELD(type, field)
#define QEL_SECRET(type, field)
#define QEL_END()
#include "Net/MessageCatalogue.def"
#undef QEL_MESSAGE
#undef QEL_FIELD
#undef QEL_SECRET
#undef QEL_END
};

}  // namespace

// In build, setting the ids again makes the header carry the class's own ids even if a base decode
// has overwritten them. The header is written through the qualified INetPacket::encode, since a
// plain encode call reaches the override, which writes the body only. The error is thrown on after
// the rollback, so the caller still learns of it.
#define QEL_MESSAGE(name, main, sub, direction)                            \
    name::name() : INetPacket(main, sub) {}                                          \
    const char* name::PacketName() const { return #name; }                           \
    void name::encode(ByteArray& out) { visit_##name(*this, net::FieldWriter{out}); } \
    void name::decode(ByteArray& in) { visit_##name(*this, net::FieldReader{in}); }   \
    void name::build(ByteArray& out) {                                               \
        const int start = out.writePosition();                                       \
        try {                                                                        \
            setIds(main, sub);                                                       \
            INetPacket::encode(out);                                                 \
            encode(out);                                                             \
        } catch (const char*) {                                                      \
            out.rollbackWrite(start);                                                \
            throw;                                                                   \
        }                                                                            \
    }                                                                                \
    std::string name::tostring() const {                                             \
        std::string out;                                                             \
        net::appendBodyText(out, #name, [&] { visit_##name(*this, net::FieldText{out}); }); \
        return out;                                                                  \
    }
#define QEL_FIELD(type, field)
#define QEL_SECRET(type, field)
#define QEL_END()
#include "Net/MessageCatalogue.def"
#undef QEL_MESSAGE
#undef QEL_FIELD
#undef QEL_SECRET
#undef QEL_END

}  // namespace defs

using defs::kCatalogue;

CatalogueView messageCatalogue() { return CatalogueView{std::begin(kCatalogue), std::end(kCatalogue)}; }

const MessageInfo* findMessage(std::int32_t key) {
    // The search stops at the first key not below the wanted one, so equality must still be
    // tested: with keys 5 and 9, looking for 7 stops at 9 and gives null.
    const auto* found = std::lower_bound(
        std::begin(kCatalogue), std::end(kCatalogue), key,
        [](const MessageInfo& info, std::int32_t wanted) { return info.key < wanted; });
    return found != std::end(kCatalogue) && found->key == key ? found : nullptr;
}

const MessageInfo* findMessageByName(std::string_view name) {
    // The table is ordered by key, not by name, so the names are scanned in turn.
    for (const MessageInfo& info : kCatalogue) {
        if (name == info.name) return &info;
    }
    return nullptr;
}

std::unique_ptr<INetPacket> createMessage(std::int32_t key) {
    const MessageInfo* info = findMessage(key);
    return info != nullptr ? info->create() : nullptr;
}

ReceivedFrame readReceivedFrame(const char* payload, std::size_t size, DecodesKey decodes) {
    // The same reader goes on to the body, so the three header words must be consumed first.
    ByteArray in(payload, static_cast<int>(size), ByteArray::ReadOnly{});
    std::int32_t mainId = 0;
    std::int32_t subId = 0;
    try {
        in.read_int();
        mainId = in.read_int();
        subId = in.read_int();
    } catch (const char*) {
        return {};
    }
    const MessageInfo* info = findMessage(messageKey(mainId, subId));
    if (info == nullptr || decodes == nullptr || !decodes(info->key)) {
        QEL_LOGD("frame (%d, %d) not decoded; dropped", mainId, subId);
        return {};
    }
    ReceivedFrame frame{info->create(), {}};
    try {
        frame.message->decode(in);
    } catch (const char* text) {
        QEL_LOGW("%s dropped: %s", info->name, text);
        frame.message = info->create();  // nothing half-read is handed on
        frame.decodeError = text;
    }
    return frame;
}

std::unique_ptr<INetPacket> decodeReceivedFrame(const char* payload, std::size_t size, DecodesKey decodes) {
    ReceivedFrame frame = readReceivedFrame(payload, size, decodes);
    // A frame whose body failed still holds an empty message, so decoded() decides here, not the
    // pointer.
    return frame.decoded() ? std::move(frame.message) : nullptr;
}

}  // namespace net
