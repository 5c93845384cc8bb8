// Every message class of MessageCatalogue.def declared and named at global scope, for headers
// that name a message without using its fields; Messages.h defines them.
#pragma once

namespace net {
namespace defs {
#define QEL_MESSAGE(name, main, sub, direction) struct name;
#define QEL_FIELD(type, field)
#define QEL_SECRET(type, field)
#define QEL_END()
#include "Net/MessageCatalogue.def"
#undef QEL_MESSAGE
#undef QEL_FIELD
#undef QEL_SECRET
#undef QEL_END
}  // namespace defs
}  // namespace net

#define QEL_MESSAGE(name, main, sub, direction) using net::defs::name;
#define QEL_FIELD(type, field)
#define QEL_SECRET(type, field)
#define QEL_END()
#include "Net/MessageCatalogue.def"
#undef QEL_MESSAGE
#undef QEL_FIELD
#undef QEL_SECRET
#undef QEL_END
