#include "Net/NetRecords.h"

#include <iterator>

namespace net {
namespace defs {
namespace {

// One visitor per record over (name, field, secret), shared by encode, decode and the text.
#define QEL_RECORD(name)                          \
    template <class Self, class Visitor>          \
    void visit_##name(Self& self, Visitor&& visit) {
#define QEL_FIELD(type, field) visit(#field, self.field, false);
#define QEL_END() }
#include "Net/NetRecords.def"
#undef QEL_RECORD
#undef QEL_FIELD
#undef QEL_END

// The field descriptions, each list ended by an empty entry.
#define QEL_RECORD(name) const net::FieldInfo fields_##name[] = {
#define QEL_FIELD(type, field) fieldInfo<type>(#field, false),
#define QEL_END() net::FieldInfo{nullptr, net::WireType::Int32, nullptr, false}};
#include "Net/NetRecords.def"
#undef QEL_RECORD
#undef QEL_FIELD
#undef QEL_END

}  // namespace

#define QEL_RECORD(name)                                                                 \
    const net::RecordInfo name::kInfo = {#name, fields_##name,                           \
                                         static_cast<int>(std::size(fields_##name)) - 1}; \
    void name::encode(ByteArray& out) const { visit_##name(*this, net::FieldWriter{out}); } \
    void name::decode(ByteArray& in) { visit_##name(*this, net::FieldReader{in}); }         \
    void name::appendText(std::string& out) const {                                      \
        net::appendListText(out, [&] { visit_##name(*this, net::FieldText{out}); });     \
    }                                                                                    \
    std::string name::tostring() const {                                                 \
        std::string out;                                                                 \
        appendText(out);                                                                 \
        return out;                                                                      \
    }
#define QEL_FIELD(type, field)
#define QEL_END()
#include "Net/NetRecords.def"
#undef QEL_RECORD
#undef QEL_FIELD
#undef QEL_END

}  // namespace defs
}  // namespace net
