// Typed constants for the columns of TableColumns.def: `cols::TblItem::Quality` is the column
// "Quality" of TblItem with its kind, and a file that shares a column group answers its columns
// too (`cols::TblGamePart::GoldRect`). Readers pass these to the typed reads of JsonWraper.h, so a
// column the code reads is always one the schema lists and the validator checks.
#pragma once

#include "Config/JsonWraper.h"
#include "Config/TableSchema.h"

namespace cols {

#define COL(name, kind) inline constexpr Column<ColumnKind::kind> name{#name};
#define USE_GROUP(group) using namespace group;
#define COLUMN_GROUP(group, columns) namespace group { columns }
#define TABLE_COLUMNS(file, shape, columns) namespace file { columns }
#include "Config/TableColumns.def"
#undef COL
#undef USE_GROUP
#undef COLUMN_GROUP
#undef TABLE_COLUMNS

}  // namespace cols
