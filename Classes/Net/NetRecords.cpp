/*
 * Expands the record table into each record's description, coding and debug text. One field
 * visitor per record serves writing, reading and printing, so a field added to the table reaches
 * all three in the same order. No header or length is written here; a record is just its fields in
 * sequence.
 */
#include "Net/NetRecords.h"

#include <iterator>

namespace net {
namespace defs {
namespace {

// The field visitors and descriptions of the records.
#define QEL_RECORD(name) QEL_CLASS(name)
#define QEL_FIELDS_TABLE "Net/NetRecords.def"
#include "Net/ClassFields.def"
#undef QEL_FIELDS_TABLE
#undef QEL_RECORD

}  // namespace

// The count in kInfo leaves out the last element of the fields_ array, so three elements give 2.
// Because tostring goes through appendText, a record prints the same alone or appended to a longer
// text.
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
