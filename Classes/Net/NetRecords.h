// The plain records of the protocol (`obj_` structures carried inside messages: mails, ranking
// rows, player profiles, bag changes). They are generated from the one table NetRecords.def:
// each is an aggregate with its fields in wire order (ints zero, strings and lists empty), the
// record's `encode`/`decode` (decode appends to its lists), its debug text "[field,field,...]",
// field-by-field equality and its static description `kInfo`.
#pragma once

#include <string>

#include "Net/WireCodec.h"

// The records are defined where the table's short type names are visible, then named at global
// scope.
namespace net {
namespace defs {
using namespace ::net::wt;
#define QEL_RECORD(name)                                  \
    struct name {                                         \
        static const ::net::RecordInfo kInfo;             \
        static constexpr int minWireSize();               \
        void encode(ByteArray& out) const;                \
        void decode(ByteArray& in);                       \
        std::string tostring() const;                     \
        void appendText(std::string& out) const;
#define QEL_FIELD(type, field) type field{};
#define QEL_END() };
#include "Net/NetRecords.def"
#undef QEL_RECORD
#undef QEL_FIELD
#undef QEL_END

// The fewest bytes each record takes on the wire (all its lists and strings empty).
#define QEL_RECORD(name) constexpr int name::minWireSize() { return 0
#define QEL_FIELD(type, field) +::net::Wire<type>::kMinSize
#define QEL_END() ; }
#include "Net/NetRecords.def"
#undef QEL_RECORD
#undef QEL_FIELD
#undef QEL_END

// Field-by-field equality.
#define QEL_RECORD(name) inline bool operator==(const name& a, const name& b) { return true
#define QEL_FIELD(type, field) &&a.field == b.field
#define QEL_END() ; }
#include "Net/NetRecords.def"
#undef QEL_RECORD
#undef QEL_FIELD
#undef QEL_END
#define QEL_RECORD(name) \
    inline bool operator!=(const name& a, const name& b) { return !(a == b); }
#define QEL_FIELD(type, field)
#define QEL_END()
#include "Net/NetRecords.def"
#undef QEL_RECORD
#undef QEL_FIELD
#undef QEL_END
}  // namespace defs
}  // namespace net

#define QEL_RECORD(name) using net::defs::name;
#define QEL_FIELD(type, field)
#define QEL_END()
#include "Net/NetRecords.def"
#undef QEL_RECORD
#undef QEL_FIELD
#undef QEL_END

namespace net {
// The bag-slot entry that stands for "no slot applies": index -1 and an empty string.
inline obj_bag_keyValue noBagSlot() { return obj_bag_keyValue{-1, std::string()}; }
}  // namespace net
