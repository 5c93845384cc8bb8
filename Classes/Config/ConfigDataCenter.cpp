/*
 * Generates the table accessors, the list of files and the accessor count by expanding the same
 * table list with different macro definitions. An accessor builds the path and shape of its file,
 * choosing by game model or flag where the table has variants, and asks the JSON reader for the
 * document. The row helpers then look inside a document and answer null for anything they cannot
 * find.
 */
#include "Config/ConfigDataCenter.h"

#include <algorithm>

#include "Common/QelString.h"
#include "Config/JsonWraper.h"

namespace {

// The shape of each file, from its schema.
namespace shape_of {
// Only the table entries matter here, so the column macros expand to nothing. Each table leaves a
// constant named after its file that holds its shape.
#define COL(name, kind)
#define USE_GROUP(group)
#define COLUMN_GROUP(group, columns)
#define TABLE_COLUMNS(file, shape, columns) constexpr TableShape file = TableShape::shape;
#include "Config/TableColumns.def"
#undef COL
#undef USE_GROUP
#undef COLUMN_GROUP
#undef TABLE_COLUMNS
}  // namespace shape_of

// The file name is used twice, as text for the path and as the name of the shape constant.
// `TblItem` gives "Config/TblItem.json" and `shape_of::TblItem`, so a listed table without a
// schema entry does not compile.
#define CONFIG_FILE(file) TableFile{"Config/" #file ".json", shape_of::file}

const rapidjson::Document& openTable(const TableFile& file) {
    return JsonReader::instance()->open(file.path, file.root());
}

// The file of a table chosen by the game model: 1 elite, 2 challenge, 3 XZ, any other value the
// martial trial.
TableFile byModel(int gameModel, TableFile jy, TableFile zy, TableFile xz, TableFile other) {
    switch (gameModel) {
        case 1: return jy;
        case 2: return zy;
        case 3: return xz;
        default: return other;
    }
}

}  // namespace

// References returned by the accessors, and row pointers taken from them, must not be used after
// this.
ConfigDataCenter::~ConfigDataCenter() { JsonReader::destroyInstance(); }

#define CONFIG_TABLE(accessor, file) \
    const rapidjson::Document& ConfigDataCenter::accessor() const { return openTable(CONFIG_FILE(file)); }
// All four file descriptions are built on each call, but only the chosen one is opened.
#define CONFIG_TABLE_BY_MODEL(accessor, jy, zy, xz, other)                                              \
    const rapidjson::Document& ConfigDataCenter::accessor(int gameModel) const {                        \
        return openTable(byModel(gameModel, CONFIG_FILE(jy), CONFIG_FILE(zy), CONFIG_FILE(xz), CONFIG_FILE(other))); \
    }
#define CONFIG_TABLE_BY_FLAG(accessor, nonZero, zero)                                   \
    const rapidjson::Document& ConfigDataCenter::accessor(int flag) const {             \
        return openTable(flag != 0 ? CONFIG_FILE(nonZero) : CONFIG_FILE(zero));         \
    }
#include "Config/ConfigTables.def"
#undef CONFIG_TABLE
#undef CONFIG_TABLE_BY_MODEL
#undef CONFIG_TABLE_BY_FLAG

const std::vector<TableFile>& ConfigDataCenter::tableFiles() {
    // The list is built once, on the first call, and later calls return the same vector.
    static const std::vector<TableFile> files = [] {
        std::vector<TableFile> list;
        const auto add = [&list](const TableFile& file) {
            // Files are compared by path alone, and a repeated one keeps the place of its first
            // mention.
            const bool known = std::any_of(list.begin(), list.end(),
                                           [&file](const TableFile& listed) { return listed.path == file.path; });
            if (!known) {
                list.push_back(file);
            }
        };
#define CONFIG_TABLE(accessor, file) add(CONFIG_FILE(file));
#define CONFIG_TABLE_BY_MODEL(accessor, jy, zy, xz, other) \
    add(CONFIG_FILE(jy));                                   \
    add(CONFIG_FILE(zy));                                   \
    add(CONFIG_FILE(xz));                                   \
    add(CONFIG_FILE(other));
#define CONFIG_TABLE_BY_FLAG(accessor, nonZero, zero) \
    add(CONFIG_FILE(nonZero));                        \
    add(CONFIG_FILE(zero));
#include "Config/ConfigTables.def"
#undef CONFIG_TABLE
#undef CONFIG_TABLE_BY_MODEL
#undef CONFIG_TABLE_BY_FLAG
        return list;
    }();
    return files;
}

// Counts accessors, not files: one that chooses between four files adds one here, and shared files
// do not lower the count.
std::size_t ConfigDataCenter::accessorCount() {
    std::size_t count = 0;
#define CONFIG_TABLE(accessor, file) ++count;
#define CONFIG_TABLE_BY_MODEL(accessor, jy, zy, xz, other) ++count;
#define CONFIG_TABLE_BY_FLAG(accessor, nonZero, zero) ++count;
#include "Config/ConfigTables.def"
#undef CONFIG_TABLE
#undef CONFIG_TABLE_BY_MODEL
#undef CONFIG_TABLE_BY_FLAG
    return count;
}

// The id is rounded to one decimal, so 3 and 3.04 both give "3.0".
std::string ConfigDataCenter::rowKey(double id) {
    return qel::QelString::double2String(id);
}

const rapidjson::Value* ConfigDataCenter::findRow(const rapidjson::Value& table, double id) {
    return findNamedRow(table, rowKey(id).c_str());
}

const rapidjson::Value* ConfigDataCenter::findNamedRow(const rapidjson::Value& table, const char* name) {
    // RapidJSON's `FindMember` requires an object, so the kind is checked before the lookup.
    if (!table.IsObject() || name == nullptr) {
        return nullptr;
    }
    const auto member = table.FindMember(name);
    return member == table.MemberEnd() ? nullptr : &member->value;
}

const rapidjson::Value* ConfigDataCenter::rowAt(const rapidjson::Value& table, long index) {
    // The array test must come first, since `Size` requires an array. The last comparison rejects
    // an index too large for `SizeType`: with a 32-bit size and a 64-bit `long`, 4294967297 would
    // wrap to 1 and return the wrong row.
    if (!table.IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= table.Size() ||
        index != static_cast<long>(static_cast<rapidjson::SizeType>(index))) {
        return nullptr;
    }
    return &table[static_cast<rapidjson::SizeType>(index)];
}
