// Named constants for the text ids of TextIds.def, so code writes `textid::Dialog38` instead of a
// string literal and every id in use stands in one list. `textid::kAll` is that list with the
// table each id belongs to and the printf conversions its text is used with.
#pragma once

namespace textid {

#define MESSAGE_ID(id, conversions) inline constexpr char id[] = #id;
#define TAB_TEXT_ID(id, conversions) inline constexpr char id[] = #id;
#include "Config/TextIds.def"
#undef MESSAGE_ID
#undef TAB_TEXT_ID

// The table a text id is a row of.
enum class Table { Message, TabText };

struct Entry {
    const char* id;
    Table table;
    const char* conversions;  // "dd": two integers, "s": one text ...
};

inline constexpr Entry kAll[] = {
#define MESSAGE_ID(id, conversions) {#id, Table::Message, conversions},
#define TAB_TEXT_ID(id, conversions) {#id, Table::TabText, conversions},
#include "Config/TextIds.def"
#undef MESSAGE_ID
#undef TAB_TEXT_ID
};

}  // namespace textid
