// One accessor per design table. The accessors are generated from the declarative list in
// ConfigTables.def, so a table is named in exactly one place, and the shape of each file comes
// from its schema (TableColumns.def); each returns the cached document of its file (an empty
// document of the table's shape when the file cannot be used, never null).
// The row helpers below apply the key convention of keyed tables: the row of id 3 is the member
// named by the "%0.1f" text of the id, "3.0".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Common/Singleton.h"
#include "Config/JsonReader.h"
#include "Config/TableSchema.h"

// One design file as the list names it.
struct TableFile {
    std::string path;  // "Config/TblItem.json"
    TableShape shape;

    // The kind of top-level value the file has.
    JsonRoot root() const { return shape == TableShape::Array ? JsonRoot::Array : JsonRoot::Object; }
};

class ConfigDataCenter : public qel::Singleton<ConfigDataCenter, qel::SingletonBase> {
public:
    // `destroyInstance()` also destroys the JSON reader with every cached document.
    ~ConfigDataCenter() override;

#define CONFIG_TABLE(accessor, file) const rapidjson::Document& accessor() const;
#define CONFIG_TABLE_BY_MODEL(accessor, jy, zy, xz, other) const rapidjson::Document& accessor(int gameModel) const;
#define CONFIG_TABLE_BY_FLAG(accessor, nonZero, zero) const rapidjson::Document& accessor(int flag) const;
#include "Config/ConfigTables.def"
#undef CONFIG_TABLE
#undef CONFIG_TABLE_BY_MODEL
#undef CONFIG_TABLE_BY_FLAG

    // Every distinct file the accessors read, in list order (a file two accessors share is
    // listed once).
    static const std::vector<TableFile>& tableFiles();
    static std::size_t accessorCount();

    // The row name of id `id` in a keyed table: "%0.1f" of the id.
    static std::string rowKey(double id);
    // The row of `id` in a keyed table, or null when the table has no such row (or is no object).
    static const rapidjson::Value* findRow(const rapidjson::Value& table, double id);
    // The row named `name` in a named table, or null.
    static const rapidjson::Value* findNamedRow(const rapidjson::Value& table, const char* name);
    // Row `index` of an array table, or null when out of range (or the table is no array).
    static const rapidjson::Value* rowAt(const rapidjson::Value& table, long index);

private:
    friend class qel::Singleton<ConfigDataCenter, qel::SingletonBase>;
    ConfigDataCenter() = default;
};
