/*
 * Expands the column list into table schemas once and checks parsed documents against them.
 * checkTable settles the root's shape first, then hands each row to checkRow, which looks up every
 * listed column and asks kindProblem about its cell. Problems are gathered as texts and checking
 * goes on, so one run reports all the bad cells of a table.
 */
#include "Config/TableSchema.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "Common/QelNumberText.h"
#include "Config/ConfigDataCenter.h"

namespace config {

namespace {

// A column of the list, or the place of a group's columns (`group` set).
struct Listed {
    const char* name;
    ColumnKind kind;
    const char* group;
};

// Includes the list with macros that turn each table into a push_back, so the schemas keep the
// order of the list. Each COL and USE_GROUP leaves a trailing comma, which lets neighbouring
// entries join into one initializer list.
std::vector<TableSchema> expandList() {
    std::map<std::string, std::vector<ColumnSchema>> groups;
    std::vector<TableSchema> tables;
    const auto expand = [&groups](std::initializer_list<Listed> listed) {
        std::vector<ColumnSchema> columns;
        for (const Listed& entry : listed) {
            if (entry.group == nullptr) {
                columns.push_back({entry.name, entry.kind});
                continue;
            }
            // A group has to stand in the list before the first table or group that uses it, since
            // at throws on a name not yet stored.
            const std::vector<ColumnSchema>& shared = groups.at(entry.group);
            columns.insert(columns.end(), shared.begin(), shared.end());
        }
        return columns;
    };
#define COL(name, kind) Listed{#name, ColumnKind::kind, nullptr},
// The empty name and the kind N only fill the fields; expand reads nothing but group from such an
// entry.
#define USE_GROUP(group) Listed{"", ColumnKind::N, #group},
#define COLUMN_GROUP(group, columns) groups[#group] = expand({columns});
#define TABLE_COLUMNS(file, shape, columns) tables.push_back({#file, TableShape::shape, expand({columns})});
#include "Config/TableColumns.def"
#undef COL
#undef USE_GROUP
#undef COLUMN_GROUP
#undef TABLE_COLUMNS
    return tables;
}

// Tests characters, not the numbers they form: "{}" and "{1,2.5}" pass, while "{1, 2}" fails at
// the space.
bool isBraceList(const std::string& text) {
    if (text.empty()) {
        return true;
    }
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') {
        return false;
    }
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-' || c == '.')) {
            return false;
        }
    }
    return true;
}

// Two numbers between `open` and `close` and nothing after: "{80,170}", "[12,30]".
bool isPair(const std::string& text, char open, char close) {
    float a = 0;
    float b = 0;
    char tail = 0;
    // The final %c catches text after the closing character: "{80,170}" converts two items, but
    // "{80,170}x" converts three and is refused.
    const std::string pattern = std::string(1, open) + "%g,%g" + close + "%c";
    return !text.empty() && text.front() == open && std::sscanf(text.c_str(), pattern.c_str(), &a, &b, &tail) == 2;
}

const char* shapeProblem(const rapidjson::Value& document, TableShape shape) {
    if (shape == TableShape::Array) {
        return document.IsArray() ? nullptr : "the top level is not an array";
    }
    return document.IsObject() ? nullptr : "the top level is not an object";
}

void checkRow(const std::string& where, const rapidjson::Value& row, const TableSchema& schema,
              std::vector<std::string>& problems) {
    if (!row.IsObject()) {
        problems.push_back(where + ": the row is not an object");
        return;
    }
    for (const ColumnSchema& column : schema.columns) {
        const auto cell = row.FindMember(column.name.c_str());
        // A null cell counts as missing, the same rule config::column applies when the game reads
        // it.
        if (cell == row.MemberEnd() || cell->value.IsNull()) {
            problems.push_back(where + ": no column " + column.name);
            continue;
        }
        const std::string problem = kindProblem(cell->value, column.kind);
        if (!problem.empty()) {
            problems.push_back(where + " " + column.name + ": " + problem);
        }
    }
}

}  // namespace

const std::vector<TableSchema>& tableSchemas() {
    // Built on the first call and constant afterwards, so the pointers findSchema returns stay
    // valid.
    static const std::vector<TableSchema> all = expandList();
    return all;
}

const TableSchema* findSchema(const std::string& file) {
    for (const TableSchema& schema : tableSchemas()) {
        if (schema.file == file) {
            return &schema;
        }
    }
    return nullptr;
}

std::string kindProblem(const rapidjson::Value& cell, ColumnKind kind) {
    switch (kind) {
        case ColumnKind::N:
            return cell.IsNumber() ? "" : "not a number";
        case ColumnKind::T:
            return cell.IsString() ? "" : "not a text";
        case ColumnKind::NT:
            return cell.IsNumber() || cell.IsString() ? "" : "neither number nor text";
        case ColumnKind::L:
        case ColumnKind::LNA: {
            if (!cell.IsString()) {
                return "not a text";
            }
            const std::string text(cell.GetString(), cell.GetStringLength());
            if (kind == ColumnKind::LNA && text == "NA") {
                return "";
            }
            return isBraceList(text) ? "" : "not a brace list of numbers";
        }
        case ColumnKind::S:
            return cell.IsString() && isPair(cell.GetString(), '{', '}') ? "" : "not a size {w,h}";
        case ColumnKind::P:
            return cell.IsString() && isPair(cell.GetString(), '[', ']') ? "" : "not a point [x,y]";
    }
    // Every enumerator returns inside the switch, so only a value outside the enum gets here.
    return "";
}

std::vector<std::string> checkTable(const rapidjson::Value& document, const TableSchema& schema) {
    std::vector<std::string> problems;
    // Stops at a wrong root, because the size and member calls below need a document of the
    // matching kind.
    if (const char* problem = shapeProblem(document, schema.shape)) {
        problems.push_back(schema.file + ": " + problem);
        return problems;
    }
    const bool empty = document.IsArray() ? document.Empty() : document.ObjectEmpty();
    if (schema.columns.empty()) {
        if (!empty) {
            problems.push_back(schema.file + ": no code reads it, so it is kept as {}");
        }
        return problems;
    }
    // The document is itself the one row, so an empty object is reported once for each listed
    // column rather than as having no rows.
    if (schema.shape == TableShape::Single) {
        checkRow(schema.file, document, schema, problems);
        return problems;
    }
    if (schema.shape == TableShape::Array) {
        for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
            checkRow(schema.file + " [" + std::to_string(i) + "]", document[i], schema, problems);
        }
    } else {
        for (const auto& member : document.GetObject()) {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            if (schema.shape == TableShape::Keyed) {
                double id = 0;
                // Parses the name and formats it back, so only the exact key text passes: "3.0"
                // returns as "3.0", while "3" also returns as "3.0" and is reported.
                if (!qel::QelNumberText::readDecimal(name, id) || ConfigDataCenter::rowKey(id) != name) {
                    problems.push_back(schema.file + ": row " + name + " is not named by the \"%0.1f\" text of an id");
                }
            }
            checkRow(schema.file + " " + name, member.value, schema, problems);
        }
    }
    // Without rows the loops above found nothing to report, so an empty table needs its own
    // message.
    if (empty) {
        problems.push_back(schema.file + ": no rows");
    }
    return problems;
}

}  // namespace config
