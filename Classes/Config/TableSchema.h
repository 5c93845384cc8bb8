// The schema of every design file, expanded from TableColumns.def: the file's shape and the
// columns its readers need with their kinds. `config::checkTable` is the data-set validator's rule:
// it names every way a parsed table falls short of its schema (root of the wrong kind, a keyed
// row name that is not the "%0.1f" text of an id, a row that is no object, a column missing or
// of the wrong kind), so the check of a kind is written once, here, beside the list it checks.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

enum class TableShape { Keyed, Named, Array, Single };

// N number; T text; L brace list of numbers {1,2,3} or the empty text; LNA an L list or "NA";
// S size text {w,h}; P point text [x,y]; NT a number or a text.
enum class ColumnKind { N, T, L, LNA, S, P, NT };

// A column of one table, typed by its kind: `cols::TblItem::Quality` (TableColumns.h) is a
// Column<ColumnKind::N> named "Quality". The typed reads of JsonWraper.h take one, so reading a
// column that no schema lists, or as a kind it does not have, does not compile.
template <ColumnKind K>
struct Column {
    const char* name;
};

constexpr bool isNumberKind(ColumnKind kind) { return kind == ColumnKind::N || kind == ColumnKind::NT; }

struct ColumnSchema {
    std::string name;
    ColumnKind kind;
};

struct TableSchema {
    std::string file;  // "TblItem": the file "Config/TblItem.json"
    TableShape shape;
    std::vector<ColumnSchema> columns;  // empty: no code reads the file, which is kept as {}
};

namespace config {

// Every file's schema in list order, groups expanded.
const std::vector<TableSchema>& tableSchemas();
// The schema of the file `file` ("TblItem"), or null.
const TableSchema* findSchema(const std::string& file);

// What is wrong with `cell` as a value of kind `kind`; empty when nothing is.
std::string kindProblem(const rapidjson::Value& cell, ColumnKind kind);

// Every problem of `document` against `schema`, one text each, such as
// "TblItem 3.0 Quality: not a number" or "TblItem 3.0: no column Quality".
std::vector<std::string> checkTable(const rapidjson::Value& document, const TableSchema& schema);

}  // namespace config
