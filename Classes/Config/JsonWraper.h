// Typed reads of a design-table row. `config::readInt`, `readFloat` and `readStr` are the one rule
// for turning a column into a value: a missing or null column, or one of the wrong kind, reads as
// absent and gives the caller's default; numbers are read as floating-point values and truncated
// toward zero where an integer is wanted (2.9 gives 2, -2.9 gives -2, clamped to the int range).
// Readers name the column by its constant of the table schema (`cols::TblItem::Quality`, see
// TableColumns.h): a number is read only from a number column, a text only from a text one.
// `JsonWraper<Base>` is the base of records built from a row: it borrows the row (which lives in a
// cached document) and answers the same queries on it.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Config/Entity.h"
#include "Config/TableSchema.h"

namespace config {

// The column `key` of `row`, or null when the row is no object or the column is missing or null.
const rapidjson::Value* column(const rapidjson::Value* row, const char* key);

int toInt(const rapidjson::Value* value, int fallback);
float toFloat(const rapidjson::Value* value, float fallback);
// Texts as they are; integers in decimal; other numbers in the "%0.1f" form
// (qel::QelString::double2String, the row-key text).
std::string toStr(const rapidjson::Value* value, const std::string& fallback);

inline int readInt(const rapidjson::Value* row, const char* key, int fallback = 0) {
    return toInt(column(row, key), fallback);
}
inline float readFloat(const rapidjson::Value* row, const char* key, float fallback = 0.0f) {
    return toFloat(column(row, key), fallback);
}
inline std::string readStr(const rapidjson::Value* row, const char* key, const std::string& fallback = "") {
    return toStr(column(row, key), fallback);
}

template <ColumnKind K>
const rapidjson::Value* column(const rapidjson::Value* row, Column<K> key) {
    return column(row, key.name);
}
template <ColumnKind K>
int readInt(const rapidjson::Value* row, Column<K> key, int fallback = 0) {
    static_assert(isNumberKind(K), "an integer is read from a number column");
    return readInt(row, key.name, fallback);
}
template <ColumnKind K>
float readFloat(const rapidjson::Value* row, Column<K> key, float fallback = 0.0f) {
    static_assert(isNumberKind(K), "a float is read from a number column");
    return readFloat(row, key.name, fallback);
}
template <ColumnKind K>
std::string readStr(const rapidjson::Value* row, Column<K> key, const std::string& fallback = "") {
    static_assert(K != ColumnKind::N, "a text is read from a text column");
    return readStr(row, key.name, fallback);
}

}  // namespace config

template <class Base>
class JsonWraper : public Base {
public:
    explicit JsonWraper(const rapidjson::Value* object) : object_(object) {}

    int queryInt(const char* key, int fallback = 0) const { return config::readInt(object_, key, fallback); }
    float queryFloat(const char* key, float fallback = 0.0f) const {
        return config::readFloat(object_, key, fallback);
    }
    std::string queryStr(const char* key, const std::string& fallback = "") const {
        return config::readStr(object_, key, fallback);
    }
    template <ColumnKind K>
    int queryInt(Column<K> key, int fallback = 0) const {
        return config::readInt(object_, key, fallback);
    }
    template <ColumnKind K>
    float queryFloat(Column<K> key, float fallback = 0.0f) const {
        return config::readFloat(object_, key, fallback);
    }
    template <ColumnKind K>
    std::string queryStr(Column<K> key, const std::string& fallback = "") const {
        return config::readStr(object_, key, fallback);
    }
    bool has(const char* key) const { return config::column(object_, key) != nullptr; }

    const rapidjson::Value* json() const { return object_; }

private:
    const rapidjson::Value* object_;
};
