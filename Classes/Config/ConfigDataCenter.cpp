#include "Config/ConfigDataCenter.h"

#include <algorithm>

#include "Common/QelString.h"
#include "Config/JsonWraper.h"

namespace {

constexpr JsonRoot rootOf(TableShape shape) {
    return shape == TableShape::Array ? JsonRoot::Array : JsonRoot::Object;
}

const rapidjson::Document& openTable(const char* path, TableShape shape) {
    return JsonReader::instance()->open(path, rootOf(shape));
}

// The file of a table chosen by the game model: 1 elite, 2 challenge, 3 XZ, any other value the
// martial trial.
const char* byModel(int gameModel, const char* jy, const char* zy, const char* xz, const char* other) {
    switch (gameModel) {
        case 1: return jy;
        case 2: return zy;
        case 3: return xz;
        default: return other;
    }
}

#define CONFIG_PATH(file) "Config/" #file ".json"

}  // namespace

ConfigDataCenter::~ConfigDataCenter() { JsonReader::destroyInstance(); }

#define CONFIG_TABLE(accessor, file, shape)                              \
    const rapidjson::Document& ConfigDataCenter::accessor() const {      \
        return openTable(CONFIG_PATH(file), TableShape::shape);          \
    }
#define CONFIG_TABLE_BY_MODEL(accessor, jy, zy, xz, other, shape)                                      \
    const rapidjson::Document& ConfigDataCenter::accessor(int gameModel) const {                       \
        return openTable(byModel(gameModel, CONFIG_PATH(jy), CONFIG_PATH(zy), CONFIG_PATH(xz), CONFIG_PATH(other)), \
                         TableShape::shape);                                                           \
    }
#define CONFIG_TABLE_BY_FLAG(accessor, nonZero, zero, shape)                                   \
    const rapidjson::Document& ConfigDataCenter::accessor(int flag) const {                    \
        return openTable(flag != 0 ? CONFIG_PATH(nonZero) : CONFIG_PATH(zero), TableShape::shape); \
    }
#include "Config/ConfigTables.def"
#undef CONFIG_TABLE
#undef CONFIG_TABLE_BY_MODEL
#undef CONFIG_TABLE_BY_FLAG

const std::vector<TableFile>& ConfigDataCenter::tableFiles() {
    static const std::vector<TableFile> files = [] {
        std::vector<TableFile> list;
        const auto add = [&list](const char* path, TableShape shape) {
            const bool known = std::any_of(list.begin(), list.end(),
                                           [path](const TableFile& file) { return file.path == path; });
            if (!known) {
                list.push_back({path, shape});
            }
        };
#define CONFIG_TABLE(accessor, file, shape) add(CONFIG_PATH(file), TableShape::shape);
#define CONFIG_TABLE_BY_MODEL(accessor, jy, zy, xz, other, shape) \
    add(CONFIG_PATH(jy), TableShape::shape);                      \
    add(CONFIG_PATH(zy), TableShape::shape);                      \
    add(CONFIG_PATH(xz), TableShape::shape);                      \
    add(CONFIG_PATH(other), TableShape::shape);
#define CONFIG_TABLE_BY_FLAG(accessor, nonZero, zero, shape) \
    add(CONFIG_PATH(nonZero), TableShape::shape);            \
    add(CONFIG_PATH(zero), TableShape::shape);
#include "Config/ConfigTables.def"
#undef CONFIG_TABLE
#undef CONFIG_TABLE_BY_MODEL
#undef CONFIG_TABLE_BY_FLAG
        return list;
    }();
    return files;
}

std::size_t ConfigDataCenter::accessorCount() {
    std::size_t count = 0;
#define CONFIG_TABLE(accessor, file, shape) ++count;
#define CONFIG_TABLE_BY_MODEL(accessor, jy, zy, xz, other, shape) ++count;
#define CONFIG_TABLE_BY_FLAG(accessor, nonZero, zero, shape) ++count;
#include "Config/ConfigTables.def"
#undef CONFIG_TABLE
#undef CONFIG_TABLE_BY_MODEL
#undef CONFIG_TABLE_BY_FLAG
    return count;
}

std::string ConfigDataCenter::rowKey(double id) {
    return qel::QelString::double2String(id);
}

const rapidjson::Value* ConfigDataCenter::findRow(const rapidjson::Value& table, double id) {
    return findNamedRow(table, rowKey(id).c_str());
}

const rapidjson::Value* ConfigDataCenter::findNamedRow(const rapidjson::Value& table, const char* name) {
    if (!table.IsObject() || name == nullptr) {
        return nullptr;
    }
    const auto member = table.FindMember(name);
    return member == table.MemberEnd() ? nullptr : &member->value;
}

const rapidjson::Value* ConfigDataCenter::rowAt(const rapidjson::Value& table, long index) {
    if (!table.IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= table.Size() ||
        index != static_cast<long>(static_cast<rapidjson::SizeType>(index))) {
        return nullptr;
    }
    return &table[static_cast<rapidjson::SizeType>(index)];
}
